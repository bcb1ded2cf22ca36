// The keyboard focus and keys of a layer that takes the focus when clicked.
#include "host/max_api.h"
#include "relay/relay_fixture.h"
#include "relay/relay_forms.h"

namespace relay_test {
namespace {

// Clicks give a mode 0 layer the keyboard focus, then keys go in through the view, and the outlet
// text and the target's calls are compared with whole expected strings. build_focused leaves the
// focus events themselves in the logs, so the key tests clear the logs before they send a key. The
// last test goes round the view and calls the key handlers directly, because what it checks is
// their return value.
class FocusKeys : public RelayTest {
protected:
    // Mode 0: the click gives the layer the focus. The press itself is
    // neither reported nor relayed, so only the focus shows.
    void build_focused(const char* target_class = "recorder") {
        build(target_class, {}, 0);
        // The four switches go off before the press, since they decide what that same press and
        // release report and relay.
        layer_->send("out_mousedown", {0});
        layer_->send("out_mouseup", {0});
        layer_->send("pass_mousedown", {0});
        layer_->send("pass_mouseup", {0});
        view().press({10, 20});
        view().release({10, 20});
    }
};

TEST_F(FocusKeys, FocusGainedOnOutletZeroAlone) {
    build_focused();
    EXPECT_EQ(patcher_->focused(), layer_);
    EXPECT_EQ(outlets(), "0:8");
    EXPECT_EQ(calls(), std::vector<std::string>{"focusgained view"});
}

TEST_F(FocusKeys, FocusLostWhenAnotherBoxTakesIt) {
    build_focused();
    Box* other = patcher_->new_box("recorder", {{"patching_rect", {200.0, 0.0, 50.0, 50.0}}});
    ASSERT_NE(other, nullptr);
    // Drops the focusgained entries that build_focused left, so what follows comes from the second
    // press alone. That press at x 210 is inside the other box, which starts at 200, and outside
    // the layer, which ends at 100.
    host().clear_logs();
    view().press({210, 10});
    EXPECT_EQ(patcher_->focused(), other);
    EXPECT_EQ(outlets(), "0:9");
    EXPECT_EQ(calls(), std::vector<std::string>{"focuslost view"});
}

TEST_F(FocusKeys, LayerOfModeOneNeverTakesTheFocus) {
    build();
    view().press({10, 20});
    view().release({10, 20});
    EXPECT_NE(patcher_->focused(), layer_);
    EXPECT_EQ(outlets(), joined({report(1, 10, 20), report(0, 10, 20)}));
}

// The arguments go in as code, modifiers, character, but leave the outlets from 3 down to 0 as
// modifiers, character, code, event. Key 65, 0, 97 gives "3:0 2:97. 1:65. 0:11": the points mark
// floats, while the target's own call keeps integers.
struct KeyCase {
    const char* name;
    bool up;
    Dict options;
    int32_t keycode;
    int32_t mods;
    int32_t textchar;
    const char* outlets;
    std::vector<std::string> calls;
};

const KeyCase key_cases[] = {
    {"key: modifiers, character, code, 11; relayed in the host's order",
     false, {}, 65, 0, 97, "3:0 2:97. 1:65. 0:11", {"key view 65 0 97"}},
    {"keyup: the same with 12", true, {}, 65, 2, 65, "3:2 2:65. 1:65. 0:12", {"keyup view 65 2 65"}},
    {"a negative key code goes out as a float", false, {}, -9, 0, 0, "3:0 2:0. 1:-9. 0:11", {"key view -9 0 0"}},
    {"key not reported", false, {{"out_key", {0}}}, 65, 0, 97, "", {"key view 65 0 97"}},
    {"key not relayed", false, {{"pass_key", {0}}}, 65, 0, 97, "3:0 2:97. 1:65. 0:11", {}},
    {"keyup has switches of its own", true, {{"out_key", {0}}, {"pass_key", {0}}}, 66, 0, 98,
     "3:0 2:98. 1:66. 0:12", {"keyup view 66 0 98"}},
};

TEST_F(FocusKeys, KeysReportedAndRelayed) {
    for (const auto& c : key_cases) {
        SCOPED_TRACE(c.name);
        build_focused();
        for (const auto& [name, value] : c.options) {
            layer_->send(name, value);
        }
        host().clear_logs();
        if (c.up) {
            view().keyup(c.keycode, c.mods, c.textchar);
        } else {
            view().key(c.keycode, c.mods, c.textchar);
        }
        EXPECT_EQ(outlets(), c.outlets);
        EXPECT_EQ(calls(), c.calls);
        // Each case builds a new patcher, so switches set by one case cannot reach the next.
        host().free_patcher(*patcher_);
    }
}

TEST_F(FocusKeys, UnmatchedNameWarnsAndDropsTheKey) {
    build_focused();
    layer_->send("target", {"nobody"});
    // Cleared after the target is set, so the warning counted below comes from the key's own
    // look-up. That failed look-up also holds back the report.
    host().clear_logs();
    view().key(65, 0, 97);
    EXPECT_EQ(outlets(), "");
    EXPECT_EQ(warnings(), std::vector<std::string>{unmatched_warning("nobody")});

    // With the relay off nothing is looked up, and the key is reported.
    layer_->send("pass_key", {0});
    host().clear_logs();
    view().key(65, 0, 97);
    EXPECT_EQ(outlets(), "3:0 2:97. 1:65. 0:11");
    EXPECT_TRUE(warnings().empty());
}

struct UsedCase {
    const char* name;
    const char* target;  // the name set before the key; null leaves "t"
    long out;
    long pass;
    // Expected return value: 1 when the key was reported or relayed. A failed look-up gives 0 even
    // with both switches on.
    long used;
};

const UsedCase used_cases[] = {
    {"reported and relayed", nullptr, 1, 1, 1},
    {"relayed only", nullptr, 0, 1, 1},
    {"reported only", nullptr, 1, 0, 1},
    {"neither", nullptr, 0, 0, 0},
    {"no target and no report", "", 0, 1, 0},
    {"the look-up failed", "nobody", 1, 1, 0},
};

// The host asks the key handlers whether the key was used.
TEST_F(FocusKeys, KeyTellsTheHostWhetherItWasUsed) {
    for (const auto& c : used_cases) {
        SCOPED_TRACE(c.name);
        build();
        if (c.target) {
            // Null skips this line, an empty string sends no atoms and so clears the target, and
            // other text sets the name.
            layer_->set_attr("target", *c.target ? Atoms{c.target} : Atoms{});
        }
        for (const char* name : {"key", "keyup"}) {
            layer_->send(std::string("out_") + name, {c.out});
            layer_->send(std::string("pass_") + name, {c.pass});
            // The pointer found by name must be cast back to the handler's real type before the
            // call, as calling through another function type is undefined. The assertion below
            // ends the test on null before that call.
            auto handler = reinterpret_cast<t_key_method>(
                reinterpret_cast<void (*)()>(zgetfn(layer_->object(), gensym(name))));
            ASSERT_NE(handler, nullptr);
            EXPECT_EQ(handler(layer_->object(), view().object(), 65, 0, 97), c.used) << name;
        }
        host().free_patcher(*patcher_);
    }
}

}  // namespace
}  // namespace relay_test
