// The wheel: clipping, the six-outlet report, the relay, and a layer that
// lets the wheel through to the box below.
#include <limits>

#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

class Wheel : public RelayTest {};

struct WheelCase {
    const char* name;
    long clip;
    double dx;
    double dy;
    int32_t mods;
    // Kept as text because NaN does not equal itself and -0.0 equals 0.0: comparing numbers would
    // fail the NaN row and miss the lost sign of a zero.
    const char* out_dx;  // as reported and relayed
    const char* out_dy;
};

const WheelCase wheel_cases[] = {
    {"unclipped deltas pass unchanged", 0, 0.25, -3.0, 0, "0.25", "-3."},
    {"clipped to their sign", 1, 0.25, -3.0, 0, "1.", "-1."},
    {"clipped zeros of both signs are +0", 1, 0.0, -0.0, 0, "0.", "0."},
    {"unclipped zeros keep their sign", 0, 0.0, -0.0, 0, "0.", "-0."},
    {"clipped NaN is +0", 1, nan, 2.0, 0, "0.", "1."},
    {"unclipped NaN passes", 0, nan, 2.0, 0, "nan", "2."},
    {"clipped infinities keep their sign", 1, inf, -inf, 0, "1.", "-1."},
    {"unclipped infinities pass", 0, inf, -inf, 0, "inf", "-inf"},
    {"modifiers as the host gave them", 1, -0.5, 0.5, 6, "-1.", "1."},
    {"any non-zero clip byte is on", 7, 3.0, 0.0, 0, "1.", "0."},
};

TEST_F(Wheel, ReportedRightToLeftAndRelayedWithTheSameDeltas) {
    for (const auto& c : wheel_cases) {
        SCOPED_TRACE(c.name);
        build();
        layer_->send("wheel_delta_clip", {c.clip});
        // Drops whatever building the layer and setting the clip logged, so the strings below
        // describe the wheel event alone.
        host().clear_logs();

        view().wheel({10, 20}, c.dx, c.dy, c.mods);

        const std::string mods = std::to_string(c.mods);
        // The log keeps the order in which the outlets fired, highest first, with the event code 6
        // last. The first row gives "5:-3. 4:0.25 3:0 2:20. 1:10. 0:6".
        EXPECT_EQ(outlets(), std::string("5:") + c.out_dy + " 4:" + c.out_dx + " 3:" + mods + " 2:20. 1:10. 0:6");
        // The relayed call has the modifiers before the deltas and dx before dy, and the deltas
        // are the clipped ones when clipping is on.
        EXPECT_EQ(calls(), std::vector<std::string>{std::string("mousewheel view 10. 20. ") + mods + " " + c.out_dx +
                                                    " " + c.out_dy});
        host().free_patcher(*patcher_);
    }
}

struct SwitchCase {
    const char* name;
    Dict options;
    bool reported;
    bool relayed;
};

const SwitchCase switch_cases[] = {
    {"report off", {{"out_mousewheel", {0}}}, false, true},
    {"relay off", {{"pass_mousewheel", {0}}}, true, false},
    {"no target name", {{"target", {}}}, true, false},
};

// Each row changes one option of a freshly built layer. Report and relay work apart from each
// other: switching one off leaves the other as it was.
TEST_F(Wheel, SwitchesAct) {
    for (const auto& c : switch_cases) {
        SCOPED_TRACE(c.name);
        build();
        for (const auto& [name, value] : c.options) {
            layer_->set_attr(name, value);
        }
        host().clear_logs();
        view().wheel({10, 20}, 0.0, 1.0);
        EXPECT_EQ(outlets(), c.reported ? "5:1. 4:0. 3:0 2:20. 1:10. 0:6" : "");
        EXPECT_EQ(calls().size(), c.relayed ? 1u : 0u);
        // An empty target name means there is nothing to relay to, so it brings no warning, unlike
        // a name that matches no box.
        EXPECT_TRUE(host().console().empty());
        host().free_patcher(*patcher_);
    }
}

TEST_F(Wheel, IgnoredWheelReachesTheBoxBelow) {
    build();
    // Clipping tells the layer's relay (1.) from the host's own delivery (3.).
    layer_->send("wheel_delta_clip", {1});
    // Without a mousewheel method the layer is passed over and the host delivers the event to the
    // box below with its delta of 3 unclipped.
    layer_->send("ignorewheel", {1});
    EXPECT_FALSE(layer_->has_method("mousewheel"));
    host().clear_logs();
    view().wheel({10, 20}, 0.0, 3.0);
    EXPECT_EQ(outlets(), "") << "the layer has no wheel, whatever its switches say";
    EXPECT_EQ(calls(), std::vector<std::string>{"mousewheel view 10. 20. 0 0. 3."});

    layer_->send("ignorewheel", {0});
    EXPECT_TRUE(layer_->has_method("mousewheel"));
    host().clear_logs();
    view().wheel({10, 20}, 0.0, 3.0);
    EXPECT_EQ(outlets(), "5:1. 4:0. 3:0 2:20. 1:10. 0:6");
    // One call only: with its handler back the layer takes the wheel, and the box below hears it
    // just through the relay, clipped from 3 to 1.
    EXPECT_EQ(calls(), std::vector<std::string>{"mousewheel view 10. 20. 0 0. 1."});
}

TEST_F(Wheel, UnmatchedNameDropsTheWheel) {
    build();
    layer_->send("target", {"nobody"});
    host().clear_logs();
    view().wheel({10, 20}, 0.0, 1.0);
    // A name that matches nothing silences the report too, whereas the empty name in the table
    // above still reports.
    EXPECT_EQ(outlets(), "");
    EXPECT_EQ(warnings(), std::vector<std::string>{unmatched_warning("nobody")});
}

}  // namespace
}  // namespace relay_test
