// The host's everyday controls: the number boxes, the toggle, the button
// and the text button. Each row is one box as a file saves it, what comes
// in (messages from a patch, or a person's pointer), and what left its
// outlets in order ("OUTLET: message"), with the value it then gives.
#include <optional>

#include "stock/flow_fixture.h"

using headless::Atoms;
using headless::Box;
using headless::Dict;

namespace {

// Drives the number boxes, the toggle, the button and the text button from tables of cases and
// compares what they send and the value they then hold. make_ui places a box and wires a recorder
// to each outlet; a test then feeds it messages, a value, pointer steps or keys, and reads the
// result back through in_order() and box.value(). The recorder list belongs to the fixture and is
// replaced by the next make_ui, so a case has to be compared before another box is made. Rows are
// independent: the loops over the tables delete the box before the next row begins.
class UiControlsTest : public FlowTest {
protected:
    // The box at 20, 20 (60 by 30), each outlet into a recorder of its own.
    Box& make_ui(const char* class_name, Dict saved) {
        Box& box = add_box_at(class_name, {20, 20, 60, 30}, saved);
        // The list starts over, so entry i belongs to outlet i of the box just made. The recorders
        // of an earlier row stay in the patcher but are no longer in the list.
        sinks.clear();
        for (size_t i = 0; i < box.outlet_count(); ++i) {
            // Outlet 2 gets its recorder at x 620 (500 + 60 * 2). With a width of 50 they stand 10
            // apart, far from the points the pointer tests press and drag over.
            Box& r = add_box_at("recorder", {500.0 + 60.0 * double(i), 500, 50, 50});
            patcher->connect(box, int(i), r, 0);
            sinks.push_back(&r);
        }
        // Runs after the wiring, so that nothing logged while the box was made and connected
        // counts as part of the case.
        host().clear_logs();
        return box;
    }
};

// The messages of a row go to one box in order, so a later one meets the state an earlier one
// left. The list of what was sent is compared whole: an empty one demands silence, and an extra
// message fails the row.
struct MessageCase {
    const char* name;
    const char* class_name;
    Dict saved;
    std::vector<const char*> messages;  // as a message box spells them; "" is a bang
    std::vector<std::string> sent;
    std::optional<Atoms> value;  // what getvalueof then gives; none for a box without a value
};

// Shared by the rows that need a text button in toggle mode. Off shows Go and on shows Stop, so
// from a fresh box the first bang sends Stop with 1 and the second sends Go with 0.
const Dict toggling = {{"mode", {1}}, {"text", {"Go"}}, {"texton", {"Stop"}}};

// Floats are cut toward zero, so -2.9 gives -2 and not -3. Limits act on the way in: with min 0
// and max 10, 12 goes out as 10 and -3 as 0, and "set 50" under max 10 keeps 10 without sending.
// The text button sends its text from outlet 1 before the bang or the state from outlet 0, so the
// order within a row's list matters. In toggle mode 0.5 turns it off, as a number cut to 0 does.
const MessageCase message_cases[] = {
    {"number sends and keeps what comes in", "number", {}, {"5", ""}, {"0: int 5", "0: int 5"}, Atoms{5}},
    {"number cuts a float", "number", {}, {"2.9", "-2.9"}, {"0: int 2", "0: int -2"}, Atoms{-2}},
    {"set keeps without sending", "number", {}, {"set 7", ""}, {"0: int 7"}, Atoms{7}},
    {"min and max hold what comes in", "number", {}, {"min 0", "max 10", "12", "-3"}, {"0: int 10", "0: int 0"},
     Atoms{0}},
    {"and set is held too", "number", {}, {"max 10", "set 50"}, {}, Atoms{10}},
    {"a bare max takes the limit away", "number", {}, {"max 10", "max", "12"}, {"0: int 12"}, Atoms{12}},
    {"a saved limit holds from the start", "number", {{"maximum", {5}}}, {"9"}, {"0: int 5"}, Atoms{5}},
    {"flonum keeps a float", "flonum", {}, {"2", "0.5"}, {"0: float 2.", "0: float 0.5"}, Atoms{0.5}},
    {"flonum's limits", "flonum", {{"minimum", {0.25}}}, {"0.1"}, {"0: float 0.25"}, Atoms{0.25}},
    {"toggle: a bang flips it", "toggle", {}, {"", ""}, {"0: int 1", "0: int 0"}, Atoms{0}},
    {"toggle sends the very number and keeps it", "toggle", {}, {"5"}, {"0: int 5"}, Atoms{5}},
    {"toggle: any number but 0 is on, so a bang turns it off", "toggle", {}, {"5", ""}, {"0: int 5", "0: int 0"},
     Atoms{0}},
    {"toggle cuts a float", "toggle", {}, {"2.7"}, {"0: int 2"}, Atoms{2}},
    {"toggle: set keeps silently", "toggle", {}, {"set 1", ""}, {"0: int 0"}, Atoms{0}},
    {"button bangs for whatever comes in", "button", {}, {"", "5", "1.5", "1 2", "foo bar"},
     {"0: bang", "0: bang", "0: bang", "0: bang", "0: bang"}, std::nullopt},
    {"textbutton in button mode sends its text then a bang", "textbutton", {}, {"", "3"},
     {"1: Button", "0: bang", "1: Button", "0: bang"}, Atoms{0}},
    {"its saved text", "textbutton", {{"text", {"Refresh"}}}, {""}, {"1: Refresh", "0: bang"}, Atoms{0}},
    {"in toggle mode a bang flips it and sends the text of the state", "textbutton", toggling, {"", ""},
     {"1: Stop", "0: int 1", "1: Go", "0: int 0"}, Atoms{0}},
    {"a number sets the state", "textbutton", toggling, {"7", "0.5"}, {"1: Stop", "0: int 1", "1: Go", "0: int 0"},
     Atoms{0}},
    {"without texton the on state shows the text", "textbutton", {{"mode", {1}}, {"text", {"Go"}}}, {""},
     {"1: Go", "0: int 1"}, Atoms{1}},
    {"set sets the state silently", "textbutton", toggling, {"set 1"}, {}, Atoms{1}},
};

TEST_F(UiControlsTest, MessagesAndWhatLeavesTheOutlets) {
    for (const MessageCase& c : message_cases) {
        SCOPED_TRACE(c.name);
        Box& box = make_ui(c.class_name, c.saved);
        for (const char* m : c.messages) {
            send_text(box, m);
        }
        EXPECT_EQ(in_order(), c.sent);
        // The button's row carries no value, and asking for one is skipped there; the value
        // interface test below covers what a button answers.
        if (c.value) {
            EXPECT_EQ(box.value(), *c.value);
        }
        // A message the box had no method for would show here, even if the outlets happened to
        // match. The text after << is evaluated only when the check fails, so front() is not
        // called on an empty console.
        EXPECT_TRUE(host().console().empty()) << host().console().front().text;
        patcher->delete_box(box);
    }
}

// The outlets a saved patch shows, and a message a class has no method for
// is refused by the host, naming it.
TEST_F(UiControlsTest, OutletsAsSavedAndMessagesWithoutAMethodRefused) {
    struct Case {
        const char* class_name;
        size_t outlets;
    };
    for (const Case c : {Case{"number", 2}, Case{"flonum", 2}, Case{"toggle", 1}, Case{"button", 1},
                         Case{"textbutton", 3}}) {
        SCOPED_TRACE(c.class_name);
        Box& box = make_ui(c.class_name, {});
        EXPECT_EQ(box.outlet_count(), c.outlets);
        box.send("nonsense", {1});
        // The button is left out because it takes any message as a bang, as the row with "foo bar"
        // above shows, so it has nothing to refuse. The name is wrapped in a string because
        // comparing two char pointers would compare addresses.
        if (std::string(c.class_name) != "button") {
            // This has to stop the test rather than just note a failure, since the next line reads
            // the first console entry.
            ASSERT_EQ(host().console().size(), 1u);
            EXPECT_NE(host().console().front().text.find("doesn't understand \"nonsense\""), std::string::npos)
                << host().console().front().text;
        }
        patcher->delete_box(box);
    }
}

// The value interface: setvalueof sets and sends, a word is refused, and a
// button has none.
TEST_F(UiControlsTest, TheValueInterfaceSetsAndSends) {
    struct Case {
        const char* class_name;
        Dict saved;
        Atoms given;
        t_max_err result;
        std::vector<std::string> sent;
        Atoms value;
    };
    // A value given from outside passes through the same limits as a message: 150 under a maximum
    // of 100 is accepted, sent as 100 and kept as 100. A refused value, be it a word or an empty
    // list, sends nothing and leaves the 0 the box began with.
    const Case cases[] = {
        {"number", {{"maximum", {100}}}, {150}, MAX_ERR_NONE, {"0: int 100"}, {100}},
        {"flonum", {}, {1.25}, MAX_ERR_NONE, {"0: float 1.25"}, {1.25}},
        {"toggle", {}, {1}, MAX_ERR_NONE, {"0: int 1"}, {1}},
        {"textbutton", toggling, {1}, MAX_ERR_NONE, {"1: Stop", "0: int 1"}, {1}},
        {"number", {}, {"word"}, MAX_ERR_GENERIC, {}, {0}},
        {"toggle", {}, {}, MAX_ERR_GENERIC, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.class_name);
        Box& box = make_ui(c.class_name, c.saved);
        EXPECT_EQ(set_value(box, c.given), c.result);
        EXPECT_EQ(in_order(), c.sent);
        EXPECT_EQ(box.value(), c.value);
        patcher->delete_box(box);
    }
    Box& button = make_ui("button", {});
    EXPECT_FALSE(button.has_method("getvalueof"));
    // Any error code will do here; the check is only that the call does not report success, and
    // the next line that nothing was sent.
    EXPECT_NE(set_value(button, {1}), MAX_ERR_NONE);
    EXPECT_TRUE(in_order().empty());
}

// As the host saves a plain box: the value is not saved, the limits and a
// text button's texts and mode are.
TEST_F(UiControlsTest, TheValueIsNotSavedTheAttributesAre) {
    const auto keys = [](const Dict& d) {
        std::vector<std::string> out;
        for (const auto& [key, values] : d) {
            out.push_back(key);
        }
        return out;
    };
    const auto has = [&](const Dict& d, const char* key) {
        // keys() builds a new vector on each call, so the result is held in k. Taking begin and
        // end from two separate calls would mix iterators of different vectors.
        const auto k = keys(d);
        return std::find(k.begin(), k.end(), key) != k.end();
    };
    Box& number = make_ui("number", {});
    // The box is given a value other than its starting 0, so the check after it is made on a box
    // that has something to lose. It also stays below the maximum of 50 set next.
    number.send("int", {42});
    EXPECT_FALSE(has(number.save(), "value"));
    number.send("max", {50});
    const Dict saved = number.save();
    // The loop below compares the maximum only if it meets the key, so its presence is settled
    // first.
    ASSERT_TRUE(has(saved, "maximum"));
    for (const auto& [key, values] : saved) {
        if (key == "maximum") {
            EXPECT_EQ(values, Atoms{50});
        }
        // A limit never set has no number to stand for it: if the key is written at all, it must
        // come with an empty list and not with 0, which would be a real limit.
        if (key == "minimum") {
            EXPECT_TRUE(values.empty());
        }
    }
    Box& toggle = make_ui("toggle", {});
    toggle.send("int", {1});
    EXPECT_FALSE(has(toggle.save(), "value"));
    Box& button = make_ui("textbutton", toggling);
    // The bang turns the button on, so a state that slipped into the saved box would be caught by
    // name in the loop while the box is in its on state.
    button.send("bang");
    for (const auto& [key, values] : button.save()) {
        if (key == "texton") {
            EXPECT_EQ(values, Atoms{"Stop"});
        }
        if (key == "mode") {
            EXPECT_EQ(values, Atoms{1});
        }
        EXPECT_NE(key, "value");
        EXPECT_NE(key, "state");
    }
}

struct Step {
    enum Kind { press, drag, release } kind;
    double x, y;
};

struct PointerCase {
    const char* name;
    const char* class_name;
    Dict saved;
    std::vector<Step> steps;  // in the view; the box stands at 20, 20 (60 by 30)
    std::vector<std::string> sent;
    std::optional<Atoms> value;
};

// A number moves by 1 for each pixel, upward raising it: pressed at y 35, dragged to 25 it is 10,
// and at 40 it is 5 below the press, so -5. At 35.2 the move is too small to change a whole number
// and nothing is sent. Under maximum 3, the drags to 25 and 15 both end at 3 and only the first
// sends. For flonum the x of the press picks the step: 3 pixels up give 3 at x 25 and 0.03 at x
// 70.
const PointerCase pointer_cases[] = {
    {"number: a press sends nothing, up raises it, down lowers it, the release bangs",
     "number",
     {},
     {{Step::press, 50, 35}, {Step::drag, 50, 25}, {Step::drag, 50, 40}, {Step::release, 50, 40}},
     {"0: int 10", "0: int -5", "1: bang"},
     Atoms{-5}},
    {"number: a drag that changes nothing sends nothing",
     "number",
     {},
     {{Step::press, 50, 35}, {Step::drag, 70, 35.2}, {Step::release, 70, 35.2}},
     {"1: bang"},
     Atoms{0}},
    {"number: the drag is held by the maximum",
     "number",
     {{"maximum", {3}}},
     {{Step::press, 50, 35}, {Step::drag, 50, 25}, {Step::drag, 50, 15}},
     {"0: int 3"},
     Atoms{3}},
    {"number: cantchange leaves the value alone",
     "number",
     {{"cantchange", {1}}},
     {{Step::press, 50, 35}, {Step::drag, 50, 25}, {Step::release, 50, 25}},
     {"1: bang"},
     Atoms{0}},
    {"flonum: left of the point it steps by 1",
     "flonum",
     {},
     {{Step::press, 25, 35}, {Step::drag, 25, 32}},
     {"0: float 3."},
     Atoms{3.0}},
    {"flonum: right of the point by 0.01",
     "flonum",
     {},
     {{Step::press, 70, 35}, {Step::drag, 70, 32}},
     {"0: float 0.03"},
     Atoms{0.03}},
    {"toggle flips on each press and nothing else sends",
     "toggle",
     {},
     {{Step::press, 30, 30}, {Step::drag, 40, 40}, {Step::release, 40, 40}, {Step::press, 30, 30}},
     {"0: int 1", "0: int 0"},
     Atoms{0}},
    {"button bangs on the press",
     "button",
     {},
     {{Step::press, 30, 30}, {Step::drag, 40, 40}, {Step::release, 40, 40}},
     {"0: bang"},
     std::nullopt},
    {"textbutton in button mode: a bang on the press and on the release",
     "textbutton",
     {},
     {{Step::press, 30, 30}, {Step::release, 30, 30}},
     {"2: int 1", "1: Button", "0: bang", "2: int 0", "0: bang"},
     Atoms{0}},
    {"textbutton in toggle mode flips when let go over it",
     "textbutton",
     toggling,
     {{Step::press, 30, 30}, {Step::release, 35, 35}},
     {"2: int 1", "2: int 0", "1: Stop", "0: int 1"},
     Atoms{1}},
    {"and not when let go elsewhere",
     "textbutton",
     toggling,
     {{Step::press, 30, 30}, {Step::drag, 200, 200}, {Step::release, 200, 200}},
     {"2: int 1", "2: int 0"},
     Atoms{0}},
};

TEST_F(UiControlsTest, APersonsPointer) {
    for (const PointerCase& c : pointer_cases) {
        SCOPED_TRACE(c.name);
        Box& box = make_ui(c.class_name, c.saved);
        for (const Step& s : c.steps) {
            const headless::Point p{s.x, s.y};
            switch (s.kind) {
            case Step::press: view().press(p); break;
            case Step::drag: view().drag(p); break;
            case Step::release: view().release(p); break;
            }
        }
        EXPECT_EQ(in_order(), c.sent);
        if (c.value) {
            EXPECT_EQ(box.value(), *c.value);
        }
        // Some rows end without a release, so the box is deleted while the pointer is still down
        // on it. The next row puts its box at the same place, and a box left behind would lie
        // under the same press.
        patcher->delete_box(box);
    }
}

// Typing into a number box that holds the focus (a press gives it):
// Return, or the focus going elsewhere, sets and sends what was typed.
struct TypingCase {
    const char* name;
    const char* class_name;
    Dict saved;
    const char* typed;  // each character a key; '\r' Return, '\b' Backspace, '\x1b' Escape, '>' focus elsewhere
    std::vector<std::string> sent;
    Atoms value;
};

// Characters that do not fit are skipped rather than ending the entry: "1-2.5a" loses the late
// minus, the point and the letter and becomes 125. Limits act when the entry is set, so 50 under a
// maximum of 10 gives 10. When adding a row, keep a hex digit from directly following \x1b in the
// string, since the compiler would read it as part of the escape.
const TypingCase typing_cases[] = {
    {"digits and Return", "number", {}, "42\r", {"0: int 42"}, {42}},
    {"a minus first", "number", {}, "-7\r", {"0: int -7"}, {-7}},
    {"a minus later, a point in a whole number, letters: not taken", "number", {}, "1-2.5a\r", {"0: int 125"}, {125}},
    {"Backspace takes back the last", "number", {}, "123\b\r", {"0: int 12"}, {12}},
    {"Escape drops what was typed", "number", {}, "99\x1b\r", {}, {0}},
    {"held by the limits", "number", {{"maximum", {10}}}, "50\r", {"0: int 10"}, {10}},
    {"the focus going elsewhere sets it", "number", {}, "8>", {"0: int 8"}, {8}},
    {"flonum takes one point", "flonum", {}, "1.2.5\r", {"0: float 1.25"}, {1.25}},
    {"cantchange takes nothing", "number", {{"cantchange", {1}}}, "5\r", {}, {0}},
};

TEST_F(UiControlsTest, TypingIntoANumberBox) {
    for (const TypingCase& c : typing_cases) {
        SCOPED_TRACE(c.name);
        Box& box = make_ui(c.class_name, c.saved);
        // Stands where the '>' key presses: 250, 210 is the middle of this slider. It is not wired
        // to a recorder, so whatever it sends does not enter the comparison.
        Box& other = add_box_at("slider", {200, 200, 100, 20});
        view().press({30, 30});
        view().release({30, 30});
        // The release on a number box sends a bang from outlet 1, as the pointer rows show.
        // Clearing after the click keeps that bang out of what the typing is expected to send.
        host().clear_logs();
        for (const char* k = c.typed; *k != '\0'; ++k) {
            switch (*k) {
            case '\r': view().key(JKEY_RETURN, 0, 13); break;
            case '\b': view().key(JKEY_BACKSPACE, 0, 8); break;
            case '\x1b': view().key(JKEY_ESC, 0, 27); break;
            case '>':
                view().press({250, 210});
                view().release({250, 210});
                break;
            // The character serves both as the key code and as the text it types; the named keys
            // above need a code of their own beside the character.
            default: view().key(*k, 0, *k); break;
            }
        }
        EXPECT_EQ(in_order(), c.sent);
        EXPECT_EQ(box.value(), c.value);
        patcher->delete_box(other);
        patcher->delete_box(box);
    }
}

}  // namespace
