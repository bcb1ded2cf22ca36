// Modifier words with the high bit set, or negative as a whole, keep their
// sign on outlet 3 and reach the target unchanged.
#include <cstdint>
#include <limits>

#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

// Sends extreme modifier words through pointer events, keys and a drag with forced shift, and
// compares both the value on outlet 3 and the word the target receives. Expected texts are made by
// widening the int32_t to long long or by printing it directly, both of which keep the sign: -1
// must read "-1", not 4294967295. The pointer steps run in sequence on one layer, each relying on
// the button and hover state left by the one before.
constexpr int32_t i32_min = std::numeric_limits<int32_t>::min();

// In turn: all bits set, the top bit alone, the top bit with ordinary flags beside it, and all
// bits but the top one as the positive extreme.
const int32_t modifier_words[] = {-1, i32_min, i32_min | headless::mods::right_button | headless::mods::shift,
                                  std::numeric_limits<int32_t>::max()};

class Modifiers : public RelayTest {};

// The members are plain function pointers, so the lambdas in the table cannot capture anything and
// get the modifiers as an argument.
struct Step {
    const char* name;
    void (*act)(View&, int32_t mods);
    std::string (*reports)(long long mods);
    std::string (*call)(long long mods);
};

// In this order: the press takes the drag, the hover starts outside.
const Step pointer_steps[] = {
    {"press", [](View& v, int32_t m) { v.press({10, 20}, m); }, [](long long m) { return report(1, 10, 20, m); },
     [](long long m) { return call("mousedown", 10, 20, m); }},
    {"drag", [](View& v, int32_t m) { v.drag({13, 18}, m); }, [](long long m) { return report(2, 13, 18, m); },
     [](long long m) { return call("mousedrag", 13, 18, m); }},
    {"release", [](View& v, int32_t m) { v.release({13, 18}, m); }, [](long long m) { return report(0, 13, 18, m); },
     [](long long m) { return call("mouseup", 13, 18, m); }},
    {"double click", [](View& v, int32_t m) { v.doubleclick({13, 18}, m); },
     [](long long m) { return report(7, 13, 18, m); }, [](long long m) { return call("mousedoubleclick", 13, 18, m); }},
    {"wheel", [](View& v, int32_t m) { v.wheel({13, 18}, 0, 1, m); },
     [](long long m) { return "5:1. 4:0. " + report(6, 13, 18, m); },
     [](long long m) { return call("mousewheel", 13, 18, m) + " 0. 1."; }},
    {"leave", [](View& v, int32_t m) { v.move({150, 150}, m); }, [](long long m) { return report(4, 150, 150, m); },
     [](long long m) { return call("mouseleave", 150, 150, m); }},
};

TEST_F(Modifiers, KeepTheirSignOnPointerEvents) {
    for (int32_t mods : modifier_words) {
        SCOPED_TRACE(mods);
        build();
        // With this switch on, a drag would send a code 10 report after its code 2, and the drag
        // step expects a single report.
        layer_->send("out_mousedragdelta", {0});
        // Hovering already, so the leave step has something to leave.
        view().move({30, 30}, mods);
        EXPECT_EQ(outlets(), report(3, 30, 30, mods));
        // The host follows the enter with a move at the same point: both are relayed, but only the
        // enter is reported.
        EXPECT_EQ(calls(),
                  (std::vector<std::string>{call("mouseenter", 30, 30, mods), call("mousemove", 30, 30, mods)}));
        host().clear_logs();

        for (const Step& s : pointer_steps) {
            SCOPED_TRACE(s.name);
            s.act(view(), mods);
            EXPECT_EQ(outlets(), s.reports(mods));
            EXPECT_EQ(calls(), std::vector<std::string>{s.call(mods)});
            // Each step is compared by itself, so the logs are emptied while the layer keeps its
            // state.
            host().clear_logs();
        }
        host().free_patcher(*patcher_);
    }
}

TEST_F(Modifiers, KeepTheirSignOnKeys) {
    for (int32_t mods : modifier_words) {
        SCOPED_TRACE(mods);
        // Mode 0, because the keys below reach the layer only once the press has given it the
        // focus.
        build("recorder", {}, 0);
        layer_->send("pass_mousedown", {0});
        layer_->send("out_mousedown", {0});
        view().press({10, 20});
        host().clear_logs();

        view().key(65, mods, 97);
        view().keyup(65, mods, 97);
        const std::string m = std::to_string(mods);
        EXPECT_EQ(outlets(), "3:" + m + " 2:97. 1:65. 0:11 3:" + m + " 2:97. 1:65. 0:12");
        EXPECT_EQ(calls(), (std::vector<std::string>{"key view 65 " + m + " 97", "keyup view 65 " + m + " 97"}));
        host().free_patcher(*patcher_);
    }
}

// Forcing shift sets one bit of the relayed word and leaves its sign alone.
TEST_F(Modifiers, ForcedShiftKeepsTheSign) {
    struct Case {
        int32_t mods;
        long long relayed;
    };
    // The forced bit is worth 2. The lowest value goes from -2147483648 to -2147483646, -1 has the
    // bit set already and stays, and -4, whose two lowest bits are clear, becomes -2.
    const Case cases[] = {{i32_min, (long long)i32_min + 2}, {-1, -1}, {-4, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mods);
        build();
        layer_->send("out_mousedragdelta", {0});
        layer_->send("force_shift_drag", {1});
        view().press({10, 20}, c.mods);
        host().clear_logs();
        view().drag({13, 18}, c.mods);
        // The report keeps the word as it came in; only the relayed call carries the forced bit.
        EXPECT_EQ(outlets(), report(2, 13, 18, c.mods));
        EXPECT_EQ(calls(), std::vector<std::string>{call("mousedrag", 13, 18, c.relayed)});
        host().free_patcher(*patcher_);
    }
}

}  // namespace
}  // namespace relay_test
