// Inside Live a relayed press also opens the target's context menu on the
// right button and then, from the low-priority queue, gives it the focus.
#include <functional>

#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

const headless::PatcherOptions live = {.in_live = true};

class LivePress : public RelayTest {
protected:
    // The host keeps its observers for its lifetime; this one forwards to
    // whatever reaction the running case set.
    void watch_received() {
        host().on_received([this](const headless::Received& r) {
            if (react_) {
                react_(r);
            }
        });
    }
    std::function<void(const headless::Received&)> react_;
};

struct LiveCase {
    const char* name;
    bool in_live;
    const char* target_class;
    Dict options;
    int32_t mods;
    std::vector<std::string> at_press;    // before the press returns
    std::vector<std::string> after_idle;  // what the queue adds
};

const LiveCase live_cases[] = {
    {"right button: the menu at once, the focus later", true, "recorder", {}, 0x20,
     {call("mousedown", 10, 20, 0x20), "boxcontextmenu view"}, {"focusgained view"}},
    {"no right button: the focus alone", true, "recorder", {}, 0, {call("mousedown", 10, 20)},
     {"focusgained view"}},
    {"outside Live: neither", false, "recorder", {}, 0x20, {call("mousedown", 10, 20, 0x20)}, {}},
    {"press not relayed: neither", true, "recorder", {{"pass_mousedown", {0}}}, 0x20, {}, {}},
    {"no target name: neither", true, "recorder", {{"target", {}}}, 0x20, {}, {}},
    {"relayed to a target without a press handler: both", true, "recorder_mtdrag", {}, 0x20,
     {"boxcontextmenu view"}, {"focusgained view"}},
    {"a live. control: its own context menu at once, the focus later", true, "live.dial", {}, 0x20,
     {call("mousedown", 10, 20, 0x20), "boxcontextmenu view"}, {"focusgained view"}},
    // The pad has no context menu of its own, so the menu step reaches nothing.
    {"multitouch target: mt_mousedown, then the focus", true, "mtpad", {}, 0x20,
     {mt_call("mt_mousedown", 10, 20, 0x20)}, {"focusgained view"}},
};

TEST_F(LivePress, MenuAndFocusFollowTheRelay) {
    for (const auto& c : live_cases) {
        SCOPED_TRACE(c.name);
        build(c.target_class, {.in_live = c.in_live});
        for (const auto& [name, value] : c.options) {
            layer_->set_attr(name, value);
        }
        host().clear_logs();

        view().press({10, 20}, c.mods);
        EXPECT_EQ(calls(), c.at_press);
        EXPECT_EQ(outlets(), report(1, 10, 20, c.mods)) << "the Live steps report nothing";
        host().clear_logs();
        host().idle();
        EXPECT_EQ(calls(), c.after_idle);
        EXPECT_EQ(outlets(), "");
        host().free_patcher(*patcher_);
    }
}

TEST_F(LivePress, FocusGoesToTheTargetBoundWhenTheQueueRuns) {
    build("recorder", live);
    // Beside the layer, so the press still lands on the layer.
    Box* second = patcher_->new_box("recorder", {{"patching_rect", {200.0, 0.0, 50.0, 50.0}}});
    second->set_varname("t2");
    view().press({10, 20});
    layer_->set_attr("target", {"t2"});
    host().clear_logs();
    host().idle();
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(calls_of(second), std::vector<std::string>{"focusgained view"});
}

struct PendingCase {
    const char* name;
    void (*meanwhile)(Patcher&, Box& layer, Box& target);
};

// Between the press and the queue running its focus step.
const PendingCase pending_cases[] = {
    {"layer deleted", [](Patcher& p, Box& layer, Box&) { p.delete_box(layer); }},
    {"target deleted", [](Patcher& p, Box&, Box& target) { p.delete_box(target); }},
    {"target unbound", [](Patcher&, Box& layer, Box&) { layer.set_attr("target", {}); }},
    {"target renamed", [](Patcher&, Box&, Box& target) { target.set_varname("gone"); }},
};

TEST_F(LivePress, FocusStepFindsNothingToFocus) {
    for (const auto& c : pending_cases) {
        SCOPED_TRACE(c.name);
        build("recorder", live);
        view().press({10, 20});
        c.meanwhile(*patcher_, *layer_, *target_);
        host().clear_logs();
        host().idle();
        for (const auto& r : host().received()) {
            EXPECT_NE(r.method, "focusgained");
        }
        host().free_patcher(*patcher_);
    }
}

struct OwnPressCase {
    const char* name;
    // What the target's own press handler does, as a patch reacting to it would.
    void (*on_press)(Patcher&, Box& target, Box& other);
    const char* warning;                   // from the queued look-up; null: none
    std::vector<std::string> other_calls;  // what the other recorder gets from the queue
};

const OwnPressCase own_press_cases[] = {
    {"renames itself", [](Patcher&, Box& target, Box&) { target.set_varname("gone"); },
     "there's currently no object with the scripting-name: t ", {}},
    {"deletes itself", [](Patcher& p, Box& target, Box&) { p.delete_box(target); },
     "there's currently no object with the scripting-name: t ", {}},
    {"hands its name to another box",
     [](Patcher&, Box& target, Box& other) {
         target.set_varname("gone");
         other.set_varname("t");
     },
     nullptr, {"focusgained view"}},
};

// The target's own mousedown runs inside the relay and can unbind the layer
// before the Live steps: the menu is then skipped, and the focus step finds
// whatever the queued look-up bound.
TEST_F(LivePress, TargetUnboundByItsOwnPress) {
    watch_received();
    for (const auto& c : own_press_cases) {
        SCOPED_TRACE(c.name);
        build("recorder", live);
        Box* other = patcher_->new_box("recorder", {{"patching_rect", {200.0, 0.0, 50.0, 50.0}}});
        ASSERT_NE(other, nullptr);
        Box* target = target_;
        bool fired = false;
        react_ = [&](const headless::Received& r) {
            if (r.box == target && r.method == "mousedown" && !fired) {
                fired = true;
                c.on_press(*patcher_, *target, *other);
            }
        };
        host().clear_logs();

        view().press({10, 20}, 0x20);
        EXPECT_TRUE(fired);
        EXPECT_EQ(calls_of(target), std::vector<std::string>{call("mousedown", 10, 20, 0x20)})
            << "no context menu for a target that let go";
        EXPECT_TRUE(calls_of(other).empty());
        host().clear_logs();
        host().idle();
        react_ = nullptr;

        for (const auto& r : host().received()) {
            EXPECT_EQ(r.box, other) << r.method;
        }
        EXPECT_EQ(calls_of(other), c.other_calls);
        EXPECT_EQ(warnings(), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
        host().free_patcher(*patcher_);
    }
}

TEST_F(LivePress, FocusStepSkipsAViewClosedMeanwhile) {
    build("recorder", {.in_live = true, .views = 2});
    View* second = patcher_->view(1);
    ASSERT_NE(second, nullptr);
    second->press({10, 20});
    EXPECT_EQ(calls(), std::vector<std::string>{"mousedown view1 10. 20. 0"});
    patcher_->close_view(*second);
    host().clear_logs();
    host().idle();
    EXPECT_TRUE(calls().empty());

    // Through a view still open, the focus arrives.
    view().press({10, 20});
    host().clear_logs();
    host().idle();
    EXPECT_EQ(calls(), std::vector<std::string>{"focusgained view"});
}

}  // namespace
}  // namespace relay_test
