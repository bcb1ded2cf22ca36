/*
 * Checks how the pointer, the wheel, the arrow keys, messages and the value interface change a
 * slider's integer from 0 to 127, and when the slider sends it. The tests act on the view or on
 * the box, read the output through outputs() and compare it with the value the box reports. A
 * press and an int send even an unchanged value, while drags, wheel turns and arrow keys send only
 * a change. Loops that make a slider per case delete it and clear the log afterwards, because the
 * sliders lie at the same places and share one host log.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "stock/stock_fixture.h"

using headless::Atom;
using headless::Atoms;
using headless::Box;
using headless::Point;
using headless::Rect;

namespace {

// Lengths of 127 make one unit of the view one step of the value.
constexpr Rect vertical{50, 40, 20, 127};     // bottom at y 167, just outside
constexpr Rect horizontal{30, 200, 127, 20};  // left at x 30
constexpr Rect tall{10, 10, 30, 254};         // two units of the view per step

class SliderTest : public StockTest {
protected:
    Box& add_slider(Rect r, headless::Dict saved = {}) { return add_box_at("slider", r, saved); }

    // Reads the log without clearing it, so the result covers everything since the last
    // clear_logs. The check of the kind makes a float output fail even when its number is right.
    std::vector<long> outputs(const Box& slider) {
        std::vector<long> values;
        for (const Atom& a : sent_by(slider)) {
            EXPECT_EQ(a.kind, Atom::Kind::Long);
            values.push_back(long(a.l));
        }
        return values;
    }
};

struct Step {
    enum Kind { press, drag, release } kind;
    Point at;
};

struct PointerCase {
    const char* name;
    Rect rect;
    std::vector<Step> steps;
    std::vector<long> sent;
};

// In the vertical box the value is 167 - y, rounded: y 103 gives 64, and y 103.6 gives 63.4 and so
// 63. The tall box halves the distance: (264 - 200.5) / 2 is 31.75, which gives 32. In the square
// box x 100 gives 100, where a vertical reading of y 10 would give 117. Dragging from y 40 on to y
// 0 sends nothing more, since both give 127.
const PointerCase pointer_cases[] = {
    {"vertical: a press sets the value from the bottom up", vertical, {{Step::press, {60, 103}}}, {64}},
    {"vertical: rounds to the nearest step", vertical, {{Step::press, {60, 103.6}}}, {63}},
    {"vertical: a drag follows up to the top and clips past it", vertical,
     {{Step::press, {60, 166.6}}, {Step::drag, {60, 140}}, {Step::drag, {60, 40}}, {Step::drag, {60, 0}}},
     {0, 27, 127}},
    {"vertical: below the box clips to 0", vertical, {{Step::press, {60, 100}}, {Step::drag, {60, 500}}}, {67, 0}},
    {"vertical: sideways drags change nothing", vertical,
     {{Step::press, {60, 103}}, {Step::drag, {300, 103}}, {Step::drag, {-40, 103}}}, {64}},
    {"horizontal: left is 0, right is 127", horizontal,
     {{Step::press, {130, 210}}, {Step::drag, {0, 210}}, {Step::drag, {157, 210}}}, {100, 0, 127}},
    {"a square box is horizontal", {0, 0, 127, 127}, {{Step::press, {100, 10}}}, {100}},
    {"the position is scaled to the box's length", tall, {{Step::press, {20, 200.5}}}, {32}},
    {"a press at the current value still sends it", vertical,
     {{Step::press, {60, 103}}, {Step::release, {60, 103}}, {Step::press, {60, 103}}}, {64, 64}},
    {"a drag that keeps the value sends nothing", vertical,
     {{Step::press, {60, 103}}, {Step::drag, {60, 103.2}}, {Step::drag, {60, 102}}}, {64, 65}},
    {"the release changes nothing", vertical, {{Step::press, {60, 103}}, {Step::release, {60, 50}}}, {64}},
};

TEST_F(SliderTest, FollowsAPressAndADragAlongItsLongAxis) {
    for (const PointerCase& c : pointer_cases) {
        SCOPED_TRACE(c.name);
        Box& slider = add_slider(c.rect);
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case Step::press: view().press(s.at); break;
            case Step::drag: view().drag(s.at); break;
            case Step::release: view().release(s.at); break;
            }
        }
        EXPECT_EQ(outputs(slider), c.sent);
        // The next line takes the last entry, so every row must expect at least one output.
        ASSERT_FALSE(c.sent.empty());
        EXPECT_EQ(slider.value(), Atoms{c.sent.back()});
        // Finishes a gesture that ends with the button down, so that the next case does not start
        // with a press held on a deleted box.
        if (c.steps.back().kind != Step::release) {
            view().release(c.steps.back().at);
        }
        patcher->delete_box(slider);
        host().clear_logs();
    }
}

TEST_F(SliderTest, ReportsTheEventsItGets) {
    Box& slider = add_slider(vertical);
    view().press({60, 103}, headless::mods::shift);
    view().drag({61, 90});
    view().release({61, 90});
    // The 2 is the shift given with the press; the drag and the release are made without modifiers
    // and report 0.
    EXPECT_EQ(args_of(slider, "mousedown"), std::vector<Atoms>{with_view({60.0, 103.0, 2})});
    EXPECT_EQ(args_of(slider, "mousedrag"), std::vector<Atoms>{with_view({61.0, 90.0, 0})});
    EXPECT_EQ(args_of(slider, "mouseup"), std::vector<Atoms>{with_view({61.0, 90.0, 0})});
}

// In drag-delta mode the host hands on movements, which move the value by
// the part of the box's length they cover.
TEST_F(SliderTest, MovementsChangeTheValueAlongTheAxis) {
    struct Case {
        const char* name;
        Rect rect;
        Point press;
        std::vector<Point> drags;  // pointer positions; the host sends the movements
        std::vector<long> sent;
    };
    // The press still sets the value by position, and movements are added from there: 64 and 10
    // units up give 74. What goes past an end is dropped, so y -500 stops at 127 and 100 units
    // back down give 27; had the excess been kept, the value would still be 127. In the tall box,
    // 20 units are 10 steps.
    const Case cases[] = {
        {"up increases, down decreases", vertical, {60, 103}, {{60, 93}, {60, 94}}, {64, 74, 73}},
        {"parts of a step add up", vertical, {60, 103}, {{60, 102.5}, {60, 102}}, {64, 65}},
        {"clips at the top and comes back from there", vertical, {60, 103}, {{60, -500}, {60, -400}},
         {64, 127, 27}},
        {"right increases; vertical movements do nothing", horizontal, {50, 210}, {{80, 210}, {80, 300}},
         {20, 50}},
        {"scaled to the box's length", tall, {20, 263.5}, {{20, 243.5}}, {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box& slider = add_slider(c.rect);
        // In this mode a drag must arrive as mousedragdelta and not as mousedrag too, which the
        // checks after the gesture confirm.
        jbox_set_mousedragdelta(slider.object(), 1);
        view().press(c.press);
        for (const Point& p : c.drags) {
            view().drag(p);
        }
        view().release(c.drags.back());
        EXPECT_EQ(outputs(slider), c.sent);
        EXPECT_FALSE(args_of(slider, "mousedragdelta").empty());
        EXPECT_TRUE(args_of(slider, "mousedrag").empty());
        patcher->delete_box(slider);
        host().clear_logs();
    }
}

TEST_F(SliderTest, TheWheelStepsByTheVerticalIncrement) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> turns;  // dx, dy
        std::vector<long> sent;
    };
    // Every row starts at 10. Parts of a step are carried along unsent: two halves give 11, while
    // 0.5, -0.5 and 0.5 end half a step up and send nothing. Clipping drops the excess, so one
    // step down after 500 up gives 126. A NaN must stay out of the carried part, since any sum
    // with it is NaN and later turns would be lost.
    const Case cases[] = {
        {"one step per unit up", {{0, 1}}, {11}},
        {"down keeps the sign", {{0, -3}}, {7}},
        {"parts of a step add up", {{0, 0.5}, {0, 0.5}}, {11}},
        {"back and forth within a step sends nothing", {{0, 0.5}, {0, -0.5}, {0, 0.5}}, {}},
        {"clips at the top", {{0, 500}, {0, -1}}, {127, 126}},
        {"clips at the bottom", {{0, -500}}, {0}},
        {"sideways turns change nothing", {{5, 0}}, {}},
        {"a NaN changes nothing and spoils nothing", {{0, nan}, {0, 1}}, {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box& slider = add_slider(vertical);
        // set is silent, so the outputs hold only what the wheel caused.
        slider.send("set", {10});
        for (const auto& [dx, dy] : c.turns) {
            view().wheel({60, 100}, dx, dy);
        }
        EXPECT_EQ(outputs(slider), c.sent);
        // Each turn is reported, including those that change nothing.
        EXPECT_EQ(args_of(slider, "mousewheel").size(), c.turns.size());
        patcher->delete_box(slider);
        host().clear_logs();
    }
}

TEST_F(SliderTest, ArrowKeysStepByOne) {
    struct Case {
        const char* name;
        long start;
        int32_t keycode;
        long used;  // what the key method returns
        std::vector<long> sent;
    };
    // An arrow at the end of the range still counts as used although nothing is sent. A key the
    // slider does not handle returns 0 and leaves the value alone.
    const Case cases[] = {
        {"up", 10, JKEY_UPARROW, 1, {11}},        {"right", 10, JKEY_RIGHTARROW, 1, {11}},
        {"down", 10, JKEY_DOWNARROW, 1, {9}},     {"left", 10, JKEY_LEFTARROW, 1, {9}},
        {"up at the top", 127, JKEY_UPARROW, 1, {}}, {"down at the bottom", 0, JKEY_DOWNARROW, 1, {}},
        {"another key is not used", 10, 65, 0, {}}, {"return is not used", 10, JKEY_RETURN, 0, {}},
    };
    Box& slider = add_slider(vertical);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One slider serves all rows, so each sets its own start value first and then clears the
        // log.
        slider.send("set", {c.start});
        host().clear_logs();
        void* used = object_method(slider.object(), gensym("key"), view().object(), c.keycode, 0, 0);
        // object_method returns a pointer-sized result, and the cast reads the handler's number
        // back out of it.
        EXPECT_EQ(reinterpret_cast<intptr_t>(used), c.used);
        EXPECT_EQ(outputs(slider), c.sent);
        EXPECT_EQ(args_of(slider, "key"), std::vector<Atoms>{with_view({c.keycode, 0, 0})});
    }
}

TEST_F(SliderTest, ArrowKeysReachItOnceAPressGaveItTheFocus) {
    Box& slider = add_slider(vertical);
    view().press({60, 103});
    view().release({60, 103});
    // The press set 64 and gave the slider the focus, which outlasts the release; the three keys
    // then lead to 65, 64 and 63.
    view().key(JKEY_UPARROW, 0, 0);
    view().key(JKEY_LEFTARROW, 0, 0);
    view().key(JKEY_LEFTARROW, 0, 0);
    EXPECT_EQ(outputs(slider), (std::vector<long>{64, 65, 64, 63}));
}

TEST_F(SliderTest, MessagesAndTheValueInterfaceSetAndSend) {
    struct Case {
        const char* name;
        std::function<void(Box&)> act;
        std::vector<long> sent;
        long value;
    };
    // Values out of range are clipped, not refused: 200 becomes 127 and -5 becomes 0. setvalueof
    // cuts the fraction, so 3.7 gives 3, whereas a pointer position is rounded. Without atoms it
    // fails, sends nothing and leaves the starting 0.
    const Case cases[] = {
        {"int sets and sends", [](Box& s) { s.send("int", {100}); }, {100}, 100},
        {"int clips to the top", [](Box& s) { s.send("int", {200}); }, {127}, 127},
        {"int clips to the bottom", [](Box& s) { s.send("int", {-5}); }, {0}, 0},
        {"int sends even the same value",
         [](Box& s) {
             s.send("int", {5});
             s.send("int", {5});
         },
         {5, 5}, 5},
        {"set sends nothing", [](Box& s) { s.send("set", {33}); }, {}, 33},
        {"set clips", [](Box& s) { s.send("set", {1000}); }, {}, 127},
        {"bang sends the value",
         [](Box& s) {
             s.send("set", {33});
             s.send("bang");
         },
         {33}, 33},
        {"setvalueof sets and sends",
         [](Box& s) { EXPECT_EQ(set_value(s, {30}), 0); }, {30}, 30},
        {"setvalueof reads a float as an integer",
         [](Box& s) { EXPECT_EQ(set_value(s, {3.7}), 0); }, {3}, 3},
        {"setvalueof without a value fails",
         [](Box& s) { EXPECT_NE(set_value(s, {}), 0); }, {}, 0},
        {"the attribute clips and sends nothing", [](Box& s) { s.set_attr("value", {300}); }, {},
         127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box& slider = add_slider(vertical);
        c.act(slider);
        EXPECT_EQ(outputs(slider), c.sent);
        EXPECT_EQ(slider.value(), Atoms{c.value});
        // The value interface and the attribute must show the same number, whichever way it was
        // set.
        EXPECT_EQ(slider.attr("value"), Atoms{c.value});
        patcher->delete_box(slider);
        host().clear_logs();
    }
}

TEST_F(SliderTest, StartsFromItsSavedValueAndSavesIt) {
    Box& slider = add_slider(vertical, {{"value", {42}}});
    // Restoring the saved 42 must be silent, unlike an int message.
    EXPECT_TRUE(outputs(slider).empty());
    EXPECT_EQ(slider.value(), Atoms{42});
    // Moves the value to 43, so that the save below has to write the current value and not the one
    // it was loaded with.
    view().wheel({60, 100}, 0, 1);
    // Set only when the key is found; a save without it would otherwise pass unchecked.
    bool saved = false;
    for (const auto& [key, atoms] : slider.save()) {
        if (key == "value") {
            saved = true;
            EXPECT_EQ(atoms, Atoms{43});
        }
    }
    EXPECT_TRUE(saved);
}

TEST_F(SliderTest, StartsAtZeroWithoutASavedValue) {
    Box& slider = add_slider(vertical);
    EXPECT_EQ(slider.value(), Atoms{0});
    // The starting 0 is a real value that a bang sends, not an absence of one.
    slider.send("bang");
    EXPECT_EQ(outputs(slider), std::vector<long>{0});
}

}  // namespace
