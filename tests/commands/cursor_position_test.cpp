/*
 * Sends a layer the setcursorpos messages and checks where the host's pointer ends up and what
 * reaches the console. Each probe first puts the pointer at a known start, so a refused message
 * shows as a pointer that has not moved. Box and target-box positions are checked against the
 * equivalent view position, not against fixed screen coordinates. The last tests cover a layer
 * with no target name, with a name nothing bears, and with a target created after the first
 * look-up.
 */
#include "commands/commands_fixture.h"

using headless::Atoms;
using headless::Point;

namespace {

class CursorPositionTest : public LayerOverRecorderTest {
protected:
    void SetUp() override {
        LayerOverRecorderTest::SetUp();
        // Two views, so 0 and 1 are valid view numbers and 2 is the first that is not.
        lay_out({.name = "pointer", .in_live = false, .views = 2});
        target->set_rect({200, 150, 60, 40});
        layer->set_rect({30, 40, 100, 80});
        settle();
    }
    // Where a message puts the pointer on the screen, from a known start.
    Point moved_by(const char* message, const Atoms& args) {
        // The log is cleared before the start position is set, so a complaint about that step
        // would also show up in the checks that follow.
        host().clear_logs();
        layer->send("setcursorpos_screen", {start_x, start_y});
        layer->send(message, args);
        return host().pointer_position();
    }

    static constexpr int start_x = 1;
    static constexpr int start_y = 2;
};

struct RefusalCase {
    const char* name;
    const char* message;
    Atoms args;
    const char* error;
};

// The third argument is the view number. It is checked for the screen form too, so 7 is refused
// there even though 100, 200 would be a complete position.
const RefusalCase refusal_cases[] = {
    {"box with x alone", "setcursorpos_box", {10}, "setcursor: missing args (x,y)"},
    {"view with nothing", "setcursorpos_patcher", {}, "setcursor: missing args (x,y)"},
    {"screen with x alone", "setcursorpos_screen", {5}, "setcursor: missing args (x,y)"},
    {"target box with x alone", "setcursorpos_targetbox", {5}, "setcursor: missing args (x,y)"},
    {"screen checks the view although it needs none", "setcursorpos_screen", {100, 200, 7},
     "problem getting the patcherview"},
    {"view that does not exist", "setcursorpos_patcher", {10, 20, 9}, "problem getting the patcherview"},
    {"box in a view that does not exist", "setcursorpos_box", {10, 20, 2}, "problem getting the patcherview"},
    {"target box in a view that does not exist", "setcursorpos_targetbox", {10, 20, 5},
     "problem getting the patcherview"},
};

TEST_F(CursorPositionTest, RefusalsLeaveThePointerAlone) {
    for (const RefusalCase& c : refusal_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moved_by(c.message, c.args), (Point{start_x, start_y}));
        EXPECT_EQ(errors(), std::vector<std::string>{c.error});
        EXPECT_TRUE(console_from(*layer));
        EXPECT_TRUE(warnings().empty());
    }
}

TEST_F(CursorPositionTest, ScreenPositionsAreWholePixels) {
    EXPECT_EQ(moved_by("setcursorpos_screen", {100, 200}), (Point{100, 200}));
    // 100.9 becomes 100, so fractions are cut off, not rounded. The next line shows that a
    // negative position is kept and that an argument after the view number does no harm.
    EXPECT_EQ(moved_by("setcursorpos_screen", {100.9, 200.2, 1}), (Point{100, 200}));
    EXPECT_EQ(moved_by("setcursorpos_screen", {-5, 7, 0, "ignored"}), (Point{-5, 7}));
    EXPECT_TRUE(host().console().empty());
}

// Box positions are relative to the box in its view; the view keeps its
// own coordinates, so a box corner can be reached both ways.
TEST_F(CursorPositionTest, BoxPositionsAreRelativeToTheBox) {
    struct Pair {
        const char* name;
        const char* message;
        Atoms args;
        Atoms same_as_view;
    };
    // The last column is the box corner plus the offset: the layer at 30, 40 with 5.5, 6.25 gives
    // 35.5, 46.25, and the target at 200, 150 with 3, 4 gives 203, 154.
    const Pair pairs[] = {
        {"layer corner", "setcursorpos_box", {0, 0}, {30, 40}},
        {"inside the layer", "setcursorpos_box", {5.5, 6.25}, {35.5, 46.25}},
        {"layer in view 1", "setcursorpos_box", {1, 2, 1}, {31, 42, 1}},
        {"target corner", "setcursorpos_targetbox", {0, 0}, {200, 150}},
        {"inside the target in view 1", "setcursorpos_targetbox", {3, 4, 1}, {203, 154, 1}},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        Point by_box = moved_by(p.message, p.args);
        Point by_view = moved_by("setcursorpos_patcher", p.same_as_view);
        EXPECT_EQ(by_box, by_view);
        // Two refused messages would both leave the pointer at the start and compare equal; this
        // rules that out.
        EXPECT_NE(by_box, (Point{start_x, start_y}));
    }
    EXPECT_NE(moved_by("setcursorpos_patcher", {10, 10}), moved_by("setcursorpos_patcher", {11, 10}));
    EXPECT_TRUE(host().console().empty());
}

TEST_F(CursorPositionTest, TargetBoxWithoutNameSaysSo) {
    headless::Box& lone = add_layer(*patcher, "");
    settle();
    // Sent by hand because moved_by drives the fixture's own layer, which has a target.
    lone.send("setcursorpos_screen", {start_x, start_y});
    lone.send("setcursorpos_targetbox", {5, 5});
    EXPECT_EQ(host().pointer_position(), (Point{start_x, start_y}));
    EXPECT_EQ(errors(), std::vector<std::string>{"there's no target object available"});
}

TEST_F(CursorPositionTest, TargetBoxWithUnmatchedNamePostsOnlyTheWarning) {
    // moved_by clears the log after this change, so the one warning expected below has to come
    // from the position message itself.
    layer->set_attr("target", {"ghost"});
    EXPECT_EQ(moved_by("setcursorpos_targetbox", {5, 5}), (Point{start_x, start_y}));
    EXPECT_EQ(warnings(), std::vector<std::string>{unmatched_warning("ghost")});
    EXPECT_TRUE(errors().empty());
}

TEST_F(CursorPositionTest, TargetBoxBindsLazily) {
    headless::Box& late_layer = add_layer(*patcher, "later");
    settle();  // the queued look-up found nothing
    headless::Box& late = add_box(*patcher, "recorder", "later");
    late.set_rect({300, 10, 20, 20});
    // Only the logs are cleared. settle() would also run queued work, and here the message itself
    // has to find the new target.
    host().clear_logs();

    late_layer.send("setcursorpos_targetbox", {2, 3});
    Point by_box = host().pointer_position();
    // The target's corner at 300, 10 plus 2, 3.
    late_layer.send("setcursorpos_patcher", {302, 13});
    EXPECT_EQ(by_box, host().pointer_position());
    EXPECT_TRUE(host().console().empty());
}

}  // namespace
