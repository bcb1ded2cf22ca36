// The two options whose setters change the host's state of the box: the
// wheel handler (ignorewheel) and drag-delta mode (draghide).
#include <optional>

#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

class Setters : public RelayTest {
protected:
    // For ignorewheel the test is negated: the option is on when the box has lost its mousewheel
    // method. Any other name reads drag-delta mode, so true means "in effect" for both options.
    bool host_state(const std::string& attr) {
        return attr == "ignorewheel" ? !layer_->has_method("mousewheel") : layer_->in_drag_delta_mode();
    }
};

struct SetterCase {
    const char* name;
    const char* attr;
    std::optional<long> before;  // set first, when given
    Atoms args;
    long stored;
    bool on;  // wheel ignored, or drag-delta mode
};

// The option keeps the low byte of its argument: 256 is 0x100 and stores 0, 257 is 0x101 and
// stores 1. Rows without an argument set a value first, so that an unchanged value can be told
// from a default.
const SetterCase setter_cases[] = {
    {"ignorewheel 1 removes the wheel handler", "ignorewheel", std::nullopt, {1}, 1, true},
    {"ignorewheel 0 adds it back", "ignorewheel", 1, {0}, 0, false},
    {"ignorewheel 256 stores 0 and keeps the handler", "ignorewheel", std::nullopt, {256}, 0, false},
    {"ignorewheel 257 stores 1", "ignorewheel", std::nullopt, {257}, 1, true},
    {"ignorewheel without argument leaves it on", "ignorewheel", 1, {}, 1, true},
    {"ignorewheel without argument leaves it off", "ignorewheel", 0, {}, 0, false},
    {"draghide 1 enters drag-delta mode", "draghide", std::nullopt, {1}, 1, true},
    {"draghide 0 leaves it", "draghide", 1, {0}, 0, false},
    {"draghide 256 stores 0 and stays out", "draghide", std::nullopt, {256}, 0, false},
    {"draghide 256 after 1 leaves the mode", "draghide", 1, {256}, 0, false},
    {"draghide without argument leaves it on", "draghide", 1, {}, 1, true},
    {"draghide without argument leaves it off", "draghide", 0, {}, 0, false},
};

TEST_F(Setters, ReadyLayerAppliesTheStoredByteAtOnce) {
    for (const auto& c : setter_cases) {
        SCOPED_TRACE(c.name);
        build();
        // Asks whether a value was given, not whether it is non-zero, so a before of 0 is sent as
        // well.
        if (c.before) {
            layer_->send(c.attr, {*c.before});
        }
        layer_->send(c.attr, c.args);
        EXPECT_EQ(layer_->attr(c.attr), Atoms{c.stored});
        // No idle() has run since the send, so the setter itself must have changed the host's
        // state.
        EXPECT_EQ(host_state(c.attr), c.on);
        EXPECT_EQ(host().pending(), 0u) << "nothing left queued";
        host().free_patcher(*patcher_);
    }
}

TEST_F(Setters, SavedDraghideAppliesWhenTheQueueRuns) {
    patcher_ = &new_patcher();
    layer_ = add_box("zelvane", "", {{"draghide", {1}}});
    EXPECT_EQ(layer_->attr("draghide"), Atoms{1});
    // A saved value can be read back at once, but the box enters the mode only when idle() runs
    // the queue.
    EXPECT_FALSE(layer_->in_drag_delta_mode());
    host().idle();
    EXPECT_TRUE(layer_->in_drag_delta_mode());
}

TEST_F(Setters, Draghide256NeverFreezesTheCursor) {
    build();
    layer_->send("draghide", {256});
    layer_->send("out_mousedragdelta", {0});
    host().clear_logs();
    view().press({10, 20});
    view().drag({13, 18});
    // Checked between drag and release, while a hidden cursor would still be hidden.
    EXPECT_FALSE(host().drag_cursor_hidden());
    // Released away from the last drag point, so a report that repeated 13, 18 would not pass for
    // the release position.
    view().release({16, 26});
    // Positions as the host gave them, the release included.
    EXPECT_EQ(outlets(), joined({report(1, 10, 20), report(2, 13, 18), report(0, 16, 26)}));
    EXPECT_EQ(calls(), (std::vector<std::string>{call("mousedown", 10, 20), call("mousedrag", 13, 18),
                                                 call("mouseup", 16, 26)}));
}

// Off the main thread the host's state of the box is handed to the main
// thread; on it nothing waits.
TEST_F(Setters, OtherThreadHandsTheWorkToTheMainThread) {
    build();
    host().on_other_thread([&] {
        layer_->send("draghide", {1});
        layer_->send("ignorewheel", {1});
    });
    EXPECT_EQ(layer_->attr("draghide"), Atoms{1});
    EXPECT_EQ(layer_->attr("ignorewheel"), Atoms{1});
    // The stored bytes above already hold the new values, while the mode and the handler are as
    // build() left them until idle() runs the queued work.
    EXPECT_FALSE(layer_->in_drag_delta_mode());
    EXPECT_TRUE(layer_->has_method("mousewheel"));
    host().idle();
    EXPECT_TRUE(layer_->in_drag_delta_mode());
    EXPECT_FALSE(layer_->has_method("mousewheel"));
}

}  // namespace
}  // namespace relay_test
