// live.dial: its messages and outlets, and its vertical drag and wheel.
#include "stock/live_fixture.h"

using headless::Atom;
using headless::Atoms;
using headless::Dict;

namespace {

using Outs = std::vector<std::vector<std::string>>;

// Tests live.dial through its messages, its value interface and the pointer. Table rows build a
// dial with make_live, play messages or touches, and compare what left its outlets before the dial
// is deleted. Outlet 0 carries the value and outlet 1 its place in the range from 0 to 1. This
// dictionary sets the top of the range to 100, so that a place is the value divided by 100.
const Dict to_100{{"parameter_mmax", {100.0}}};

struct MessageCase {
    const char* name;
    Dict valueof;
    std::vector<const char*> messages;
    Outs arrived;
};

// Values are held to the range before they are sent, so 150 leaves as 100 with place 1. An int
// parameter rounds first and the place follows the rounded value: 2.6 becomes 3 and 0.03, not
// 0.026. Rows using set end with a message that sends, which shows what was kept.
const MessageCase message_cases[] = {
    {"a number is stored and sent with its place in the range", to_100, {"25"}, {{"float 25."}, {"float 0.25"}}},
    {"a number past the range is held in it", to_100, {"150", "-3"},
     {{"float 100.", "float 0."}, {"float 1.", "float 0."}}},
    {"an int parameter sends whole numbers", {{"parameter_type", {1}}, {"parameter_mmax", {100}}}, {"2.6"},
     {{"int 3"}, {"float 0.03"}}},
    {"set keeps without sending; bang sends", to_100, {"set 10", ""}, {{"float 10."}, {"float 0.1"}}},
    {"assign sends as a number does", to_100, {"assign 50"}, {{"float 50."}, {"float 0.5"}}},
    {"init goes back to the initial value",
     {{"parameter_mmax", {100.0}}, {"parameter_initial", {20.0}}, {"parameter_initial_enable", {1}}},
     {"30", "init"},
     {{"float 30.", "float 20."}, {"float 0.3", "float 0.2"}}},
    {"outputvalue sends the value", to_100, {"set 40", "outputvalue"}, {{"float 40."}, {"float 0.4"}}},
    {"set without a number changes nothing", to_100, {"set 40", "set", "set foo", ""}, {{"float 40."}, {"float 0.4"}}},
    {"a message it has no method for is dropped", to_100, {"foo 1"}, {{}, {}}},
};

class LiveDialTest : public LiveTest {};

TEST_F(LiveDialTest, MessagesAndOutlets) {
    for (const MessageCase& c : message_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& dial = make_live("live.dial", c.valueof);
        play(dial, c.messages);
        EXPECT_EQ(arrived(), c.arrived);
        patcher->delete_box(dial);
    }
}

TEST_F(LiveDialTest, ThePlaceInTheRangeLeavesBeforeTheValue) {
    headless::Box& dial = make_live("live.dial", to_100);
    dial.send("int", {75});
    // Right to left, so whatever the value sets off downstream can already have the new place.
    EXPECT_EQ(in_order(), (std::vector<std::string>{"1: float 0.75", "0: float 75."}));
}

TEST_F(LiveDialTest, TheValueInterfaceSetsAndSends) {
    headless::Box& dial = make_live("live.dial", to_100);
    EXPECT_EQ(set_value(dial, {12.5}), MAX_ERR_NONE);
    EXPECT_EQ(value_of(dial), Atoms{12.5});
    EXPECT_EQ(arrived()[0], std::vector<std::string>{"float 12.5"});
    // A refused call must return an error and also leave the value alone; the last check of this
    // test covers both refusals.
    EXPECT_NE(set_value(dial, {}), MAX_ERR_NONE) << "no value, no change";
    EXPECT_NE(set_value(dial, {"word"}), MAX_ERR_NONE);
    EXPECT_EQ(value_of(dial), Atoms{12.5});
}

struct PointerCase {
    const char* name;
    // Parameter settings go here; attributes of the box itself, such as active, go in the next
    // field.
    Dict valueof;
    Dict saved;
    bool movements;  // the box in the host's drag-delta mode
    // Must not be empty, as the test looks at the last step. Vertical positions grow downward, so
    // a smaller second coordinate raises the value.
    std::vector<Touch> steps;
    // Sent only when the value changes. In the int row the drags add up to 0.3 and then 0.6, which
    // rounds to 1, so a single 1 leaves. With a top of 254 each unit is worth 254/127 = 2, so a
    // drag of 10 gives 20. Overshoot is not stored: after a pull far past the top, 10 units down
    // give 117.
    std::vector<Atom> sent;  // out of outlet 0
};

// The box is 40, 40, 60, 60; the range 0 to 127 is 127 units of a drag.
const PointerCase pointer_cases[] = {
    {"a drag up raises the value a step a unit, down lowers it", {}, {}, false,
     {{Touch::press, {70, 70}}, {Touch::drag, {70, 60}}, {Touch::drag, {70, 65}}}, {10.0, 5.0}},
    {"the press and the release alone send nothing", {}, {}, false,
     {{Touch::press, {70, 70}}, {Touch::release, {70, 70}}}, {}},
    {"sideways drags change nothing", {}, {}, false, {{Touch::press, {70, 70}}, {Touch::drag, {200, 70}}}, {}},
    {"the command key moves a tenth as far", {}, {}, false,
     {{Touch::press, {70, 70}}, {Touch::drag, {70, 60}, eCommandKey}}, {1.0}},
    {"the control key too", {}, {}, false, {{Touch::press, {70, 70}}, {Touch::drag, {70, 50}, eControlKey}}, {2.0}},
    {"held at the top, and back down from there at once", {}, {}, false,
     {{Touch::press, {70, 70}}, {Touch::drag, {70, -500}}, {Touch::drag, {70, -490}}}, {127.0, 117.0}},
    {"the range sets how far a unit goes", {{"parameter_mmax", {254.0}}}, {}, false,
     {{Touch::press, {70, 70}}, {Touch::drag, {70, 60}}}, {20.0}},
    {"an int parameter moves by whole steps, parts adding up", {{"parameter_type", {1}}}, {}, false,
     {{Touch::press, {70, 70}}, {Touch::drag, {70, 69.7}}, {Touch::drag, {70, 69.4}}}, {1}},
    {"movements in drag-delta mode move it as far", {}, {}, true,
     {{Touch::press, {70, 70}}, {Touch::drag, {70, 60}}, {Touch::drag, {70, 64}}}, {10.0, 6.0}},
    {"a right-button press goes to the context menu, not the value", {}, {}, false,
     {{Touch::press, {70, 70}, eRightButton}, {Touch::drag, {70, 60}}}, {}},
    {"an inactive dial ignores the pointer", {}, {{"active", {0}}}, false,
     {{Touch::press, {70, 70}}, {Touch::drag, {70, 60}}, {Touch::wheel, {70, 70}, 0, 3}}, {}},
    {"the wheel moves it a step a unit", {}, {}, false, {{Touch::wheel, {70, 70}, 0, 3}, {Touch::wheel, {70, 70}, 0, -1}},
     {3.0, 2.0}},
    {"the wheel with the command key a tenth", {}, {}, false, {{Touch::wheel, {70, 70}, eCommandKey, 10}}, {1.0}},
};

TEST_F(LiveDialTest, AVerticalDragAndTheWheelTurnIt) {
    for (const PointerCase& c : pointer_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& dial = make_live("live.dial", c.valueof, c.saved);
        if (c.movements) {
            // Switched on before any step is played. The values expected are those that plain
            // positions would give: up 10, then down 4, leaves 10 and 6.
            jbox_set_mousedragdelta(dial.object(), 1);
        }
        touch(view(), c.steps);
        // A row that ends in a drag still holds the button, so it is let go before the next row
        // presses. This comes before the check, so a value sent by the release would be noticed.
        if (c.steps.back().kind == Touch::drag) {
            view().release(c.steps.back().at);
        }
        EXPECT_EQ(sent_by(dial, 0), c.sent);
        patcher->delete_box(dial);
        // Keeps this row's records out of the next row's comparison.
        host().clear_logs();
    }
}

}  // namespace
