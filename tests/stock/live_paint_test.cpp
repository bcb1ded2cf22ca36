// What the live. controls draw: each row a control in a state, the texts
// it shows, how many arcs it draws (the dial's ring, and the part of it
// the value lights) and whether anything is drawn lit, in the controls'
// orange.
#include <cmath>

#include "stock/live_fixture.h"

using headless::Dict;
using headless::PaintOp;

namespace {

// A row compares the whole list of texts in drawing order and the exact number of arcs, so a label
// or ring too many fails it as much as a missing one.
struct Case {
    const char* name;
    const char* class_name;
    Dict valueof;
    Dict saved;
    std::vector<const char*> messages;
    std::vector<std::string> texts;
    size_t arcs;
    bool lit;
};

const Dict three{{"parameter_type", {2}}, {"parameter_enum", {"one", "two", "three"}}};

// The texts follow the parameter's type: a float has two decimals, an int none, an enum its item's
// name. 63.5 is the middle of the default 0 to 127, and there the dial draws a second arc over its
// ring.
const Case cases[] = {
    {"a dial at its bottom: the ring alone and its value", "live.dial", {}, {}, {}, {"0.00"}, 1, false},
    {"a dial half way lights half its ring", "live.dial", {}, {}, {"63.5"}, {"63.50"}, 2, true},
    {"an int dial shows a whole number", "live.dial", {{"parameter_type", {1}}}, {}, {"7"}, {"7"}, 2, true},
    {"a number box shows its value by its lit triangle", "live.numbox", {}, {}, {"94.7"}, {"94.70"}, 0, true},
    {"a toggle off is dark", "live.toggle", {}, {}, {}, {}, 0, false},
    {"a toggle on is lit", "live.toggle", {}, {}, {"1"}, {}, 0, true},
    {"a text off shows its off label", "live.text", {}, {}, {}, {"A"}, 0, false},
    {"a text on shows its on label, lit", "live.text", {}, {{"texton", {"Play"}}}, {"1"}, {"Play"}, 0, true},
    {"a button shows its label", "live.text", {}, {{"mode", {0}}, {"text", {"Go"}}}, {}, {"Go"}, 0, false},
    {"tabs show every label, the chosen one lit", "live.tab", three, {}, {"1"}, {"one", "two", "three"}, 0, true},
    {"a menu shows the chosen item and its lit arrow", "live.menu", three, {}, {"2"}, {"three"}, 0, true},
};

// Matches the orange by exact equality on the first three values of a colour op. A slightly
// different shade in the controls would count as dark and fail the rows that expect lit.
bool is_lit(const PaintOp& op) {
    return op.kind == PaintOp::Kind::colour && op.values[0] == 0.98 &&
           op.values[1] == 0.66 && op.values[2] == 0.25;
}

class LivePaintTest : public LiveTest {};

TEST_F(LivePaintTest, EachDrawsItsStateRecognisably) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make_live(c.class_name, c.valueof, c.saved, {40, 40, 100, 60});
        play(box, c.messages);
        const std::vector<PaintOp> ops = box.paint(&view());
        std::vector<std::string> texts;
        size_t arcs = 0;
        bool lit = false;
        for (const PaintOp& op : ops) {
            if (op.kind == PaintOp::Kind::text) {
                texts.push_back(op.text);
            }
            arcs += op.kind == PaintOp::Kind::arc ? 1 : 0;
            // One op in the lit colour is enough, wherever it stands in the list.
            lit = lit || is_lit(op);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(arcs, c.arcs);
        EXPECT_EQ(lit, c.lit);
        patcher->delete_box(box);
    }
}

// The lit part of the dial's ring ends at the value's place on it.
TEST_F(LivePaintTest, TheDialsLitArcEndsAtTheValue) {
    headless::Box& dial = make_live("live.dial", {{"parameter_mmax", {100.0}}});
    const double pi = std::acos(-1.0);
    // Both values lie above the bottom, where the dial draws its ring alone and there would be no
    // second arc to measure.
    for (double v : {25.0, 100.0}) {
        SCOPED_TRACE(v);
        dial.send("float", {v});
        const std::vector<PaintOp> ops = dial.paint(&view());
        // These point into ops, so they hold good just for this turn of the loop.
        std::vector<const PaintOp*> arcs;
        for (const PaintOp& op : ops) {
            if (op.kind == PaintOp::Kind::arc) {
                arcs.push_back(&op);
            }
        }
        ASSERT_EQ(arcs.size(), 2u);
        EXPECT_DOUBLE_EQ(arcs[1]->values[3], 0.75 * pi);
        // The ring starts at 0.75 pi and spans 1.5 pi. At 25 of 100 the lit arc ends at 1.125 pi,
        // and at 100 it reaches 2.25 pi, the end of the ring.
        EXPECT_DOUBLE_EQ(arcs[1]->values[4], 0.75 * pi + 1.5 * pi * v / 100);
    }
}

}  // namespace
