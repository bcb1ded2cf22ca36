// A press, its drag and its release, reported and relayed under every
// combination of the drag options.
#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

// Adds nothing to RelayTest but the suite name: build(), view(), layer_, patcher_ and the log
// readers used below all come from the base.
class Drag : public RelayTest {};

// One gesture and what it must yield. Reports and calls are kept apart because they are read from
// two logs, so a row fixes the order inside each list but not how a report and a call follow one
// another.
struct DragCase {
    const char* name;
    const char* target_class;
    Dict options;              // set on the ready layer before the press, after code 10 is turned off
    // Pointer positions, not movements, even in the rows that expect movements. Drags to (13, 18)
    // and (15, 25) after the press at (10, 20) give the movements (13 - 10, 18 - 20) = (3, -2) and
    // (15 - 13, 25 - 18) = (2, 7). An empty list goes straight from press to release.
    std::vector<Point> drags;  // where the person drags the pointer to
    // In the draghide rows this is (40, 40), far from every other point, so a release that used
    // the real pointer would show at once. Those rows expect the rebuilt position, 10 + 1 + 2 = 13
    // and 20 + 1 - 3 = 18, or the press itself when dragdelta is on as well.
    Point release;
    std::vector<std::string> reports;
    // The complete list: a call too many fails the row just as a missing one does.
    std::vector<std::string> calls;
};

// The press is always at (10, 20). In drag-delta mode the host hands over
// movements: (11, 21) then (13, 18) are the movements (1, 1) and (2, -3);
// it keeps the pointer frozen at the press and releases it there.
const DragCase drag_cases[] = {
    {"options off: positions throughout, drag_pos stays at the press",
     "recorder",
     {},
     {{13, 18}, {15, 25}},
     {16, 26},
     {report(1, 10, 20), report(2, 13, 18), report(2, 15, 25), report(0, 16, 26)},
     {call("mousedown", 10, 20), call("mousedrag", 13, 18), call("mousedrag", 15, 25), call("mouseup", 16, 26)}},
    {"code 10 reports the movement between drag calls, the target still gets positions",
     "recorder",
     {{"out_mousedragdelta", {1}}},
     {{13, 18}, {15, 25}},
     {16, 26},
     {report(1, 10, 20), report(2, 13, 18), report(10, 3, -2), report(2, 15, 25), report(10, 2, 7),
      report(0, 16, 26)},
     {call("mousedown", 10, 20), call("mousedrag", 13, 18), call("mousedrag", 15, 25), call("mouseup", 16, 26)}},
    {"dragdelta relays movements, code 10 right after each code 2",
     "recorder",
     {{"dragdelta", {1}}, {"out_mousedragdelta", {1}}},
     {{13, 18}, {15, 25}},
     {16, 26},
     {report(1, 10, 20), report(2, 13, 18), report(10, 3, -2), report(2, 15, 25), report(10, 2, 7),
      report(0, 16, 26)},
     {call("mousedown", 10, 20), call("mousedragdelta", 3, -2), call("mousedragdelta", 2, 7),
      call("mouseup", 16, 26)}},
    {"dragdelta tracks movements without code 10",
     "recorder",
     {{"dragdelta", {1}}, {"out_mousedragdelta", {0}}},
     {{13, 18}, {15, 25}},
     {16, 26},
     {report(1, 10, 20), report(2, 13, 18), report(2, 15, 25), report(0, 16, 26)},
     {call("mousedown", 10, 20), call("mousedragdelta", 3, -2), call("mousedragdelta", 2, 7),
      call("mouseup", 16, 26)}},
    {"any non-zero dragdelta is on",
     "recorder",
     {{"dragdelta", {2}}},
     {{13, 18}, {15, 25}},
     {16, 26},
     {report(1, 10, 20), report(2, 13, 18), report(2, 15, 25), report(0, 16, 26)},
     {call("mousedown", 10, 20), call("mousedragdelta", 3, -2), call("mousedragdelta", 2, 7),
      call("mouseup", 16, 26)}},
    {"draghide rebuilds positions from the movements, the release included",
     "recorder",
     {{"draghide", {1}}, {"out_mousedragdelta", {1}}},
     {{11, 21}, {13, 18}},
     {40, 40},
     {report(1, 10, 20), report(2, 11, 21), report(10, 1, 1), report(2, 13, 18), report(10, 2, -3),
      report(0, 13, 18)},
     {call("mousedown", 10, 20), call("mousedrag", 11, 21), call("mousedrag", 13, 18), call("mouseup", 13, 18)}},
    {"draghide with dragdelta and no code 2 hands movements on unchanged",
     "recorder",
     {{"draghide", {1}}, {"dragdelta", {1}}, {"out_mousedrag", {0}}},
     {{11, 21}, {13, 18}},
     {40, 40},
     {report(1, 10, 20), report(0, 10, 20)},
     {call("mousedown", 10, 20), call("mousedragdelta", 1, 1), call("mousedragdelta", 2, -3),
      call("mouseup", 10, 20)}},
    {"draghide with dragdelta sums positions for code 2, releases where the host says",
     "recorder",
     {{"draghide", {1}}, {"dragdelta", {1}}, {"out_mousedragdelta", {1}}},
     {{11, 21}, {13, 18}},
     {40, 40},
     {report(1, 10, 20), report(2, 11, 21), report(10, 1, 1), report(2, 13, 18), report(10, 2, -3),
      report(0, 10, 20)},
     {call("mousedown", 10, 20), call("mousedragdelta", 1, 1), call("mousedragdelta", 2, -3),
      call("mouseup", 10, 20)}},
    {"draghide with the drag relay off: the movements reported, nothing relayed",
     "recorder",
     {{"draghide", {1}}, {"pass_mousedrag", {0}}, {"out_mousedragdelta", {1}}},
     {{11, 21}, {13, 18}},
     {40, 40},
     {report(1, 10, 20), report(2, 11, 21), report(10, 1, 1), report(2, 13, 18), report(10, 2, -3),
      report(0, 13, 18)},
     {call("mousedown", 10, 20), call("mouseup", 13, 18)}},
    {"draghide and dragdelta with the drag relay off: reported, nothing relayed",
     "recorder",
     {{"draghide", {1}}, {"dragdelta", {1}}, {"pass_mousedrag", {0}}, {"out_mousedragdelta", {1}}},
     {{11, 21}, {13, 18}},
     {40, 40},
     {report(1, 10, 20), report(2, 11, 21), report(10, 1, 1), report(2, 13, 18), report(10, 2, -3),
      report(0, 10, 20)},
     {call("mousedown", 10, 20), call("mouseup", 10, 20)}},
    {"draghide: a release without movement is at the press",
     "recorder",
     {{"draghide", {1}}},
     {},
     {40, 40},
     {report(1, 10, 20), report(0, 10, 20)},
     {call("mousedown", 10, 20), call("mouseup", 10, 20)}},
    {"multitouch target: positions through mt_, the press and release too",
     "mtpad",
     {},
     {{13, 18}, {15, 25}},
     {16, 26},
     {report(1, 10, 20), report(2, 13, 18), report(2, 15, 25), report(0, 16, 26)},
     {mt_call("mt_mousedown", 10, 20), mt_call("mt_mousedrag", 13, 18), mt_call("mt_mousedrag", 15, 25),
      mt_call("mt_mouseup", 16, 26)}},
    {"multitouch target in drag-delta mode: rebuilt positions through mt_",
     "mtpad",
     {{"draghide", {1}}},
     {{11, 21}, {13, 18}},
     {40, 40},
     {report(1, 10, 20), report(2, 11, 21), report(2, 13, 18), report(0, 13, 18)},
     {mt_call("mt_mousedown", 10, 20), mt_call("mt_mousedrag", 11, 21), mt_call("mt_mousedrag", 13, 18),
      mt_call("mt_mouseup", 13, 18)}},
    {"multitouch target with dragdelta: movements through the direct form",
     "mtpad",
     {{"dragdelta", {1}}},
     {{13, 18}, {15, 25}},
     {16, 26},
     {report(1, 10, 20), report(2, 13, 18), report(2, 15, 25), report(0, 16, 26)},
     {mt_call("mt_mousedown", 10, 20), call("mousedragdelta", 3, -2), call("mousedragdelta", 2, 7),
      mt_call("mt_mouseup", 16, 26)}},
    {"multitouch target with dragdelta in drag-delta mode: the host's movements, direct",
     "mtpad",
     {{"draghide", {1}}, {"dragdelta", {1}}},
     {{11, 21}, {13, 18}},
     {40, 40},
     {report(1, 10, 20), report(2, 11, 21), report(2, 13, 18), report(0, 10, 20)},
     {mt_call("mt_mousedown", 10, 20), call("mousedragdelta", 1, 1), call("mousedragdelta", 2, -3),
      mt_call("mt_mouseup", 10, 20)}},
    {"a target with mt_mousedrag alone misses the press and release",
     "recorder_mtdrag",
     {},
     {{13, 18}},
     {16, 26},
     {report(1, 10, 20), report(2, 13, 18), report(0, 16, 26)},
     {mt_call("mt_mousedrag", 13, 18)}},
};

TEST_F(Drag, EveryOptionRow) {
    for (const auto& c : drag_cases) {
        SCOPED_TRACE(c.name);
        build(c.target_class);
        // Code 10 goes off before the row's own options, so a row that does not name
        // out_mousedragdelta lists no code 10, and a row that wants it turns it back on in the
        // loop below.
        layer_->send("out_mousedragdelta", {0});
        for (const auto& [name, value] : c.options) {
            layer_->send(name, value);
        }
        // Whatever building and setting options logged is dropped here, leaving just the gesture
        // to compare.
        host().clear_logs();

        view().press({10, 20});
        for (const Point& p : c.drags) {
            view().drag(p);
        }
        view().release(c.release);

        EXPECT_EQ(outlets(), joined(c.reports));
        EXPECT_EQ(calls(), c.calls);
        // Each row frees its patcher, so no layer or drag state of one row reaches the next
        // build().
        host().free_patcher(*patcher_);
    }
}

// Checks the host's side of draghide: the attribute must switch the box's drag-delta mode, and the
// cursor must come back after the release.
TEST_F(Drag, DraghideFreezesTheCursorAtThePress) {
    build();
    layer_->send("draghide", {1});
    // The mode has to follow the attribute at once, before any press, because the host decides by
    // it how to deliver the drag.
    EXPECT_TRUE(layer_->in_drag_delta_mode());
    view().press({10, 20});
    view().drag({30, 30});
    // Looked at after a drag, with the button still down. The state between the press and the
    // first drag is not checked.
    EXPECT_TRUE(host().drag_cursor_hidden());
    EXPECT_FALSE(host().cursor_visible());
    view().release({30, 30});
    EXPECT_TRUE(host().cursor_visible()) << "shown again after the release";
    layer_->send("draghide", {0});
    EXPECT_FALSE(layer_->in_drag_delta_mode());
}

// The steps run in field order: before, press at (10, 20), drags_before, during, last_drag. Only
// the last drag is judged, since its report or call depends on the drag_pos that the earlier drags
// left behind.
struct MidDragCase {
    const char* name;
    Dict before;  // set before the press
    std::vector<Point> drags_before;
    // May be empty: in the tracked row code 10 is on from the start, and the last drag to (16, 26)
    // measures from (15, 25), giving (1, 1). In the untracked row it is turned on here and
    // measures from the press, giving (6, 6).
    Dict during;  // set after those drags
    Point last_drag;
    // In the row with movements not summed, the drag to (11, 21) leaves drag_pos at (10, 20). The
    // last drag to (13, 18) arrives as the movement (2, -3), so the rebuilt position is (12, 17)
    // and not the pointer's (13, 18).
    std::string last_report;  // what the last drag reported (code 10 or 2)
    std::string last_call;
};

// Where drag_pos stands shows once an option changes in the middle of a drag.
const MidDragCase mid_drag_cases[] = {
    {"untracked positions leave drag_pos at the press",
     {{"out_mousedragdelta", {0}}},
     {{13, 18}, {15, 25}},
     {{"out_mousedragdelta", {1}}},
     {16, 26},
     report(10, 6, 6),
     call("mousedrag", 16, 26)},
    {"tracked positions move drag_pos along",
     {{"out_mousedragdelta", {1}}},
     {{13, 18}, {15, 25}},
     {},
     {16, 26},
     report(10, 1, 1),
     call("mousedrag", 16, 26)},
    {"movements not summed leave drag_pos at the press",
     {{"draghide", {1}}, {"dragdelta", {1}}, {"out_mousedrag", {0}}, {"out_mousedragdelta", {0}}},
     {{11, 21}},
     {{"dragdelta", {0}}, {"out_mousedrag", {1}}},
     {13, 18},
     report(2, 12, 17),
     call("mousedrag", 12, 17)},
};

TEST_F(Drag, DragPosAcrossAnOptionChange) {
    for (const auto& c : mid_drag_cases) {
        SCOPED_TRACE(c.name);
        build();
        for (const auto& [name, value] : c.before) {
            layer_->send(name, value);
        }
        view().press({10, 20});
        for (const Point& p : c.drags_before) {
            view().drag(p);
        }
        // Changed with the button still down, so the new options meet the drag_pos of the running
        // drag. A new press would set it afresh and hide the difference.
        for (const auto& [name, value] : c.during) {
            layer_->send(name, value);
        }
        // Must come after the earlier drags and before the last one, or their reports and calls
        // would mix with those being judged.
        host().clear_logs();
        view().drag(c.last_drag);
        const std::string reported = outlets();
        // A search and not an equality: with code 10 on, the same drag also reports a code 2 ahead
        // of it, which the row does not list.
        EXPECT_NE(reported.find(c.last_report), std::string::npos) << reported;
        EXPECT_EQ(calls(), std::vector<std::string>{c.last_call});
        // The gesture ends without a release; the patcher goes away in the middle of the drag.
        host().free_patcher(*patcher_);
    }
}

// The four rows cross both ways of delivering a drag with shift up and shift down.
struct ShiftCase {
    const char* name;
    bool draghide;
    // Given to the press, the drag and the release alike, and expected back unchanged in every
    // report.
    int32_t mods;
    // The modifiers of the relayed mousedrag alone. Shift is the bit worth 2 and is set, not
    // added: 1 becomes 3, and 3 stays 3.
    int32_t relayed;
};

const ShiftCase shift_cases[] = {
    {"positions: shift added to the drag only", false, 1, 3},
    {"positions: shift already down", false, 3, 3},
    {"movements: shift added to the drag only", true, 1, 3},
    {"movements: shift already down", true, 3, 3},
};

TEST_F(Drag, ForceShiftDragTouchesRelayedDragsOnly) {
    for (const auto& c : shift_cases) {
        SCOPED_TRACE(c.name);
        build();
        layer_->send("force_shift_drag", {1});
        layer_->send("draghide", {c.draghide ? 1 : 0});
        // With code 10 on, the test also sees that the forced shift stays out of the movement
        // report, not just out of code 2.
        layer_->send("out_mousedragdelta", {1});
        host().clear_logs();

        view().press({10, 20}, c.mods);
        view().drag({13, 18}, c.mods);
        // Released where the drag ended, so the real position and the one rebuilt under draghide
        // agree and one expectation serves both modes.
        view().release({13, 18}, c.mods);

        // Rebuilt or real, the drag is at (13, 18), a movement of (3, -2).
        EXPECT_EQ(outlets(), joined({report(1, 10, 20, c.mods), report(2, 13, 18, c.mods),
                                     report(10, 3, -2, c.mods), report(0, 13, 18, c.mods)}));
        // The relayed drag is the one entry with its own modifiers; the press and release around
        // it must keep c.mods, or the target would see shift outside the drag.
        EXPECT_EQ(calls(), (std::vector<std::string>{call("mousedown", 10, 20, c.mods),
                                                     call("mousedrag", 13, 18, c.relayed),
                                                     call("mouseup", 13, 18, c.mods)}));
        host().free_patcher(*patcher_);
    }
}

// A press whose target cannot be found must neither report nor move drag_pos. The position is not
// readable directly, so a later drag is used to reveal it.
TEST_F(Drag, FailedLookUpLeavesThePressAlone) {
    build();
    // This gesture finds its target and leaves drag_pos at (10, 20), the known value that the
    // failed press must not replace.
    view().press({10, 20});
    view().release({10, 20});
    // A name that no box in the patcher bears, so the next look up fails.
    layer_->send("target", {"nobody"});
    // Drag and release relay nothing, so they look nothing up and show
    // where drag_pos is through the movement of code 10.
    layer_->send("pass_mousedrag", {0});
    layer_->send("pass_mouseup", {0});
    layer_->send("out_mousedragdelta", {1});
    host().clear_logs();

    view().press({50, 60});
    // Not even code 1 comes out: the press gives up on the failed look up before it reports.
    EXPECT_EQ(outlets(), "");
    EXPECT_TRUE(calls().empty());
    // Exactly one warning for the one failed look up.
    EXPECT_EQ(warnings(), std::vector<std::string>{unmatched_warning("nobody")});

    view().drag({53, 62});
    // The movement is measured from the first press: (53 - 10, 62 - 20) = (43, 42). Had the failed
    // press stored its own position, it would be (3, 2).
    EXPECT_EQ(outlets(), joined({report(2, 53, 62), report(10, 43, 42)}));
    EXPECT_TRUE(calls().empty());
}

// An empty target name is not a failed look up: unlike a name that matches nothing, it leaves the
// reports running and prints no warning.
TEST_F(Drag, NoTargetNameReportsWithoutRelaying) {
    build();
    // An empty value list clears the name that build() gave the layer.
    layer_->set_attr("target", {});
    layer_->send("out_mousedragdelta", {0});
    host().clear_logs();
    view().press({10, 20});
    view().drag({13, 18});
    view().release({13, 18});
    EXPECT_EQ(outlets(), joined({report(1, 10, 20), report(2, 13, 18), report(0, 13, 18)}));
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(host().console().empty());
}

// Here the target is found but has no handler to call. The layer must report as usual, the double
// click as code 7 included, and take the missing handlers silently.
TEST_F(Drag, TargetWithoutHandlersIsNotAffected) {
    build("inert");
    layer_->send("out_mousedragdelta", {0});
    view().press({10, 20});
    view().drag({13, 18});
    view().release({13, 18});
    view().doubleclick({13, 18});
    // The logs were not cleared after build(), so this also requires that setting up the layer
    // sent nothing out of its outlets.
    EXPECT_EQ(outlets(), joined({report(1, 10, 20), report(2, 13, 18), report(0, 13, 18), report(7, 13, 18)}));
    EXPECT_TRUE(host().console().empty());
}

}  // namespace
}  // namespace relay_test
