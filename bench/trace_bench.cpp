// The trace writer alone: the lines of one relayed drag (the step, the
// layer's reports, the target's call, the values flowing down a chain of
// sliders), written as text and as JSON lines into the sink's buffer and
// drained into a stream that keeps nothing. Items are lines.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <vector>

#include "../tools/trace.h"

namespace {

using namespace runner::trace;

class Discard : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

struct Drag {
    headless::Atoms ints{headless::Atom(8)};
    headless::Atoms x{headless::Atom(31.0)};
    headless::Atoms y{headless::Atom(30.5)};
    headless::Atoms mods{headless::Atom(0)};
    // The view's place is named; its atom is not read.
    headless::Atoms drag_args{headless::Atom::object(nullptr), headless::Atom(31.0), headless::Atom(30.5),
                              headless::Atom(0)};
    headless::Atoms eight{headless::Atom(8)};
    std::vector<Event> lines;

    Drag() {
        lines.push_back(Step{2, "drag 31 30.5"});
        lines.push_back(Outlet{"layer", 3, "int", {}, mods});
        lines.push_back(Outlet{"layer", 2, "float", {}, y});
        lines.push_back(Outlet{"layer", 1, "float", {}, x});
        lines.push_back(Outlet{"layer", 0, "int", {}, ints});
        Received call{"slider1", "mousedrag", drag_args, {}, std::nullopt};
        Named view;
        view.kind = Named::Kind::view;
        view.view = 0;
        call.named = {view};
        lines.push_back(call);
        for (const char* slider : {"slider2", "slider3", "slider4", "slider5"}) {
            lines.push_back(Received{slider, "int", eight, {}, std::nullopt});
            lines.push_back(Outlet{slider, 0, "int", {}, ints});
        }
    }
};

void BM_TraceLines(benchmark::State& state, Format format) {
    Discard discard;
    std::ostream out(&discard);
    Sink sink(out, format, 12);
    const Drag drag;
    for (auto _ : state) {
        for (const Event& line : drag.lines) {
            sink.write(line);
        }
        sink.step_done();
    }
    sink.flush();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drag.lines.size()));
}

BENCHMARK_CAPTURE(BM_TraceLines, Text, Format::text);
BENCHMARK_CAPTURE(BM_TraceLines, Jsonl, Format::jsonl);

}  // namespace
