// Inside Live a relayed press also opens the target's context menu on the
// right button and then, from the low-priority queue, gives it the focus.
#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

constexpr headless::PatcherOptions live = {.in_live = true};

class LivePress : public RelayTest {};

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
