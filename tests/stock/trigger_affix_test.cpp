/*
 * Sends text into trigger, prepend, append, loadbang, defer and deferlow boxes and compares what
 * leaves their outlets with literal strings. The trigger and affix tests walk tables and make a
 * new box for each row. The deferral tests look twice, before and after host().idle(), because a
 * queued message leaves only when the idle loop runs.
 */
#include <thread>

#include "stock/flow_fixture.h"

namespace {

struct OrderCase {
    const char* name;
    const char* object;
    const char* message;
    std::vector<std::string> in_order;  // "OUTLET: message", as they arrived
};

// i and f convert only the leading item. The list 1 2 3 gives int 1, but foo 1 gives zero on both,
// because the 1 behind a word is not used.
const OrderCase trigger_cases[] = {
    {"right to left, each converted", "t b i f", "2.5", {"2: float 2.5", "1: int 2", "0: bang"}},
    {"an int to a float", "trigger f i", "7", {"1: int 7", "0: float 7."}},
    {"a symbol is a symbol message", "t s b", "foo", {"1: bang", "0: symbol foo"}},
    {"a number is no symbol", "t s", "3", {"0: symbol \"\""}},
    {"a symbol is no number", "t i f", "foo 1", {"1: float 0.", "0: int 0"}},
    {"a list goes on whole", "t l i", "1 2 3", {"1: int 1", "0: list 1 2 3"}},
    {"a message keeps its selector", "t l", "foo 1 2", {"0: foo 1 2"}},
    {"one number stays a number", "t l", "4", {"0: int 4"}},
    {"a bang converts to zero", "t b i", "bang", {"1: int 0", "0: bang"}},
    {"other arguments are fixed", "t 5 go 1.5 b", "99", {"3: bang", "2: float 1.5", "1: go", "0: int 5"}},
    {"without arguments one bang", "t", "foo", {"0: bang"}},
};

TEST_F(FlowTest, TriggerFiresRightToLeftConvertingTheInput) {
    for (const OrderCase& c : trigger_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make(c.object);
        send_text(box, c.message);
        EXPECT_EQ(in_order(), c.in_order);
    }
}

// What the first outlet's patch does runs after the others have fired,
// and a message it sends back into the trigger fires all outlets again.
TEST_F(FlowTest, TriggerSentAgainFromBelowFiresAgainInside) {
    headless::Box& box = make("t b i");
    // Without this flag the bang caused by 8 would send 8 again, and the recursion would never
    // end.
    bool again = false;
    host().on_received([&](const headless::Received& r) {
        if (!again && r.box == sinks[0]) {
            again = true;
            send_text(box, "8");
        }
    });
    send_text(box, "1");
    EXPECT_EQ(in_order(), (std::vector<std::string>{"1: int 1", "0: bang", "1: int 8", "0: bang"}));
}

struct AffixCase {
    const char* name;
    const char* object;
    const char* message;
    const char* out;
};

// The first item of the joined message decides its form: a number makes a list, so 7 with "append
// 0" is "list 7 0", while a word becomes the selector, so 5 with "prepend set" is "set 5".
const AffixCase affix_cases[] = {
    {"prepend a word to a number", "prepend set", "5", "set 5"},
    {"prepend to a list", "prepend set", "1 2", "set 1 2"},
    {"prepend to a message keeps its selector as a word", "prepend pass_mousedown", "foo 1", "pass_mousedown foo 1"},
    {"prepend to a bang sends the words alone", "prepend target slider1", "bang", "target slider1"},
    {"prepend numbers makes a list", "prepend 1 2", "3", "list 1 2 3"},
    {"prepend a symbol message", "prepend target", "symbol fader", "target fader"},
    {"append to a number", "append 0", "7", "list 7 0"},
    {"append to a message", "append x", "pass_mousedown 0", "pass_mousedown 0 x"},
    {"append to a bang", "append go", "bang", "go"},
    {"append to a list", "append 3", "1 2", "list 1 2 3"},
    {"nothing to prepend leaves the message", "prepend", "foo 1", "foo 1"},
};

TEST_F(FlowTest, PrependAndAppendJoinTheirWordsToTheInput) {
    for (const AffixCase& c : affix_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make(c.object);
        send_text(box, c.message);
        EXPECT_EQ(arrived(), (std::vector<std::vector<std::string>>{{c.out}}));
    }
}

TEST_F(FlowTest, LoadbangBangsOnLoadbangAndOnBang) {
    headless::Box& box = make("loadbang");
    box.send("loadbang");
    box.send("bang");
    EXPECT_EQ(arrived(), (std::vector<std::vector<std::string>>{{"bang", "bang"}}));
}

TEST_F(FlowTest, DeferlowWaitsForTheIdleLoop) {
    headless::Box& box = make("deferlow");
    send_text(box, "go 1 2");
    send_text(box, "3");
    EXPECT_EQ(arrived()[0], std::vector<std::string>{});
    // Each message waits as its own queue entry; the second neither replaces nor joins the first.
    EXPECT_EQ(host().pending(), 2u);
    host().idle();
    EXPECT_EQ(arrived()[0], (std::vector<std::string>{"go 1 2", "int 3"}));
}

// The host never cancels a queued call: a deferlow deleted while its
// messages wait must leave them to send nothing.
TEST_F(FlowTest, ADeletedDeferlowSendsNothingOfWhatWaited) {
    headless::Box& box = make("deferlow");
    send_text(box, "go");
    patcher->delete_box(box);
    host().idle();
    EXPECT_EQ(arrived()[0], std::vector<std::string>{});
    EXPECT_EQ(host().pending(), 0u);
}

TEST_F(FlowTest, DeferPassesAtOnceOnTheMainThreadAndQueuesFromAnother) {
    headless::Box& box = make("defer");
    send_text(box, "1");
    EXPECT_EQ(arrived()[0], std::vector<std::string>{"int 1"});
    std::thread other([&] { send_text(box, "list 2 3"); });
    // Joining first means the message has been queued before the next check, which must still find
    // only int 1.
    other.join();
    EXPECT_EQ(arrived()[0], std::vector<std::string>{"int 1"});
    host().idle();
    EXPECT_EQ(arrived()[0], (std::vector<std::string>{"int 1", "list 2 3"}));
}

}  // namespace
