// What the layer adds to a drag: the same drag delivered by the host
// straight to a target, and relayed through a layer lying over it, with its
// reports off and with them on into connected outlets; against a target
// whose handlers do nothing and against the stock recorder, which reports
// every call. Beside it, a press with its hit test and focus change in
// patches of 10 to 100,000 boxes. Heap allocations are counted per event.
// Each benchmark alone; bench/measure compares them in pairs (pairs.cpp).
#include <benchmark/benchmark.h>

#include <string>

#include "scenes.h"

namespace {

using bench::Through;

void run_drags(benchmark::State& state, const char* target_class, Through through) {
    bench::Scene scene;
    bench::Drags drags(scene.drag_side(target_class, through));
    const uint64_t before = bench::heap_allocations();
    for (auto _ : state) {
        drags();
    }
    const double allocations = (double)(bench::heap_allocations() - before);
    state.SetItemsProcessed(state.iterations());
    state.counters["heap_allocs_per_event"] = allocations / (double)state.iterations();
}

void BM_Press(benchmark::State& state) {
    bench::Scene scene;
    headless::View& view = scene.press_side(state.range(0));
    for (auto _ : state) {
        bench::press_twice(view);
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
