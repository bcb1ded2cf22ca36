// What the layer adds to a drag: the same drag delivered by the host
// straight to a target, and relayed through a layer lying over it, with its
// reports off and with them on into connected outlets.
#include <benchmark/benchmark.h>

#include <memory>

#include "headless/host.h"

namespace {

using headless::Box;
using headless::Dict;
using headless::Host;
using headless::Patcher;
using headless::View;

enum class Through { host, layer_quiet, layer_reporting };

struct Scene {
    std::unique_ptr<Host> host;
    View* view = nullptr;

    explicit Scene(Through through) {
        headless::HostOptions options;
        options.search_path = {MODULE_DIR};
        host = std::make_unique<Host>(options);
        Patcher& patcher = host->new_patcher();
        view = patcher.view(0);
        const Dict rect = {{"patching_rect", {0.0, 0.0, 100.0, 100.0}}};
        Box* target = patcher.new_box("recorder", rect);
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
                Box* listener = patcher.new_box("recorder", {{"patching_rect", {200.0, 0.0, 50.0, 50.0}}});
                for (int outlet = 0; outlet < 4; ++outlet) {
                    patcher.connect(*layer, outlet, *listener, 0);
                }
            }
        }
        host->idle();
        view->press({10, 20});
        host->clear_logs();
    }
    ~Scene() {
        view->release({10, 20});
        host->close();
    }
};

void run_drags(benchmark::State& state, Through through) {
    Scene scene(through);
    double x = 10;
    int64_t since_clear = 0;
    for (auto _ : state) {
        x = x > 90 ? 10 : x + 1;
        scene.view->drag({x, 20});
        // Keep the host's logs from growing without end, off the clock.
        if (++since_clear == 4096) {
            state.PauseTiming();
            scene.host->clear_logs();
            since_clear = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DragDeliveredByTheHost(benchmark::State& state) { run_drags(state, Through::host); }
void BM_DragRelayedReportsOff(benchmark::State& state) { run_drags(state, Through::layer_quiet); }
void BM_DragRelayedReportsOn(benchmark::State& state) { run_drags(state, Through::layer_reporting); }

BENCHMARK(BM_DragDeliveredByTheHost);
BENCHMARK(BM_DragRelayedReportsOff);
BENCHMARK(BM_DragRelayedReportsOn);

}  // namespace

BENCHMARK_MAIN();
