// live.toggle and live.text: messages, outlets and presses.
#include "stock/live_fixture.h"

using headless::Atoms;
using headless::Dict;

namespace {

using Outs = std::vector<std::vector<std::string>>;

struct MessageCase {
    const char* name;
    const char* class_name;
    Dict valueof;
    Dict saved;
    std::vector<const char*> messages;
    // One list per outlet, compared whole: live.toggle has a single outlet, live.text a second one
    // for its label.
    Outs arrived;
};

// Starts the control on, so that a 0 is a real change and init has a value other than 0 to go back
// to.
const Dict on_at_load{{"parameter_initial", {1.0}}, {"parameter_initial_enable", {1}}};
// Mode 0 makes live.text a button. Rows that leave mode out get the toggle behaviour, where a bang
// flips the value.
const Dict button_mode{{"mode", {0}}};
// The key text holds the label for off and texton the one for on.
const Dict labels{{"text", {"Stop"}}, {"texton", {"Play"}}};

// In toggle mode the label leaves just when the text turns on, so two bangs send 1 and 0 but a
// single B. A button answers a bang and a number alike, with its label and a bang, and set 1 does
// not move its value from 0.
const MessageCase message_cases[] = {
    {"toggle: a bang flips it", "live.toggle", {}, {}, {"", ""}, {{"int 1", "int 0"}}},
    {"toggle: a number not 0 is on", "live.toggle", {}, {}, {"5", "0", "-2.5"}, {{"int 1", "int 0", "int 1"}}},
    {"toggle: set keeps without sending", "live.toggle", {}, {}, {"set 1", "outputvalue"}, {{"int 1"}}},
    {"toggle: init goes back to the initial value", "live.toggle", on_at_load, {}, {"0", "init"},
     {{"int 0", "int 1"}}},
    {"toggle: assign sends as a number does", "live.toggle", {}, {}, {"assign 1"}, {{"int 1"}}},
    {"text: on sends its on label, then 1", "live.text", {}, labels, {"1"}, {{"int 1"}, {"Play"}}},
    {"text: off sends 0 alone", "live.text", on_at_load, labels, {"0"}, {{"int 0"}, {}}},
    {"text: a bang flips it", "live.text", {}, {}, {"", ""}, {{"int 1", "int 0"}, {"B"}}},
    {"text: button mode sends its label and a bang", "live.text", {}, {{"mode", {0}}, {"text", {"Go"}}}, {"", "1"},
     {{"bang", "bang"}, {"Go", "Go"}}},
    {"text: a button's value stays 0", "live.text", {}, button_mode, {"set 1", "outputvalue"}, {{"bang"}, {"A"}}},
};

class LiveToggleTextTest : public LiveTest {};

TEST_F(LiveToggleTextTest, MessagesAndOutlets) {
    for (const MessageCase& c : message_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make_live(c.class_name, c.valueof, c.saved);
        play(box, c.messages);
        EXPECT_EQ(arrived(), c.arrived);
        patcher->delete_box(box);
    }
}

// Whatever hangs on outlet 1 has the label before outlet 0 sends the value. This needs the joint
// order, which lists split by outlet would hide.
TEST_F(LiveToggleTextTest, TheLabelLeavesBeforeTheValue) {
    headless::Box& box = make_live("live.text", {}, labels);
    box.send("bang");
    EXPECT_EQ(in_order(), (std::vector<std::string>{"1: Play", "0: int 1"}));
}

struct PressCase {
    const char* name;
    const char* class_name;
    Dict saved;
    std::vector<Touch> steps;
    // An outlet that stays silent is written as an empty list, so {{}} is one outlet with nothing
    // sent.
    Outs arrived;
    Atoms value;  // at the end, through the value interface
};

const PressCase press_cases[] = {
    {"toggle: each press flips it", "live.toggle", {}, {{Touch::press, {50, 50}}, {Touch::release, {50, 50}},
     {Touch::press, {50, 50}}, {Touch::release, {50, 50}}, {Touch::press, {50, 50}}}, {{"int 1", "int 0", "int 1"}},
     {1}},
    {"toggle: the release and a drag change nothing", "live.toggle", {},
     {{Touch::press, {50, 50}}, {Touch::drag, {90, 90}}, {Touch::release, {50, 50}}}, {{"int 1"}}, {1}},
    {"toggle: a right-button press leaves it", "live.toggle", {}, {{Touch::press, {50, 50}, eRightButton}}, {{}}, {0}},
    {"toggle: inactive, it ignores a press", "live.toggle", {{"active", {0}}}, {{Touch::press, {50, 50}}}, {{}}, {0}},
    {"text: a press flips it in toggle mode", "live.text", {}, {{Touch::press, {50, 50}}}, {{"int 1"}, {"B"}}, {1}},
    {"text: a press in button mode sends once", "live.text", button_mode,
     {{Touch::press, {50, 50}}, {Touch::release, {50, 50}}}, {{"bang"}, {"A"}}, {0}},
};

TEST_F(LiveToggleTextTest, APressFlipsOrSends) {
    for (const PressCase& c : press_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make_live(c.class_name, {}, c.saved);
        touch(view(), c.steps);
        // Letting go comes before the checks here, so a row that ends in a press also shows that
        // the release adds no message and no second flip.
        if (c.steps.back().kind != Touch::release) {
            view().release(c.steps.back().at);
        }
        Outs arrived_now = arrived();
        // Fits the result to the outlets the row lists: further ones are cut off and missing ones
        // become empty lists.
        arrived_now.resize(c.arrived.size());
        EXPECT_EQ(arrived_now, c.arrived);
        // The value is read apart from the messages because the two can differ: a pressed button
        // sends a bang and its label while its value stays 0.
        EXPECT_EQ(value_of(box), c.value);
        patcher->delete_box(box);
        host().clear_logs();
    }
}

}  // namespace
