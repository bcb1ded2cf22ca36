#include "pairs.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "scenes.h"

namespace bench {

// Out of line, so that callgrind counts exactly its drags.
[[gnu::noinline]] void measured_drags(Drags& drags, int events) {
    for (int i = 0; i < events; ++i) {
        drags();
    }
}

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double ns_per_op(F& op, int64_t n) {
    const auto start = Clock::now();
    for (int64_t i = 0; i < n; ++i) {
        op();
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / (double)n;
}

// Operations in one turn: enough for 2 ms, short enough that most turns
// run without the machine's other work cutting in. Warms the side up too.
template <typename F>
int64_t turn_size(F& op) {
    for (int64_t n = 16;; n *= 2) {
        const auto start = Clock::now();
        for (int64_t i = 0; i < n; ++i) {
            op();
        }
        if (Clock::now() - start >= std::chrono::milliseconds(2)) {
            return n;
        }
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Turns of each side within one pair; a side's time in the pair is its
// fastest turn, as other work only ever adds time.
constexpr int turns_per_pair = 16;

// Side `b` against side `a`, in pairs of equal turns taken turn about;
// which side goes first swaps every turn, so that neither always has the
// warmer caches or the quieter moment.
template <typename A, typename B>
void compare(const char* name, A a, B b, int pairs) {
    const int64_t n = std::max(turn_size(a), turn_size(b));
    std::vector<double> ratios, as, bs;
    for (int i = 0; i < pairs; ++i) {
        double ta = 1e300;
        double tb = 1e300;
        for (int t = 0; t < turns_per_pair; ++t) {
            if (t % 2 == 0) {
                ta = std::min(ta, ns_per_op(a, n));
                tb = std::min(tb, ns_per_op(b, n));
            } else {
                tb = std::min(tb, ns_per_op(b, n));
                ta = std::min(ta, ns_per_op(a, n));
            }
        }
        ratios.push_back(tb / ta);
        as.push_back(ta);
        bs.push_back(tb);
    }
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("ratio %s %.4f %.4f %.4f %.1f %.1f\n", name, median(ratios), *lo, *hi, median(as), median(bs));
    std::fflush(stdout);
}

template <typename F>
void count_allocations(const char* name, F op, int events) {
    const uint64_t before = heap_allocations();
    for (int i = 0; i < events; ++i) {
        op();
    }
    std::printf("count %s %.4f\n", name, (double)(heap_allocations() - before) / (double)events);
    std::fflush(stdout);
}

Through road_named(std::string_view road) {
    if (road == "direct") {
        return Through::host;
    }
    return road == "quiet" ? Through::layer_quiet : Through::layer_reporting;
}

}  // namespace

int run_pairs(int pairs) {
    Scene scene;
    compare("relayed_drag_recorder", Drags(scene.drag_side("recorder", Through::host)),
            Drags(scene.drag_side("recorder", Through::layer_quiet)), pairs);
    count_allocations("allocations_relayed_quiet", Drags(scene.drag_side("idletarget", Through::layer_quiet)), 10000);
    count_allocations("allocations_relayed_reporting", Drags(scene.drag_side("idletarget", Through::layer_reporting)),
                      10000);
    headless::View& small = scene.press_side(10);
    headless::View& large = scene.press_side(100000);
    compare(
        "press_100000_vs_10", [&] { press_twice(small); }, [&] { press_twice(large); }, pairs);
    return 0;
}

int run_instructions(const char* target, const char* road, int events) {
    Scene scene;
    Drags drags(scene.drag_side(target, road_named(road)));
    measured_drags(drags, events);
    return 0;
}

}  // namespace bench
