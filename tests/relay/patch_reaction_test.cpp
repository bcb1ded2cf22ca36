// The report runs the patch before the relay: a patch that answers an
// event's code changes where that same event goes.
#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

// Plays a patch that answers an event's code by sending the layer a message while the layer is
// still reporting that event. SetUp installs one outlet observer, answer() arms it for the current
// layer, and the first matching code on outlet 0 fires it once. The tests then check that the
// relay of that same event already follows the new switch or target, and that drag tracking stays
// consistent. After the event, a null armed_ proves that the answer was sent.
class PatchReaction : public RelayTest {
protected:
    void SetUp() override {
        RelayTest::SetUp();
        // Sends the layer one message when its outlet 0 carries the code.
        host().on_outlet([this](const headless::OutletValue& v) {
            // Outlet 0 comes last in a report, so the message arrives after the modifiers and
            // position are out. The kind is checked before the integer member is read.
            if (armed_ && v.box == armed_ && v.outlet == 0 && v.value.kind == Atom::Kind::Long && v.value.l == code_) {
                Box* layer = armed_;
                // Disarmed before the send, since the message runs inside this observer and any
                // output it caused would come back here and could be answered again.
                armed_ = nullptr;
                layer->send(selector_, args_);
            }
        });
    }
    // Takes layer_ as it is now, so a test that replaces the layer must do so before this call.
    void answer(long code, std::string selector, Atoms args) {
        armed_ = layer_;
        code_ = code;
        selector_ = std::move(selector);
        args_ = std::move(args);
    }
    std::vector<std::string> calls_named(const Box* box, const std::string& method) {
        std::vector<std::string> found;
        for (const auto& s : calls_of(box)) {
            // The space after the name keeps "key" from also matching "keyup view 65 0 97".
            if (s.rfind(method + " ", 0) == 0) {
                found.push_back(s);
            }
        }
        return found;
    }

    // The layer whose code is awaited; null when nothing is armed or the answer has gone out. The
    // three fields below are read only while it is set.
    Box* armed_ = nullptr;
    long code_ = -1;
    std::string selector_;
    Atoms args_;
};

struct EventCase {
    const char* name;
    long code;
    const char* pass;
    const char* method;  // what the target receives
    // Brings the layer to the state the event needs, such as a held button for a drag. Its output
    // is cleared before the answer is armed.
    void (*prepare)(View&);
    void (*act)(View&);
};

// Fills the prepare column where no earlier input is needed, so the tests can call the pointer
// without a null check.
void nothing(View&) {}
void press(View& v) { v.press({10, 20}); }
void press_release(View& v) {
    v.press({10, 20});
    v.release({10, 20});
}

// The press and focus rows share one action and differ in the code that is answered. The move row
// first enters at (10, 20) and then goes to (11, 20), because a move at the enter's own point
// would report no code 5.
const EventCase event_cases[] = {
    {"press", 1, "pass_mousedown", "mousedown", nothing, press},
    {"drag", 2, "pass_mousedrag", "mousedrag", press, [](View& v) { v.drag({13, 18}); }},
    {"release", 0, "pass_mouseup", "mouseup", press, [](View& v) { v.release({13, 18}); }},
    {"enter", 3, "pass_mouseenter", "mouseenter", nothing, [](View& v) { v.move({10, 20}); }},
    {"move", 5, "pass_mousemove", "mousemove", [](View& v) { v.move({10, 20}); },
     [](View& v) { v.move({11, 20}); }},
    {"double click", 7, "pass_mousedoubleclick", "mousedoubleclick", nothing,
     [](View& v) { v.doubleclick({10, 20}); }},
    {"wheel", 6, "pass_mousewheel", "mousewheel", nothing, [](View& v) { v.wheel({10, 20}, 0, 1); }},
    {"focus", 8, "pass_focusgained", "focusgained", nothing, press},
    {"key", 11, "pass_key", "key", press_release, [](View& v) { v.key(65, 0, 97); }},
    {"keyup", 12, "pass_keyup", "keyup", press_release, [](View& v) { v.keyup(65, 0, 97); }},
};

TEST_F(PatchReaction, PassSwitchedOffInTheReportStopsThatRelay) {
    for (const auto& c : event_cases) {
        SCOPED_TRACE(c.name);
        // Mode 0 lets the layer take the focus, which the focus, key and keyup rows depend on.
        build("recorder", {}, 0);
        c.prepare(view());
        host().clear_logs();
        answer(c.code, c.pass, {0});
        c.act(view());
        EXPECT_EQ(armed_, nullptr) << "the patch heard the code";
        EXPECT_TRUE(calls_named(target_, c.method).empty());
        // Had the answer not fired, this would still point at a box of the patcher freed next.
        armed_ = nullptr;
        host().free_patcher(*patcher_);
    }
}

TEST_F(PatchReaction, RetargetedInTheReportRelaysToTheNewTarget) {
    for (const auto& c : event_cases) {
        SCOPED_TRACE(c.name);
        build("recorder", {}, 0);
        // Behind the layer too, so the person's input still lands on it.
        Box* second = add_box("recorder", "t2");
        // Later boxes lie in front, so the layer is deleted and made again to put it over the
        // second target. layer_ has to be replaced too, as the old pointer is no longer valid.
        patcher_->delete_box(*layer_);
        layer_ = add_layer(0, "t");
        settle();
        c.prepare(view());
        host().clear_logs();
        answer(c.code, "target", {"t2"});
        c.act(view());
        EXPECT_EQ(armed_, nullptr) << "the patch heard the code";
        EXPECT_TRUE(calls_named(target_, c.method).empty());
        // Exactly one call: the event moves to the new target and is not relayed twice.
        EXPECT_EQ(calls_named(second, c.method).size(), 1u);
        armed_ = nullptr;
        host().free_patcher(*patcher_);
    }
}

struct MidDragCase {
    const char* name;
    Dict before;
    const char* selector;  // the patch's answer to the first drag's code 2
    Atoms args;
    Dict between;  // set between the two drags
    // Calls from both drags, whereas the reports below are those of the second drag alone.
    std::vector<std::string> calls;
    std::string second_drag_reports;
};

// A patch that switches tracking while the first drag reports: the movement
// it relays and where the next drag starts are those of the tracking that held.
const MidDragCase mid_drag_cases[] = {
    {"dragdelta turned on: the movement from the press, then from that drag",
     {{"out_mousedragdelta", {0}}},
     "dragdelta",
     {1},
     {},
     {call("mousedragdelta", 3, -2), call("mousedragdelta", 2, 7)},
     report(2, 15, 25)},
    {"code 10 turned off: the drag position is still kept",
     {{"out_mousedragdelta", {1}}},
     "out_mousedragdelta",
     {0},
     {{"out_mousedragdelta", {1}}},
     {call("mousedrag", 13, 18), call("mousedrag", 15, 25)},
     joined({report(2, 15, 25), report(10, 2, 7)})},
};

TEST_F(PatchReaction, TrackingSwitchedInTheReport) {
    for (const auto& c : mid_drag_cases) {
        SCOPED_TRACE(c.name);
        build();
        for (const auto& [name, value] : c.before) {
            layer_->send(name, value);
        }
        view().press({10, 20});
        host().clear_logs();
        // Armed after the press and fired once, so the first drag is answered and the second is
        // not.
        answer(2, c.selector, c.args);
        view().drag({13, 18});
        EXPECT_EQ(armed_, nullptr) << "the patch heard the code";
        for (const auto& [name, value] : c.between) {
            layer_->send(name, value);
        }
        const auto first_reports = outlets();
        // From the press at (10, 20) the first drag moved by (3, -2). This one must count from
        // (13, 18) and give (2, 7); a start left at the press would give (5, 5).
        view().drag({15, 25});
        EXPECT_EQ(calls(), c.calls);
        // Skips the first drag's text and the one space that joins it to the second's.
        EXPECT_EQ(outlets().substr(first_reports.size() + 1), c.second_drag_reports);
        host().free_patcher(*patcher_);
    }
}

}  // namespace
}  // namespace relay_test
