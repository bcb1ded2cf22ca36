/*
 * Checks two boxes of a headless patcher: print, which turns an incoming message into one console
 * line, and message, which stores a list of atoms and sends it on with $1 to $9 filled in. Tables
 * of cases drive the loops: each case builds new boxes, sends something in and compares what the
 * host logged. The log is shared by all boxes of a test, so it is cleared before the output that
 * is to be counted. Message boxes are observed through a recorder wired to their outlet, which has
 * to exist before received() is called.
 */
#include <functional>

#include "stock/stock_fixture.h"

using headless::Atom;
using headless::Atoms;
using headless::Box;
using headless::Dict;

namespace {

// One message to a new print box and the line it must post. `saved` holds the attributes the box
// is created with, and `line` is compared with the whole text.
struct PrintCase {
    const char* name;
    Dict saved;
    const char* selector;
    Atoms args;
    const char* line;
};

// The selectors int, float and list are left out of the line and other selectors lead it, so list
// 1 2.5 foo gives "1 2.5 foo" while set 1 2 gives "set 1 2". A name adds "p1: " in front of either
// form. The rows with % signs need the text to reach the console as data: taken as a format
// string, it would ask for arguments that were never passed.
const PrintCase print_cases[] = {
    {"int", {}, "int", {5}, "5"},
    {"float", {}, "float", {2.5}, "2.5"},
    {"list without its selector", {}, "list", {1, 2.5, "foo"}, "1 2.5 foo"},
    {"bang", {}, "bang", {}, "bang"},
    {"any other message with its selector first", {}, "set", {1, 2}, "set 1 2"},
    {"a message alone", {}, "foo", {}, "foo"},
    {"a name goes in front", {{"name", {"p1"}}}, "int", {5}, "p1: 5"},
    {"a name before a message", {{"name", {"p1"}}}, "set", {1}, "p1: set 1"},
    {"format characters are printed as they are", {}, "%s", {"%n", 1}, "%s %n 1"},
    {"format characters in the name too", {{"name", {"%s%d"}}}, "int", {1}, "%s%d: 1"},
};

TEST_F(StockTest, PrintPostsWhatReachesItsInlet) {
    for (const PrintCase& c : print_cases) {
        SCOPED_TRACE(c.name);
        Box& print = add_box("print", c.saved);
        // Drops whatever creating the box logged, so that the count below covers the send alone.
        host().clear_logs();
        print.send(c.selector, c.args);

        // ASSERT rather than EXPECT, because element 0 is read next and would be out of range if
        // nothing had been posted.
        ASSERT_EQ(host().console().size(), 1u);
        const headless::ConsoleLine& line = host().console()[0];
        EXPECT_EQ(line.level, headless::Level::post);
        EXPECT_EQ(line.text, c.line);
        EXPECT_EQ(line.sender, "print");
        EXPECT_EQ(line.box, &print);
        patcher->delete_box(print);
    }
}

TEST_F(StockTest, PrintPostsWhatAnOutletSendsIt) {
    Box& slider = add_box("slider");
    Box& print = add_box("print");
    // The numbers reach print through a patch cord here, not by a direct send. The slider clips to
    // 127 before it sends, so 300 is printed as 127 while 64 passes unchanged.
    patcher->connect(slider, 0, print, 0);
    host().clear_logs();
    slider.send("int", {64});
    slider.send("int", {300});
    EXPECT_EQ(console_texts(headless::Level::post), (std::vector<std::string>{"64", "127"}));
}

// The message boxes share one position, so a loop must delete the message and its recorder before
// the next add_message. Otherwise boxes would pile up at the spot where the tests click.
class MessageTest : public StockTest {
protected:
    // A message box with these contents, its outlet into a recorder.
    Box& add_message(const Atoms& text) {
        Dict saved{{"patching_rect", {20.0, 30.0, 60.0, 20.0}}};
        // Empty contents leave the key out altogether, so that case covers a box saved without any
        // text.
        if (!text.empty()) {
            saved.push_back({"text", text});
        }
        Box& message = add_box("message", saved);
        sink = &add_box_at("recorder", {300, 300, 50, 50});
        patcher->connect(message, 0, *sink, 0);
        host().clear_logs();
        return message;
    }
    // What reached the recorder, as (selector, arguments).
    std::vector<std::pair<std::string, Atoms>> received() {
        std::vector<std::pair<std::string, Atoms>> got;
        for (const auto& r : calls_to(*sink)) {
            got.emplace_back(r.method, r.args);
        }
        return got;
    }
    // Points to the recorder of the latest add_message. received() dereferences it, so add_message
    // must have run, and the pointer is of no use once that recorder is deleted.
    Box* sink = nullptr;
};

using Sent = std::vector<std::pair<std::string, Atoms>>;

struct ContentsCase {
    const char* name;
    Atoms text;
    Sent sent;
};

// The first atom decides the selector. A symbol becomes the selector and leaves the arguments, a
// lone number goes out as int or float by its type, and several atoms that start with a number go
// out as a list. Empty contents send nothing at all, not even a bang.
const ContentsCase contents_cases[] = {
    {"a symbol first is the selector", {"set", 1, 2}, {{"set", {1, 2}}}},
    {"a symbol alone", {"foo"}, {{"foo", {}}}},
    {"one integer", {5}, {{"int", {5}}}},
    {"one float", {2.5}, {{"float", {2.5}}}},
    {"numbers go out as a list", {1, 2.5, 3}, {{"list", {1, 2.5, 3}}}},
    {"nothing to send", {}, {}},
};

TEST_F(MessageTest, BangAndClickSendTheContents) {
    for (const ContentsCase& c : contents_cases) {
        SCOPED_TRACE(c.name);
        Box& message = add_message(c.text);
        EXPECT_EQ(message.attr("text"), c.text);

        message.send("bang");
        EXPECT_EQ(received(), c.sent);

        // Without this the click's output would be added to the bang's and the comparison would
        // see both.
        host().clear_logs();
        // The box covers x 20 to 80 and y 30 to 50, so this point hits it. The output is compared
        // only after the release, which leaves open which half of the click sends it.
        view().press({30, 40});
        view().release({30, 40});
        EXPECT_EQ(received(), c.sent);

        patcher->delete_box(message);
        patcher->delete_box(*sink);
    }
}

struct ChangeCase {
    const char* name;
    std::function<void(Box&)> act;
    Sent sent_by_act;
    Atoms text;  // afterwards
};

// Each row starts from the contents start 1. The messages set, append and prepend and the
// attribute edit silently, while a message such as int 9 sends the contents and leaves them alone.
// The 9 does not show in the output because these contents have no dollar argument to take it.
const ChangeCase change_cases[] = {
    {"set replaces and sends nothing", [](Box& m) { m.send("set", {7, 8}); }, {}, {7, 8}},
    {"set without arguments empties", [](Box& m) { m.send("set"); }, {}, {}},
    {"append adds behind and sends nothing", [](Box& m) { m.send("append", {2, "x"}); }, {}, {"start", 1, 2, "x"}},
    {"prepend adds in front and sends nothing", [](Box& m) { m.send("prepend", {"go"}); }, {}, {"go", "start", 1}},
    {"append nothing changes nothing", [](Box& m) { m.send("append"); }, {}, {"start", 1}},
    {"a longer list than before", [](Box& m) { m.send("set", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); },
     {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"an int sends and keeps the contents", [](Box& m) { m.send("int", {9}); }, {{"start", {1}}}, {"start", 1}},
    {"any other message sends and keeps them", [](Box& m) { m.send("hello", {1}); }, {{"start", {1}}},
     {"start", 1}},
    {"the attribute replaces and sends nothing", [](Box& m) { m.set_attr("text", {"go", 3}); }, {}, {"go", 3}},
};

TEST_F(MessageTest, SetAppendAndPrependChangeTheContentsOthersSendThem) {
    for (const ChangeCase& c : change_cases) {
        SCOPED_TRACE(c.name);
        Box& message = add_message({"start", 1});
        c.act(message);
        EXPECT_EQ(received(), c.sent_by_act);
        EXPECT_EQ(message.attr("text"), c.text);

        host().clear_logs();
        message.send("bang");
        // Works out the expected output from the contents by the rule of contents_cases: go 3 is
        // sent as go with 3, and 7 8 as list 7 8. Empty contents leave this empty, and the test
        // for them also protects the call of front().
        Sent again;
        if (!c.text.empty()) {
            const Atom& first = c.text.front();
            if (first.kind == Atom::Kind::Symbol) {
                again.push_back({first.s, Atoms(c.text.begin() + 1, c.text.end())});
            } else if (c.text.size() > 1) {
                again.push_back({"list", c.text});
            } else {
                again.push_back({first.kind == Atom::Kind::Long ? "int" : "float", c.text});
            }
        }
        EXPECT_EQ(received(), again);

        patcher->delete_box(message);
        patcher->delete_box(*sink);
    }
}

struct DollarCase {
    const char* name;
    Atoms text;
    const char* selector;
    Atoms args;
    Sent sent;
};

// Arguments count from 1 and a missing one becomes 0, so set $1 $3 with list 4 5 gives set 4 0.
// For a message such as slider2 7 the selector is $1 and 7 is $2, but int, float, list, symbol and
// bang do not count as arguments. The output selector is chosen after filling in: $9 alone, given
// nine numbers, goes out as int 9.
const DollarCase dollar_cases[] = {
    {"an int into $1", {"set", "$1"}, "int", {5}, {{"set", {5}}}},
    {"a float into $1", {"pass_mousedown", "$1"}, "float", {0.5}, {{"pass_mousedown", {0.5}}}},
    {"a list fills $1 and $2 in any order", {"$2", "$1"}, "list", {1, 2}, {{"list", {2, 1}}}},
    {"a message's selector is $1", {"target", "$1", "$2"}, "slider2", {7}, {{"target", {"slider2", 7}}}},
    {"a symbol message's symbol is $1", {"target", "$1"}, "symbol", {"fader"}, {{"target", {"fader"}}}},
    {"a missing argument is 0", {"set", "$1", "$3"}, "list", {4, 5}, {{"set", {4, 0}}}},
    {"a bang fills nothing", {"set", "$1"}, "bang", {}, {{"set", {0}}}},
    {"$1 first makes the selector", {"$1", 3}, "symbol", {"go"}, {{"go", {3}}}},
    {"$9 is the ninth", {"$9"}, "list", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {{"int", {9}}}},
    {"$0 and $10 are words", {"a", "$0", "$10"}, "int", {1}, {{"a", {"$0", "$10"}}}},
    {"no dollars: the contents as they are", {1, 2}, "int", {9}, {{"list", {1, 2}}}},
};

TEST_F(MessageTest, AMessageInSendsTheContentsWithItsArgumentsInPlaceOfDollars) {
    for (const DollarCase& c : dollar_cases) {
        SCOPED_TRACE(c.name);
        Box& message = add_message(c.text);
        message.send(c.selector, c.args);
        EXPECT_EQ(received(), c.sent);
        // Filling in applies to one sending only; the stored contents must keep their dollars for
        // the next message.
        EXPECT_EQ(message.attr("text"), c.text);
        patcher->delete_box(message);
        patcher->delete_box(*sink);
    }
}

TEST_F(MessageTest, SavesItsContents) {
    Box& message = add_message({"set", 1, 2.5});
    message.send("set", {"other", 4});
    // Without this flag, a save that lacks the key would pass, since the check inside the loop
    // would never run.
    bool saved = false;
    for (const auto& [key, atoms] : message.save()) {
        if (key == "text") {
            saved = true;
            EXPECT_EQ(atoms, (Atoms{"other", 4}));
        }
    }
    EXPECT_TRUE(saved);
}

// A patch that answers the message box by giving it new contents must not
// pull the atoms from under the outlet that is still sending them.
TEST_F(MessageTest, ContentsReplacedWhileSendingArriveWhole) {
    Box& message = add_message({1, 2, 3});
    Box& second = add_box_at("recorder", {400, 300, 50, 50});
    patcher->connect(message, 0, second, 0);
    bool answered = false;
    host().on_received([&](const headless::Received& r) {
        if (!answered && r.method == "list") {
            // Both recorders get the list, and the flag keeps the second arrival from replacing
            // the contents again.
            answered = true;
            message.send("set", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
                                 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        }
    });
    message.send("bang");
    EXPECT_EQ(args_of(*sink, "list"), std::vector<Atoms>(1, Atoms{1, 2, 3}));
    // One recorder is served before the replacement and the other after it, so checking both
    // catches a send that rereads the stored contents between receivers.
    EXPECT_EQ(args_of(second, "list"), std::vector<Atoms>(1, Atoms{1, 2, 3}));
}

}  // namespace
