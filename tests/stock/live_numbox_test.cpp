// live.numbox: its messages and outlets, its drag, and the double click
// that goes back to the initial value.
#include "stock/live_fixture.h"

using headless::Atom;
using headless::Atoms;
using headless::Dict;

namespace {

using Outs = std::vector<std::vector<std::string>>;

// The place sent by outlet 1 is the value over this range of 0 to 100, so 60 gives 0.6 and 5 gives
// 0.05.
const Dict to_100{{"parameter_mmax", {100.0}}};
const Dict with_initial{{"parameter_mmax", {100.0}}, {"parameter_initial", {20.0}}, {"parameter_initial_enable", {1}}};

// One row makes one box and plays its messages in order. The lists in arrived go by outlet: first
// the values, then their places in the range.
struct MessageCase {
    const char* name;
    Dict valueof;
    std::vector<const char*> messages;
    Outs arrived;
};

// The place goes out worked from the value as kept, not as the message gave it. On an int range of
// 0 to 10, rawfloat 0.26 means 2.6, is kept as 3 and is sent as 0.3.
const MessageCase message_cases[] = {
    {"a number is stored and sent with its place in the range", to_100, {"60"}, {{"float 60."}, {"float 0.6"}}},
    {"rawfloat sets from a place in the range", to_100, {"rawfloat 0.25"}, {{"float 25."}, {"float 0.25"}}},
    {"rawfloat past 1 is the top", to_100, {"rawfloat 3"}, {{"float 100."}, {"float 1."}}},
    {"rawfloat on an int parameter rounds", {{"parameter_type", {1}}, {"parameter_mmax", {10}}}, {"rawfloat 0.26"},
     {{"int 3"}, {"float 0.3"}}},
    {"set keeps; outputvalue sends", to_100, {"set 5", "outputvalue"}, {{"float 5."}, {"float 0.05"}}},
    {"init goes back to the initial value", with_initial, {"70", "init"},
     {{"float 70.", "float 20."}, {"float 0.7", "float 0.2"}}},
    {"bang sends the initial value it loaded with", with_initial, {""}, {{"float 20."}, {"float 0.2"}}},
};

class LiveNumboxTest : public LiveTest {};

TEST_F(LiveNumboxTest, MessagesAndOutlets) {
    for (const MessageCase& c : message_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make_live("live.numbox", c.valueof);
        play(box, c.messages);
        EXPECT_EQ(arrived(), c.arrived);
        patcher->delete_box(box);
    }
}

struct PointerCase {
    const char* name;
    Dict valueof;
    std::vector<Touch> steps;
    bool double_click;  // then a double click at the last step's point
    // What outlet 0 sends, in order. A unit of drag is worth the range over 127: on 0 to 127, 20
    // units up add 20, and on 0 to 100, 10 units up from 20 add 10 * 100 / 127, giving 27.874. The
    // command key makes the step a tenth of that.
    std::vector<Atom> sent;
};

// The box is 40, 40, 60, 20: its triangle the square 40 to 60 at the left.
const PointerCase pointer_cases[] = {
    {"a drag up raises it a step a unit", {}, {{Touch::press, {80, 50}}, {Touch::drag, {80, 30}}}, false, {20.0}},
    {"finer with the command key", {}, {{Touch::press, {80, 50}}, {Touch::drag, {80, 30}, eCommandKey}}, false,
     {2.0}},
    {"the wheel moves it", {}, {{Touch::wheel, {80, 50}, 0, 4}}, false, {4.0}},
    {"a double click on the triangle goes back to the initial value", with_initial,
     {{Touch::press, {50, 50}}, {Touch::drag, {50, 40}}, {Touch::release, {50, 40}}}, true,
     {Atom(27.8740157480315), 20.0}},
    {"a double click beside the triangle does not", with_initial,
     {{Touch::press, {80, 50}}, {Touch::drag, {80, 40}}, {Touch::release, {80, 40}}}, true,
     {Atom(27.8740157480315)}},
    {"nor without an initial value enabled", to_100, {{Touch::press, {50, 50}}, {Touch::release, {50, 50}}}, true,
     {}},
};

TEST_F(LiveNumboxTest, ADragTheWheelAndADoubleClick) {
    for (const PointerCase& c : pointer_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make_live("live.numbox", c.valueof, {}, {40, 40, 60, 20});
        touch(view(), c.steps);
        // A row that ends in a drag would leave the button held, so it is let go here.
        if (c.steps.back().kind == Touch::drag) {
            view().release(c.steps.back().at);
        }
        if (c.double_click) {
            view().doubleclick(c.steps.back().at);
        }
        const std::vector<Atom> sent = sent_by(box, 0);
        // The loop below indexes both lists by the same number, so a difference in length has to
        // stop the test first.
        ASSERT_EQ(sent.size(), c.sent.size());
        // Steps of 100 / 127 have no exact decimal form, hence the tolerance.
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_NEAR(sent[i].f, c.sent[i].f, 1e-9) << i;
        }
        patcher->delete_box(box);
        host().clear_logs();
    }
}

}  // namespace
