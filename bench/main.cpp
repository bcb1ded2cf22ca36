// The benchmarks one by one (Google Benchmark's flags), or "pairs [N]" and
// "instructions TARGET ROAD EVENTS" for bench/measure.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

#include "pairs.h"

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "pairs") {
        return bench::run_pairs(argc > 2 ? std::atoi(argv[2]) : 9);
    }
    if (mode == "instructions" && argc == 5) {
        return bench::run_instructions(argv[2], argv[3], std::atoi(argv[4]));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
