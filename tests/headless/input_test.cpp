// A person's input through a view: the topmost box takes the press, the
// pressed box takes the drag and the release, hover enters and leaves, the
// wheel passes boxes without a handler, the focus follows presses, keys go
// to the focus, and drag-delta mode hides and freezes the pointer.
#include <functional>

#include "headless/probe.h"

using namespace headless;

namespace {

// Puts boxes at known rectangles, plays pointer and key events into a view, and compares the text
// lines the boxes' handlers leave in the probe log. A line holds the box's name, the handler and
// its arguments, with the modifiers as a number: shift is 2, left button 16. Each take_log()
// empties the log, so an expectation covers only what happened since the last one. Effects outside
// the boxes, such as the pointer position and cursor visibility, are read from the host.
class Input : public ProbeTest {
protected:
    // The base fixture is set up before the classes are registered. Boxes of "flat" have no flags
    // and so take no focus, which keeps focusgained and focuslost lines out of the logs compared
    // below.
    void SetUp() override {
        ProbeTest::SetUp();
        register_probe({.name = "flat", .box_flags = 0});
        register_probe({.name = "nowheel", .wheel = false});
    }
    // Picks the details of one kind out of the host's record, in the order they were recorded.
    std::vector<std::string> states(StateChange::Kind kind) {
        std::vector<std::string> out;
        for (const auto& c : host().state_changes()) {
            if (c.kind == kind) {
                out.push_back(c.detail);
            }
        }
        return out;
    }
};

TEST_F(Input, APressGoesToTheTopmostBoxThatTakesClicks) {
    place("back", {0, 0, 40, 40}, "flat");
    Box* front = place("front", {20, 20, 40, 40}, "flat");
    struct Case {
        const char* name;
        Point at;
        std::vector<std::string> log;
    };
    // The rectangles overlap from 20 to 40, so {30, 30} lies in both and goes to the box placed
    // later. The front box spans 20 to 60, and a press at exactly 60 still hits it.
    const Case cases[] = {
        {"where both lie, the front one", {30, 30}, {"front mousedown 30 30 2"}},
        {"the back one alone", {5, 5}, {"back mousedown 5 5 2"}},
        {"an edge belongs to the box", {60, 60}, {"front mousedown 60 60 2"}},
        {"nowhere", {100, 100}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view().press(c.at, mods::shift);
        EXPECT_EQ(take_log(), c.log);
        // The press must end before the next row, or the box would stay pressed. The mouseup line
        // is of no interest here and is thrown away.
        view().release(c.at);
        take_log();
    }
    front->set_attr("ignoreclick", {1});
    view().press({30, 30});
    EXPECT_EQ(take_log(), std::vector<std::string>{"back mousedown 30 30 0"}) << "ignoreclick lets it through";
}

TEST_F(Input, TheDragAndTheReleaseGoToThePressedBoxWhereverThePointerIs) {
    place("a", {0, 0, 20, 20}, "flat");
    place("b", {50, 0, 20, 20}, "flat");
    view().press({10, 10}, mods::left_button);
    // {55, 5} lies over b, yet a was pressed and gets the drag. The modifiers are or-ed bits: 16
    // for the left button and 2 for shift make the 18 in the log.
    view().drag({55, 5}, mods::left_button | mods::shift);
    view().drag({200, 200}, mods::left_button);
    view().release({60, 10}, mods::alt);
    // The release has ended the press, so this drag back over a must leave no line.
    view().drag({10, 10});
    EXPECT_EQ(take_log(), (std::vector<std::string>{"a mousedown 10 10 16", "a mousedrag 55 5 18",
                                                    "a mousedrag 200 200 16", "a mouseup 60 10 8"}))
        << "modifiers as given; no drag without a press";
}

TEST_F(Input, HoverEntersMovesAndLeaves) {
    place("a", {0, 0, 20, 20}, "flat");
    place("b", {30, 0, 20, 20}, "flat");
    view().move({5, 5});
    view().move({6, 7}, mods::command);
    view().move({35, 5});
    view().move({100, 100});
    // The first move onto a box gives an enter and then a move at the same point. Crossing from a
    // to b gives the leave first, and that leave carries the new position, 35 5, which is already
    // outside a.
    EXPECT_EQ(take_log(), (std::vector<std::string>{"a mouseenter 5 5 0", "a mousemove 5 5 0", "a mousemove 6 7 1",
                                                    "a mouseleave 35 5 0", "b mouseenter 35 5 0",
                                                    "b mousemove 35 5 0", "b mouseleave 100 100 0"}));
    view().doubleclick({40, 10});
    EXPECT_EQ(take_log(), std::vector<std::string>{"b mousedoubleclick 40 10 0"});
}

TEST_F(Input, TheWheelPassesABoxWithoutAHandler) {
    Box* below = place("below", {0, 0, 40, 40}, "flat");
    Box* above = place("above", {0, 0, 40, 40}, "nowheel");
    // The box on top has no wheel handler, so the event goes on to the one under it. The log shows
    // the modifiers before the two deltas, which is why 4 precedes 0.5 and -2.
    view().wheel({10, 10}, 0.5, -2, mods::control);
    EXPECT_EQ(take_log(), std::vector<std::string>{"below mousewheel 10 10 4 0.5 -2"});
    // An instance method counts as a handler as well.
    object_addmethod(above->object(), zgetfn(below->object(), gensym("mousewheel")), "mousewheel", A_CANT, 0);
    // The borrowed function now runs on the upper box's own record, so the line names "above" and
    // the lower box hears nothing.
    view().wheel({10, 10}, 0, 1);
    EXPECT_EQ(take_log(), std::vector<std::string>{"above mousewheel 10 10 0 0 1"});
    view().wheel({100, 100}, 0, 1);
    EXPECT_TRUE(take_log().empty());
}

TEST_F(Input, TheFocusFollowsPressesAndKeysGoToIt) {
    place("a", {0, 0, 20, 20});
    place("b", {30, 0, 20, 20});
    Box* flat = place("flat", {60, 0, 20, 20}, "flat");
    view().key(65, 0, 97);
    EXPECT_TRUE(take_log().empty()) << "no focus, no key";
    struct Step {
        const char* name;
        Point press;
        std::vector<std::string> log;
        const char* focused;
    };
    const Step steps[] = {
        {"a box with the focus flag takes it", {5, 5}, {"a focusgained", "a mousedown 5 5 0"}, "a"},
        {"the same box keeps it", {6, 6}, {"a mousedown 6 6 0"}, "a"},
        {"the old holder loses it first", {35, 5}, {"a focuslost", "b focusgained", "b mousedown 35 5 0"}, "b"},
        {"a box without the flag never takes it", {65, 5}, {"b focuslost", "flat mousedown 65 5 0"}, nullptr},
        {"a press on nothing takes it away", {5, 5}, {"a focusgained", "a mousedown 5 5 0"}, "a"},
        {"", {200, 200}, {"a focuslost"}, nullptr},
    };
    // The rows build on each other: each expects the focus to be where the row before left it.
    // Focus changes are logged ahead of the mousedown that causes them, and the loss comes before
    // the gain.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        view().press(s.press);
        view().release(s.press);
        std::vector<std::string> log;
        for (const auto& line : take_log()) {
            // Every step also releases, and that mouseup would otherwise have to be repeated in
            // the rows.
            if (line.find("mouseup") == std::string::npos) {
                log.push_back(line);
            }
        }
        EXPECT_EQ(log, s.log);
        Box* f = patcher().focused();
        // No focus becomes empty text on both sides, since a std::string cannot be built from or
        // compared with a null pointer.
        EXPECT_EQ(f ? f->varname() : std::string(), s.focused ? s.focused : "");
    }
    // The last row left nothing focused, so b is pressed again before keys are sent. The lines of
    // that press are dropped first.
    view().press({35, 5});
    take_log();
    view().key(65, mods::shift, 97);
    view().keyup(JKEY_UPARROW, 0, 0);
    EXPECT_EQ(take_log(), (std::vector<std::string>{"b key 65 2 97", "b keyup -9 0 0"}));
    EXPECT_EQ(flat->flags(), 0);
}

TEST_F(Input, DragDeltaModeHandsOnMovementsAndFreezesThePointer) {
    Box* a = place("a", {0, 0, 100, 100}, "flat");
    jbox_set_mousedragdelta(a->object(), 1);
    EXPECT_TRUE(a->in_drag_delta_mode());
    Point origin = {100, 80};  // view 0 on the screen
    view().press({10, 20});
    EXPECT_EQ(host().show_cursor_counter(), -1) << "hidden for the drag";
    view().drag({13, 18});
    view().drag({15, 25}, mods::shift);
    // Origin {100, 80} plus the press at {10, 20} keeps the pointer at {110, 100} on the screen,
    // although the drags went on to {15, 25}.
    EXPECT_EQ(host().pointer_position(), (Point{origin.x + 10, origin.y + 20})) << "held at the press";
    view().release({40, 40});
    EXPECT_EQ(host().show_cursor_counter(), 0) << "shown again at the release";
    // Each delta is measured from the previous position, not from the press: {13, 18} to {15, 25}
    // gives 2 and 7. The mouseup reports the press point 10 20 and not the 40 40 passed to
    // release.
    EXPECT_EQ(take_log(), (std::vector<std::string>{"a mousedown 10 20 0", "a mousedragdelta 3 -2 0",
                                                    "a mousedragdelta 2 7 2", "a mouseup 10 20 0"}));
    EXPECT_EQ(states(StateChange::Kind::drag_delta_mode), std::vector<std::string>{"on"});
    EXPECT_EQ(states(StateChange::Kind::cursor_visibility), (std::vector<std::string>{"-1", "0"}));

    jbox_set_mousedragdelta(a->object(), 0);
    view().press({10, 20});
    view().drag({13, 18});
    view().release({16, 26});
    EXPECT_EQ(take_log(), (std::vector<std::string>{"a mousedown 10 20 0", "a mousedrag 13 18 0",
                                                    "a mouseup 16 26 0"}));
    // With the mode off the pointer follows again, to {116, 106}, and the drag above was logged
    // with positions instead of deltas.
    EXPECT_EQ(host().pointer_position(), (Point{origin.x + 16, origin.y + 26}));
}

TEST_F(Input, ViewsAreNumberedFromZeroAndHandlersGetViewCoordinates) {
    Patcher& p = new_patcher({.views = 2});
    Box* b = p.new_box("probe", {{"patching_rect", {10.0, 10.0, 20.0, 20.0}}, {"varname", {"b"}}});
    ASSERT_NE(b, nullptr);
    View* second = p.view(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(jpatcher_get_firstview(p.object()), p.view(0)->object());
    EXPECT_EQ(patcherview_get_nextview(p.view(0)->object()), second->object());
    EXPECT_EQ(patcherview_get_nextview(second->object()), nullptr);
    auto getview = [&](t_atom_long n) { return (t_object*)object_method(p.object(), gensym("getnthview"), n); };
    EXPECT_EQ(getview(1), second->object());
    // Numbers outside the open views, above or below, answer null.
    EXPECT_EQ(getview(2), nullptr);
    EXPECT_EQ(getview(-1), nullptr);

    second->press({15, 15});
    EXPECT_EQ(probe_last_view(), second->object());
    // The box starts at {10, 10}, so a position relative to the box would have read 5 5. The
    // handler gets 15 15, counted from the view's corner.
    EXPECT_EQ(take_log(), (std::vector<std::string>{"b focusgained", "b mousedown 15 15 0"}));
    EXPECT_EQ(host().pointer_position(), (Point{140 + 15, 120 + 15})) << "view 1 lies at 140, 120";

    // Closing a view renumbers those after it, so a number kept from before the close may name
    // another view.
    p.close_view(*p.view(0));
    EXPECT_EQ(second->number(), 0) << "the first open view is view 0";
    EXPECT_EQ(getview(0), second->object());
}

// A person's pointer is where they wheel or double-click, on any view, over
// a box or not; only a drag in delta mode keeps it frozen at the press.
TEST_F(Input, WheelAndDoubleClickMoveThePointerThere) {
    Patcher& p = new_patcher({.views = 2});
    p.new_box("probe", {{"patching_rect", {10.0, 10.0, 20.0, 20.0}}, {"varname", {"b"}}});
    struct Case {
        const char* what;
        int view;
        Point at;
        std::function<void(View&, Point)> act;
    };
    auto wheel = [](View& v, Point at) { v.wheel(at, 0, 1); };
    auto doubleclick = [](View& v, Point at) { v.doubleclick(at, 0); };
    const Case cases[] = {
        {"a wheel over a box", 0, {15, 12}, wheel},
        {"a wheel over nothing", 1, {300, 200}, wheel},
        {"a double click over a box", 1, {11, 19}, doubleclick},
        {"a double click over nothing", 0, {250, 5}, doubleclick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View& v = *p.view(c.view);
        v.move({1, 1});  // somewhere else first
        c.act(v, c.at);
        // The positions are in view coordinates, so the view's own origin is added to get the
        // place on the screen.
        EXPECT_EQ(host().pointer_position(), (Point{v.origin().x + c.at.x, v.origin().y + c.at.y}));
    }

    Box* a = place("a", {200, 200, 50, 50}, "flat");
    jbox_set_mousedragdelta(a->object(), 1);
    view().press({210, 220});
    // The wheel arrives between press and release, while the delta drag still holds the pointer,
    // so {240, 240} must not show up in its position.
    view().wheel({240, 240}, 0, 1);
    EXPECT_EQ(host().pointer_position(), (Point{view().origin().x + 210, view().origin().y + 220}))
        << "frozen at the press while the drag hands on movements";
    view().release({210, 220});
}

}  // namespace
