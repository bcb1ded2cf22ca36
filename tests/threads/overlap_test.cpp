// The scheduler thread and the main thread at the same time, for real:
// each case runs until the two have been seen overlapping, and checks
// that what each thread did arrived whole and that the host saw no breach.
#include <atomic>
#include <thread>

#include "stock/stock_fixture.h"

namespace {

using headless::Atoms;
using headless::Box;

class Overlap : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        rec = &add_box_at("recorder", {20, 20, 100, 40}, {{"varname", {"rec"}}});
        layer = &add_box_at("zelvane", {20, 20, 100, 40}, {{"varname", {"layer"}}, {"target", {"rec"}}});
        host().idle();
        host().clear_logs();
    }
    size_t count(const std::string& method, bool from_main) {
        size_t n = 0;
        for (const auto& [m, main] : calls) {
            n += m == method && main == from_main ? 1 : 0;
        }
        return n;
    }
    // Every call the target gets, and whether it came on the main thread.
    void watch_target() {
        const auto main = std::this_thread::get_id();
        host().on_received([this, main](const headless::Received& r) {
            if (r.box == rec) {
                std::lock_guard lock(calls_mutex);
                calls.emplace_back(r.method, std::this_thread::get_id() == main);
            }
        });
    }

    Box* rec = nullptr;
    Box* layer = nullptr;
    std::mutex calls_mutex;
    std::vector<std::pair<std::string, bool>> calls;
    std::atomic<bool> main_busy{false};
    std::atomic<bool> overlapped{false};
};

// A metro on the scheduler thread sends the layer `send mousewheel ...` and
// switches its pass_mousedrag back and forth, while the main thread drags.
TEST_F(Overlap, AMetroSendsAndSwitchesTheLayerWhileTheMainThreadDrags) {
    Box& metro = add_box_at("metro", {300, 300, 40, 20}, {{"text", {"metro", 1}}});
    Box& t = add_box_at("t", {300, 340, 40, 20}, {{"text", {"t", "b", "b"}}});
    Box& toggle = add_box_at("message", {300, 380, 40, 20}, {{"text", {"pass_mousedrag", 1}}});
    Box& wheel = add_box_at("message", {360, 380, 40, 20}, {{"text", {"send", "mousewheel", 30, 30, 0, 0., 1.}}});
    patcher->connect(metro, 0, t, 0);
    patcher->connect(t, 0, toggle, 0);
    patcher->connect(t, 1, wheel, 0);
    patcher->connect(toggle, 0, *layer, 0);
    patcher->connect(wheel, 0, *layer, 0);
    watch_target();
    const auto main = std::this_thread::get_id();
    host().on_outlet([&, main](const headless::OutletValue& v) {
        if (v.box == &metro && std::this_thread::get_id() != main && main_busy.load()) {
            overlapped.store(true);
        }
    });

    metro.send("int", {1});
    view().press({30, 30});
    int rounds = 0;
    double x = 30;
    while (!overlapped.load() && rounds++ < 200) {
        host().advance(50, [&] {
            main_busy.store(true);
            x = x >= 110 ? 30 : x + 1;
            view().drag({x, 30});
            main_busy.store(false);
        });
    }
    view().release({x, 30});
    metro.send("stop");
    host().idle();

    EXPECT_TRUE(overlapped.load()) << "the threads never ran at the same time";
    EXPECT_GT(count("mousewheel", false) + count("mousewheel", true), 0u);
    EXPECT_GT(count("mousedrag", true), 0u);
    // A wheel row from another thread goes through the main queue or is
    // handled there; no UI call may have left the main thread.
    for (const auto& v : host().violations()) {
        ADD_FAILURE() << v.kind << ": " << v.detail;
    }
}

// A step on the scheduler thread asks the layer for cursor changes, over
// and over, while the main thread drains its queue: every one of them
// lands, on the main thread.
TEST_F(Overlap, AThreadQueuesCursorCommandsWhileTheMainThreadDrains) {
    std::atomic<int> drained{0};
    std::atomic<bool> sending{false};
    std::atomic<bool> overlap{false};
    std::vector<bool> set_on_main;
    const auto main = std::this_thread::get_id();
    host().on_state([&](const headless::StateChange& c) {
        if (c.kind == headless::StateChange::Kind::cursor_set) {
            set_on_main.push_back(std::this_thread::get_id() == main);
            if (sending.load()) {
                overlap.store(true);
            }
        }
    });
    constexpr int commands = 2000;
    host().run_on_scheduler(
        [&] {
            sending.store(true);
            for (int i = 0; i < commands; ++i) {
                layer->send("cursor", {i % 2 == 0 ? 3 : 4});
            }
            sending.store(false);
        },
        [&] {
            host().idle();
            drained.fetch_add(1);
        });
    host().idle();
    EXPECT_EQ(set_on_main.size(), size_t(commands));
    EXPECT_EQ(std::count(set_on_main.begin(), set_on_main.end(), false), 0);
    EXPECT_EQ(layer->cursor().type, 4);
    EXPECT_GT(drained.load(), 0);
    EXPECT_TRUE(overlap.load()) << "the main thread drained nothing while the commands were being queued";
    EXPECT_TRUE(host().violations().empty());
}

// The two threads tracing at once: a metro's bangs to a print on the
// scheduler thread and presses on the main thread reach the console whole.
TEST_F(Overlap, ConsoleLinesFromBothThreadsArriveWhole) {
    Box& metro = add_box_at("metro", {300, 300, 40, 20}, {{"text", {"metro", 1}}});
    Box& print = add_box_at("print", {300, 340, 40, 20}, {{"text", {"print", "tick"}}});
    patcher->connect(metro, 0, print, 0);
    metro.send("bang");
    host().advance(500, [&] { view().press({30, 30}); view().release({30, 30}); });
    metro.send("stop");
    size_t ticks = 0;
    for (const auto& line : host().console()) {
        if (line.box == &print) {
            EXPECT_EQ(line.text, "tick: bang");
            ++ticks;
        }
    }
    EXPECT_EQ(ticks, 501u);
}

}  // namespace
