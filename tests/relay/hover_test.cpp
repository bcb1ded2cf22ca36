// Enter, move, leave and double click over the layer.
#include <cmath>
#include <limits>

#include "host/max_api.h"
#include "relay/relay_fixture.h"
#include "relay/relay_forms.h"

namespace relay_test {
namespace {

// Feeds enters, moves and leaves to the layer and checks which are reported and which are relayed.
// The table-driven test calls the layer's handlers directly and turns other steps into attribute
// messages, while the remaining tests move the pointer through the view. A move is reported only
// if it differs from the stored hover position, which enters and reported moves set, but it is
// relayed either way. Results are compared as whole texts, so an extra, lost or reordered report
// fails.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class Hover : public RelayTest {
protected:
    // The host calls a move only after an enter at the same point, so the
    // comparison with the last hover position is shown by calling the
    // layer's own handlers as the host would.
    void call_handler(const char* name, Point p) {
        auto handler = reinterpret_cast<t_mouse_method>(
            reinterpret_cast<void (*)()>(zgetfn(layer_->object(), gensym(name))));
        // A fatal assertion in a helper returns from the helper alone: the handler is not called
        // on null, but the calling test goes on with its next step.
        ASSERT_NE(handler, nullptr) << name;
        handler(layer_->object(), view().object(), {p.x, p.y}, 0);
    }
};

struct Step {
    const char* what;  // "mouseenter", "mousemove", "mouseleave", or an attribute set to x
    // For an attribute step x is the value, cut to a long, and y is ignored.
    double x;
    double y;
};

struct HoverCase {
    const char* name;
    std::vector<Step> steps;
    // Expected reports in order. Relays are not listed here, as the test counts them from the
    // steps.
    std::vector<std::string> reports;
};

// In the third case the enter stores (10, 20), so the move to (10, 20) is silent and the one to
// (10, 21) gives code 5. In the out_mousemove case the move to (30, 30) is not stored while the
// switch is off: (10, 20) still matches the enter and stays silent, and the later (30, 30) is
// reported.
const HoverCase hover_cases[] = {
    {"a move before any enter is reported", {{"mousemove", 5, 5}}, {report(5, 5, 5)}},
    {"unless it is at the start value", {{"mousemove", -32000, -32000}}, {}},
    {"enter then a move at the same point: the enter alone",
     {{"mouseenter", 10, 20}, {"mousemove", 10, 20}, {"mousemove", 10, 21}},
     {report(3, 10, 20), report(5, 10, 21)}},
    {"a reported move is the next comparison",
     {{"mousemove", 1, 2}, {"mousemove", 1, 2}, {"mousemove", 2, 2}},
     {report(5, 1, 2), report(5, 2, 2)}},
    {"a NaN never equals, new or stored",
     {{"mousemove", nan, 5}, {"mousemove", nan, 5}, {"mousemove", 5, nan}, {"mousemove", 1, 1}, {"mousemove", 1, 1}},
     {report(5, nan, 5), report(5, nan, 5), report(5, 5, nan), report(5, 1, 1)}},
    {"with out_mousemove off moves leave the last position alone",
     {{"mouseenter", 10, 20},
      {"out_mousemove", 0, 0},
      {"mousemove", 30, 30},
      {"out_mousemove", 1, 0},
      {"mousemove", 10, 20},
      {"mousemove", 30, 30}},
     {report(3, 10, 20), report(5, 30, 30)}},
    {"an enter that neither reports nor relays still sets the position",
     {{"out_mouseenter", 0, 0}, {"pass_mouseenter", 0, 0}, {"mouseenter", 10, 20}, {"mousemove", 10, 20}},
     {}},
    {"leave and enter at one point are both reported, a move there is not",
     {{"mouseenter", 10, 20}, {"mouseleave", 10, 20}, {"mouseenter", 10, 20}, {"mousemove", 10, 20}},
     {report(3, 10, 20), report(4, 10, 20), report(3, 10, 20)}},
    {"a leave does not move the last position",
     {{"mouseenter", 10, 20}, {"mouseleave", 50, 50}, {"mousemove", 10, 20}, {"mousemove", 50, 50}},
     {report(3, 10, 20), report(4, 50, 50), report(5, 50, 50)}},
};

TEST_F(Hover, MoveComparesWithTheLastHover) {
    for (const auto& c : hover_cases) {
        SCOPED_TRACE(c.name);
        build();
        int moves = 0;
        for (const Step& s : c.steps) {
            const std::string what = s.what;
            // The prefix alone tells a handler step from an attribute step, so an attribute whose
            // name starts with "mouse" would be called as a handler.
            if (what.rfind("mouse", 0) == 0) {
                call_handler(s.what, {s.x, s.y});
                // Counts silent moves too, because the relay does not depend on the comparison.
                moves += what == "mousemove";
            } else {
                layer_->send(what, {(long)s.x});
            }
        }
        EXPECT_EQ(outlets(), joined(c.reports));
        // Every move is relayed, reported or not.
        int relayed = 0;
        // The trailing space in the prefix limits the match to the method of exactly that name.
        for (const auto& call_text : calls()) {
            relayed += call_text.rfind("mousemove ", 0) == 0;
        }
        EXPECT_EQ(relayed, moves);
        host().free_patcher(*patcher_);
    }
}

TEST_F(Hover, PersonMovingOverTheLayer) {
    build();
    view().move({10, 20});
    EXPECT_EQ(outlets(), report(3, 10, 20)) << "the host's move after the enter is at the same point";
    view().move({10, 21});
    // The logs are not cleared between the two moves, so the expected texts still include the
    // enter.
    EXPECT_EQ(outlets(), joined({report(3, 10, 20), report(5, 10, 21)}));
    EXPECT_EQ(calls(), (std::vector<std::string>{call("mouseenter", 10, 20), call("mousemove", 10, 20),
                                                 call("mousemove", 10, 21)}));
}

TEST_F(Hover, MoveNeverLooksTheTargetUp) {
    build();
    layer_->send("target", {"nobody"});
    host().clear_logs();
    // With the enter's relay off, the moves are the only events sent here whose relay is still on,
    // so the empty warning list speaks for them.
    layer_->send("pass_mouseenter", {0});
    view().move({10, 20});
    view().move({10, 21});
    EXPECT_EQ(outlets(), joined({report(3, 10, 20), report(5, 10, 21)}));
    EXPECT_TRUE(warnings().empty());
}

struct FormCase {
    const char* name;
    const char* target_class;
    std::vector<std::string> calls;
};

// Enter at (10, 20), a move, a double click there, then out of both boxes.
const FormCase form_cases[] = {
    {"plain target",
     "recorder",
     {call("mouseenter", 10, 20), call("mousemove", 10, 20), call("mousedoubleclick", 10, 20),
      call("mouseleave", 150, 150)}},
    {"multitouch target: enter and leave through mt_",
     "mtpad",
     {mt_call("mt_mouseenter", 10, 20), call("mousemove", 10, 20), call("mousedoubleclick", 10, 20),
      mt_call("mt_mouseleave", 150, 150)}},
    {"multitouch without mt_mouseenter sees no enter or leave at all",
     "recorder_mtdrag",
     {call("mousemove", 10, 20), call("mousedoubleclick", 10, 20)}},
};

TEST_F(Hover, EnterAndLeaveTakeTheMultitouchForm) {
    for (const auto& c : form_cases) {
        SCOPED_TRACE(c.name);
        build(c.target_class);
        view().move({10, 20});
        view().doubleclick({10, 20});
        // Both boxes end at 100, so this point is outside them and causes the leave.
        view().move({150, 150});
        std::vector<std::string> seen;
        // The search looks anywhere in the text, so mt_mousedown and mt_mouseup are dropped as
        // well, while mousedoubleclick contains neither word and is kept.
        for (const auto& s : calls()) {
            // A double click may come with its own presses; only the hover
            // calls and the double click matter here.
            if (s.find("mousedown") == std::string::npos && s.find("mouseup") == std::string::npos) {
                seen.push_back(s);
            }
        }
        EXPECT_EQ(seen, c.calls);
        host().free_patcher(*patcher_);
    }
}

}  // namespace
}  // namespace relay_test
