// What the layer adds to a drag: the same drag delivered by the host
// straight to a target, and relayed through a layer lying over it, with its
// reports off and with them on into connected outlets; against a target
// whose handlers do nothing and against the stock recorder, which reports
// every call. Beside it, a press with its hit test and focus change in
// patches of 10 to 100,000 boxes. Heap allocations are counted per event.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "headless/host.h"

namespace {

std::atomic<uint64_t> heap_allocations{0};

void note_allocation() { heap_allocations.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

#include "support/counting_allocator.h"

namespace {

using headless::Box;
using headless::Dict;
using headless::Host;
using headless::Patcher;
using headless::View;

enum class Through { host, layer_quiet, layer_reporting };

std::unique_ptr<Host> new_host() {
    headless::HostOptions options;
    options.search_path = {MODULE_DIR};
    auto host = std::make_unique<Host>(options);
    // As the runner: nothing kept, so a long run's memory stays flat.
    host->set_log_limit(0);
    return host;
}

struct DragScene {
    std::unique_ptr<Host> host = new_host();
    View* view = nullptr;

    DragScene(const char* target_class, Through through) {
        Patcher& patcher = host->new_patcher();
        view = patcher.view(0);
        const Dict rect = {{"patching_rect", {0.0, 0.0, 100.0, 100.0}}};
        Box* target = patcher.new_box(target_class, rect);
        target->set_varname("t");
        if (through != Through::host) {
            Dict saved = rect;
            saved.push_back({"mode", {1}});
            Box* layer = patcher.new_box("zelvane", saved);
            layer->set_attr("target", {"t"});
            if (through == Through::layer_quiet) {
                for (const char* out : {"out_mousedown", "out_mousedrag", "out_mouseup", "out_mousedragdelta"}) {
                    layer->set_attr(out, {0});
                }
            } else {
                layer->set_attr("out_mousedragdelta", {1});
                Box* listener = patcher.new_box("idletarget", {{"patching_rect", {200.0, 0.0, 50.0, 50.0}}});
                for (int outlet = 0; outlet < 4; ++outlet) {
                    patcher.connect(*layer, outlet, *listener, 0);
                }
            }
        }
        host->idle();
        view->press({10, 20});
    }
    ~DragScene() {
        view->release({10, 20});
        host->close();
    }
};

void run_drags(benchmark::State& state, const char* target_class, Through through) {
    DragScene scene(target_class, through);
    double x = 10;
    // Warm: records and buffers reach their size before counting.
    for (int i = 0; i < 200; ++i) {
        x = x > 90 ? 10 : x + 1;
        scene.view->drag({x, 20});
    }
    const uint64_t before = heap_allocations.load();
    for (auto _ : state) {
        x = x > 90 ? 10 : x + 1;
        scene.view->drag({x, 20});
    }
    const double allocations = (double)(heap_allocations.load() - before);
    state.SetItemsProcessed(state.iterations());
    state.counters["heap_allocs_per_event"] = allocations / (double)state.iterations();
    if (through == Through::layer_reporting) {
        // The listener does nothing: what is left is the outlets' doing.
        state.counters["outlet_allocs_per_event"] = state.counters["heap_allocs_per_event"];
    }
}

// A grid of boxes with nothing between them. The presses land on the two
// boxes made first, the last a top-down scan of the drawing order reaches,
// and take the focus from each other every time.
struct PressScene {
    std::unique_ptr<Host> host = new_host();
    View* view = nullptr;

    explicit PressScene(int64_t boxes) {
        Patcher& patcher = host->new_patcher();
        view = patcher.view(0);
        constexpr int64_t columns = 300;
        for (int64_t i = 0; i < boxes; ++i) {
            double x = 10.0 + (double)(i % columns) * 30.0;
            double y = 10.0 + (double)(i / columns) * 30.0;
            patcher.new_box("idletarget", {{"patching_rect", {x, y, 20.0, 20.0}}});
        }
        host->idle();
    }
    ~PressScene() { host->close(); }
};

void BM_Press(benchmark::State& state) {
    PressScene scene(state.range(0));
    const headless::Point first{15, 15};
    const headless::Point second{45, 15};
    for (auto _ : state) {
        scene.view->press(first);
        scene.view->release(first);
        scene.view->press(second);
        scene.view->release(second);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["boxes"] = (double)state.range(0);
}

void register_drags() {
    struct Target {
        const char* label;
        const char* module;
    };
    struct Path {
        const char* label;
        Through through;
    };
    for (Target t : {Target{"Noop", "idletarget"}, Target{"Recorder", "recorder"}}) {
        for (Path p : {Path{"Direct", Through::host}, Path{"RelayedReportsOff", Through::layer_quiet},
                       Path{"RelayedReportsOn", Through::layer_reporting}}) {
            std::string name = std::string("BM_Drag/") + t.label + "/" + p.label;
            benchmark::RegisterBenchmark(name.c_str(), [t, p](benchmark::State& state) {
                run_drags(state, t.module, p.through);
            });
        }
    }
}

const int registered = (register_drags(), 0);

BENCHMARK(BM_Press)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
