/*
 * Checks how gate routes messages, how metro and delay keep time, and how stock objects complain
 * about messages they do not take. Each object is made from its text by make(), which gives every
 * outlet a recorder and replaces sinks, so the expectations concern the object made last. Gate
 * results are read from those recorders afterwards. The timing tests instead note the host's clock
 * and the thread as each message arrives, and move the clock themselves with advance().
 */
#include <thread>

#include "stock/flow_fixture.h"

namespace {

struct GateCase {
    const char* name;
    const char* object;
    std::vector<std::string> left;  // numbers into the left inlet first
    const char* data;               // then this into the right inlet
    // One list per outlet, empty where nothing came, so the length of the outer list checks the
    // number of outlets too.
    std::vector<std::vector<std::string>> arrived;
};

// Outlets are picked from 1. With two outlets 9 is brought down to 2, 2.7 is cut to 2, and -1
// closes the gate just as 0 does.
const GateCase gate_cases[] = {
    {"closed at first", "gate 2", {}, "5", {{}, {}}},
    {"an opening argument", "gate 2 2", {}, "5", {{}, {"int 5"}}},
    {"the left inlet picks", "gate 3", {"2"}, "a 1", {{}, {"a 1"}, {}}},
    {"the last pick counts", "gate 3", {"3", "1"}, "bang", {{"bang"}, {}, {}}},
    {"0 closes", "gate 2", {"1", "0"}, "5", {{}, {}}},
    {"beyond the last is the last", "gate 2", {"9"}, "1 2", {{}, {"list 1 2"}}},
    {"below 0 closes", "gate 2", {"1", "-1"}, "5", {{}, {}}},
    {"a float picks by its whole part", "gate 2", {"2.7"}, "5", {{}, {"int 5"}}},
    {"one outlet without an argument", "gate", {"1"}, "go", {{"go"}}},
};

TEST_F(FlowTest, GatePassesTheRightInletToThePickedOutlet) {
    for (const GateCase& c : gate_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& gate = make(c.object);
        // Message boxes and cords are used because a message sent straight to the gate arrives in
        // its left inlet; the right one has to be reached through a connection.
        headless::Box& left = add_box_at("message", {0, 600, 20, 20});
        headless::Box& right = add_box_at("message", {40, 600, 20, 20});
        patcher->connect(left, 0, gate, 0);
        patcher->connect(right, 0, gate, 1);
        for (const auto& pick : c.left) {
            // The set message only replaces the box's text; the bang after it sends that text out.
            left.send("set", headless::parse_atoms(pick));
            left.send("bang");
        }
        right.send("set", headless::parse_atoms(c.data));
        right.send("bang");
        EXPECT_EQ(arrived(), c.arrived);
        // The gate and its recorders stay in the patcher, but the next make() replaces sinks, so
        // arrived() no longer looks at them.
        patcher->delete_box(left);
        patcher->delete_box(right);
    }
}

// The count is clamped at the atom's full width: cut to 32 bits first, as the
// platform's long would, 2^32 + 2 asked for would give 2 outlets and 2^32 one.
TEST_F(FlowTest, GateClampsAnOutletCountPastThirtyTwoBits) {
    struct Case {
        const char* object;
        size_t outlets;
    };
    // The count is held between 1 and 256. -4294967294 is 2 - 2^32, whose low 32 bits read 2, so a
    // count cut short would show as 2 outlets where 1 is expected.
    const Case cases[] = {
        {"gate 4294967298", 256},
        {"gate 4294967296", 256},
        {"gate -4294967294", 1},
        {"gate 300", 256},
        {"gate 7", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_EQ(make(c.object).outlet_count(), c.outlets);
    }
}

TEST_F(FlowTest, GateNamesWhatItDoesNotUnderstandInItsLeftInlet) {
    headless::Box& gate = make("gate 2");
    gate.send("open");
    EXPECT_EQ(console_texts(headless::Level::error),
              std::vector<std::string>{"doesn't understand \"open\" in the left inlet"});
    // Shows that the error is the only console line, and stops the test before index 0 is read
    // from an empty console.
    ASSERT_EQ(host().console().size(), 1u);
    EXPECT_EQ(host().console()[0].sender, "gate");
}

// A message an object does not take is an error naming the message, with
// the object as sender.
TEST_F(FlowTest, MessagesNotUnderstoodAreNamed) {
    struct Case {
        const char* object;
        const char* error;
    };
    const Case cases[] = {
        {"metro 10", "doesn't understand \"fly\""},
        {"delay 10", "doesn't understand \"fly\""},
        {"loadbang", "doesn't understand \"fly\""},
        {"thispatcher", "doesn't understand \"fly\""},
        {"gate 2", "doesn't understand \"fly\" in the left inlet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // make() clears the logs once the box is built, so the count of one below covers only this
        // row's message.
        headless::Box& box = make(c.object);
        box.send("fly", {1});
        ASSERT_EQ(host().console().size(), 1u);
        EXPECT_EQ(host().console()[0].level, headless::Level::error);
        EXPECT_EQ(host().console()[0].text, c.error);
        EXPECT_EQ(host().console()[0].box, &box);
        // The sender is the first word of the object's text, such as "metro" for "metro 10".
        EXPECT_EQ(host().console()[0].sender, headless::parse_atoms(c.object)[0].s);
    }
}

// The ticks of the host's clock and the thread each bang came on.
class TimingTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        main = std::this_thread::get_id();
        // The clock and the thread have to be read while the message is being delivered. The hook
        // looks up sinks[0] on each call, so it follows the latest make(), and it ignores messages
        // that come before there is a sink.
        host().on_received([this](const headless::Received& r) {
            if (!sinks.empty() && r.box == sinks[0]) {
                bangs.push_back(host().now());
                on_main.push_back(std::this_thread::get_id() == main);
            }
        });
    }
    std::thread::id main;
    std::vector<double> bangs;
    std::vector<bool> on_main;
};

TEST_F(TimingTest, MetroBangsAtOnceThenEveryIntervalOnTheSchedulerThread) {
    headless::Box& metro = make("metro 10");
    metro.send("int", {1});
    host().advance(35);
    // The bang at 0 comes from within send() on the calling thread and the later ones from the
    // clock. The next would be due at 40, past the 35 advanced.
    EXPECT_EQ(bangs, (std::vector<double>{0, 10, 20, 30}));
    EXPECT_EQ(on_main, (std::vector<bool>{true, false, false, false}));
    // The clock ends at the time asked for, not at the last tick.
    EXPECT_EQ(host().now(), 35);

    metro.send("stop");
    host().advance(100);
    EXPECT_EQ(bangs.size(), 4u);
}

TEST_F(TimingTest, MetroTakesANewIntervalAndStopsAtZero) {
    headless::Box& metro = make("metro 10");
    headless::Box& interval = add_box_at("message", {0, 600, 20, 20}, {{"text", {25}}});
    patcher->connect(interval, 0, metro, 1);
    interval.send("bang");
    metro.send("bang");
    host().advance(50);
    // The interval of 25 was set before the start, so it replaces the typed 10 from the first tick
    // on. A tick due exactly at the end of the advance, here 50, still fires.
    EXPECT_EQ(bangs, (std::vector<double>{0, 25, 50}));
    metro.send("int", {0});
    host().advance(50);
    EXPECT_EQ(bangs.size(), 3u);
    // Stopping also takes the pending clock off the queue, so no tick is left to run later.
    EXPECT_TRUE(host().queued().empty());
}

TEST_F(TimingTest, DelayBangsOnceAfterItsTimeAndABangStartsOver) {
    headless::Box& delay = make("delay 10");
    delay.send("bang");
    host().advance(6);
    delay.send("bang");  // starts over from 6
    host().advance(6);
    // The time is now 12. The first bang would have fired at 10, but the second moved the due time
    // to 6 + 10 = 16.
    EXPECT_TRUE(bangs.empty());
    host().advance(10);
    EXPECT_EQ(bangs, std::vector<double>{16});
    EXPECT_EQ(on_main, std::vector<bool>{false});

    delay.send("int", {4});  // a new time, started
    // The time is 22 and the new delay is due at 26; stop cancels it, so advancing to 32 adds
    // nothing.
    delay.send("stop");
    host().advance(10);
    EXPECT_EQ(bangs.size(), 1u);
}

TEST_F(TimingTest, ClocksDueTogetherFireInTheOrderTheyWereSet) {
    headless::Box& second = make("delay 5");
    // The next make() replaces sinks, so this recorder has to be kept now.
    headless::Box* second_sink = sinks[0];
    headless::Box& first = make("delay 5");
    // The clocks are set in the opposite order to that in which the boxes were made, so firing in
    // creation order would fail.
    first.send("bang");
    second.send("bang");
    host().advance(5);
    std::vector<const headless::Box*> order;
    for (const auto& r : host().received()) {
        order.push_back(r.box);
    }
    EXPECT_EQ(order, (std::vector<const headless::Box*>{sinks[0], second_sink}));
}

TEST_F(TimingTest, QueuedListsSetClocksInOrderOfTime) {
    headless::Box& late = make("delay 30");
    headless::Box& soon = make("delay 10");
    late.send("bang");
    soon.send("bang");
    // The later clock was set first, so this list can only match if it is sorted by due time.
    const auto queued = host().queued();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].queue, "clock");
    EXPECT_EQ(queued[0].box, &soon);
    EXPECT_EQ(queued[0].due, 10);
    EXPECT_EQ(queued[1].box, &late);
    EXPECT_EQ(queued[1].due, 30);
}

// A box deleted while its clock is set takes the clock with it.
TEST_F(TimingTest, ADeletedMetroNeverFiresAgain) {
    headless::Box& metro = make("metro 10");
    metro.send("bang");
    patcher->delete_box(metro);
    host().advance(100);
    // The one bang is the immediate one at 0; a surviving clock would have added ten more by 100.
    EXPECT_EQ(bangs.size(), 1u);
}

}  // namespace
