// Deferral: defer at once on the main thread and queued from others,
// defer_low always queued and first in first out, atoms copied, and queued
// calls on freed objects recorded but still run.
#include "headless/plain.h"
#include "support/host_fixture.h"

using namespace headless;

namespace {

// One entry per call that ran, in the order of running. It is global and so outlives a test; SetUp
// empties it.
std::vector<std::string> ran;

// Writes the symbol's name, a colon and each atom read as an integer, so "main" with 1 and 2 gives
// "main: 1 2" and a call without atoms gives just "main:". x is never read, which lets the tests
// below run this on an object already freed.
void deferred(t_plain* x, t_symbol* s, short argc, t_atom* argv) {
    std::string line = std::string(s ? s->s_name : "-") + ":";
    for (short i = 0; i < argc; ++i) {
        line += " " + std::to_string(atom_getlong(argv + i));
    }
    (void)x;
    ran.push_back(line);
}

// Queues another low call from inside a low call.
void chaining(t_plain* x, t_symbol*, short, t_atom*) {
    ran.push_back("chain");
    defer_low(x, as_method(deferred), gensym("chained"), 0, nullptr);
}

class Deferral : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        register_plain_classes();
        ran.clear();
        x_ = new_plain();
    }
    void TearDown() override {
        // Null when a test has freed the object itself; freeing it here again would be a second
        // free.
        if (x_) {
            object_free(x_);
        }
        HostTest::TearDown();
    }
    t_plain* x_ = nullptr;
};

TEST_F(Deferral, DeferRunsAtOnceOnTheMainThreadAndQueuesACopyFromOthers) {
    t_atom a[2];
    atom_setlong(a, 1);
    atom_setlong(a + 1, 2);
    defer(x_, as_method(deferred), gensym("main"), 2, a);
    EXPECT_EQ(ran, std::vector<std::string>{"main: 1 2"});
    EXPECT_EQ(host().pending(), 0u);

    host().on_other_thread([&] {
        defer(x_, as_method(deferred), gensym("other"), 2, a);
        atom_setlong(a, 99);  // the queue holds its own copy
    });
    // Still only the direct call's line; the queued one counts as pending until idle() runs it.
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(host().pending(), 1u);
    host().idle();
    EXPECT_EQ(ran, (std::vector<std::string>{"main: 1 2", "other: 1 2"}));
}

TEST_F(Deferral, LowCallsWaitAndRunInOrderAfterTheMainQueue) {
    t_atom one;
    atom_setlong(&one, 1);
    defer_low(x_, as_method(deferred), gensym("low1"), 1, &one);
    defer_low(x_, as_method(chaining), nullptr, 0, nullptr);
    defer_low(x_, as_method(deferred), gensym("low2"), 0, nullptr);
    host().on_other_thread([&] { defer(x_, as_method(deferred), gensym("main"), 0, nullptr); });
    EXPECT_TRUE(ran.empty()) << "nothing runs before the host idles";
    EXPECT_EQ(host().pending(), 4u);

    // Takes one low call and leaves the main queue alone, so low1 runs ahead of the main call.
    // idle() then runs the main call first, followed by the low ones; "chained" was queued while
    // "chain" ran, so it lands behind low2 but is still run in the same idle().
    EXPECT_TRUE(host().run_low_once());
    EXPECT_EQ(ran, std::vector<std::string>{"low1: 1"});
    host().idle();
    EXPECT_EQ(ran, (std::vector<std::string>{"low1: 1", "main:", "chain", "low2:", "chained:"}));
    EXPECT_FALSE(host().run_low_once());
    EXPECT_EQ(host().pending(), 0u);
}

TEST_F(Deferral, ACallQueuedForAnObjectFreedMeanwhileIsRecordedAndStillRuns) {
    expect_violation("freed-object-use");
    defer_low(x_, as_method(deferred), gensym("stale"), 0, nullptr);
    object_free(x_);
    x_ = nullptr;
    host().idle();
    EXPECT_EQ(ran, std::vector<std::string>{"stale:"});
    EXPECT_EQ(host().violations().size(), 1u);
}

TEST_F(Deferral, ANewObjectAtTheSameAddressDoesNotHideTheStaleCall) {
    expect_violation("freed-object-use");
    t_plain* old = x_;
    defer_low(old, as_method(deferred), gensym("stale"), 0, nullptr);
    object_free(old);
    // Kept in x_ so that TearDown frees the new object; the old one is already gone.
    x_ = new_plain();
    ASSERT_EQ(x_, old) << "the allocator gives the address back";
    host().idle();
    EXPECT_EQ(ran, std::vector<std::string>{"stale:"});
    ASSERT_EQ(host().violations().size(), 1u);
    EXPECT_NE(host().violations()[0].detail.find("another object"), std::string::npos);
}

// A call that queues itself again, for a while or for ever. Its object is
// no object of the host's, as with a box that queues a record of its own.
struct Refilling {
    uint64_t runs = 0;
    uint64_t stop_after = UINT64_MAX;
};
Refilling refilling;
char token;

void refill(void*, t_symbol* s, short, t_atom*) {
    if (++refilling.runs < refilling.stop_after) {
        defer_low(&token, as_method(refill), s, 0, nullptr);
    }
}

// Each call queued by a call of the same drain, a generation further:
// a million generations run, and the drain stops with the next queued
// and returned, however often it is tried again; one that ends before
// the bound runs out.
TEST_F(Deferral, ADrainThatRefillsItselfStopsAfterAMillionGenerations) {
    constexpr uint64_t bound = Host::max_drain_generations;
    struct Case {
        uint64_t stop_after;
        uint64_t runs;
        bool stops;
    };
    for (const Case c : {Case{bound, bound, false}, Case{UINT64_MAX, bound, true}}) {
        SCOPED_TRACE(c.stop_after);
        refilling = {0, c.stop_after};
        defer_low(&token, as_method(refill), gensym("again"), 0, nullptr);
        const auto returning = host().idle();
        EXPECT_EQ(refilling.runs, c.runs);
        if (!c.stops) {
            EXPECT_TRUE(returning.empty());
            EXPECT_EQ(host().pending(), 0u);
            continue;
        }
        ASSERT_EQ(returning.size(), 1u);
        EXPECT_EQ(returning[0].queue, "low");
        EXPECT_EQ(returning[0].call, "again");
        EXPECT_EQ(host().pending(), 1u);
        EXPECT_EQ(host().idle().size(), 1u) << "tried again, it is still the same call";
        EXPECT_EQ(refilling.runs, c.runs);
        // Once the host closes its patchers it drains from the start again:
        // the call, told to stop now, runs once and the queues empty.
        refilling.stop_after = 0;
    }
}

// Calls queued from another thread start from nothing, however many come:
// two million, each queuing one more, all run, whatever the threads' pace.
TEST_F(Deferral, CallsFromAnotherThreadAreNotBounded) {
    constexpr uint64_t calls = 2'000'000;
    static uint64_t ran_main = 0;
    static uint64_t ran_low = 0;
    ran_main = ran_low = 0;
    bool returned = false;
    const auto main_call = [](void*, t_symbol*, short, t_atom*) {
        ++ran_main;
        defer_low(&token, as_method(+[](void*, t_symbol*, short, t_atom*) { ++ran_low; }), nullptr, 0, nullptr);
    };
    host().run_on_scheduler(
        [&] {
            for (uint64_t i = 0; i < calls; ++i) {
                defer(&token, as_method(+main_call), nullptr, 0, nullptr);
            }
        },
        [&] { returned = returned || !host().idle().empty(); });
    returned = returned || !host().idle().empty();
    EXPECT_FALSE(returned);
    EXPECT_EQ(ran_main, calls);
    EXPECT_EQ(ran_low, calls);
}

}  // namespace
