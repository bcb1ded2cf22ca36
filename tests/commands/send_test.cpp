/*
 * Drives the layer's send message and checks what reaches the target: events arrive with the
 * patcher view in front and some missing values filled in, while other messages pass through with
 * their atoms unchanged. SendTest lays out and settles one layer over a recorder, and two of the
 * table tests reuse that pair for their rows, clearing the logs before each send. Tests that need
 * an unbound, viewless or multitouch setup build their own patcher, where the order of adding
 * boxes and settling decides whether the layer is bound. Refusals are checked through the exact
 * errors and the lack of calls.
 */
#include "commands/commands_fixture.h"

using headless::Atom;
using headless::Atoms;

namespace {

class SendTest : public LayerOverRecorderTest {
protected:
    void SetUp() override {
        LayerOverRecorderTest::SetUp();
        lay_out();
        // The queued look-up runs here, so the tests start with a bound layer.
        settle();
    }
};

struct SendCase {
    const char* name;
    Atoms args;
    const char* error;   // null: none
    const char* method;  // null: the target gets nothing
    bool view;           // the call hands the view on first
    // Arguments after the view, in the order the target gets them. Positions are listed as floats
    // and modifiers as integers, so {"mousedown", 10} becomes 10.0, 0.0, 0.
    Atoms values;
};

// Missing press coordinates become 0, but a leave uses -1 for each one, which lies outside the
// box, so {"mouseleave", 5} gives 5.0, -1.0, 0. Drags, moves, drag deltas and wheels have no
// default coordinates and are refused with an error of their own. Modifiers lose their fraction:
// 6.9 arrives as 6. For keys the sender writes code, character, modifiers and the target gets
// code, modifiers, character, so 65, 97, 2 arrives as 65, 2, 97.
const SendCase send_cases[] = {
    {"no arguments", {}, "missing args", nullptr, false, {}},
    {"press defaults to the origin", {"mousedown"}, nullptr, "mousedown", true, {0.0, 0.0, 0}},
    {"press with x alone", {"mousedown", 10}, nullptr, "mousedown", true, {10.0, 0.0, 0}},
    {"press with every value", {"mousedown", 10, 20, 2}, nullptr, "mousedown", true, {10.0, 20.0, 2}},
    {"values past the last read are ignored", {"mousedown", 1, 2, 3, 4, 5}, nullptr, "mousedown", true,
     {1.0, 2.0, 3}},
    {"floats kept, modifiers read as integers", {"mouseup", 1.5, 2.25, 6.9}, nullptr, "mouseup", true,
     {1.5, 2.25, 6}},
    {"enter", {"mouseenter", 7, 8}, nullptr, "mouseenter", true, {7.0, 8.0, 0}},
    {"leave defaults outside the box", {"mouseleave"}, nullptr, "mouseleave", true, {-1.0, -1.0, 0}},
    {"leave with x alone keeps y outside", {"mouseleave", 5}, nullptr, "mouseleave", true, {5.0, -1.0, 0}},
    {"double click", {"mousedoubleclick", 3, 4, 1}, nullptr, "mousedoubleclick", true, {3.0, 4.0, 1}},
    {"drag needs both coordinates", {"mousedrag", 10}, "missing args (drag pos)", nullptr, false, {}},
    {"drag", {"mousedrag", 10, 20}, nullptr, "mousedrag", true, {10.0, 20.0, 0}},
    {"move needs both coordinates", {"mousemove", 1}, "missing args (move pos)", nullptr, false, {}},
    {"move", {"mousemove", 1, 2, 4}, nullptr, "mousemove", true, {1.0, 2.0, 4}},
    {"drag delta needs both movements", {"mousedragdelta", 1}, "missing args (drag delta)", nullptr, false, {}},
    {"drag delta carries the movement", {"mousedragdelta", -3, 5}, nullptr, "mousedragdelta", true,
     {-3.0, 5.0, 0}},
    {"wheel needs all five values", {"mousewheel", 1, 2, 0, 0},
     "missing args (mousewheel pos_x pos_y mod inc_x inc_y)", nullptr, false, {}},
    {"wheel", {"mousewheel", 1, 2, 0, 0, -1}, nullptr, "mousewheel", true, {1.0, 2.0, 0, 0.0, -1.0}},
    {"wheel with modifiers and both increments", {"mousewheel", 5.5, 6, 2, 0.5, 1.5}, nullptr, "mousewheel", true,
     {5.5, 6.0, 2, 0.5, 1.5}},
    {"focus gained", {"focusgained"}, nullptr, "focusgained", true, {}},
    {"focus lost ignores what follows", {"focuslost", 1, 2, 3}, nullptr, "focuslost", true, {}},
    {"key needs a key code", {"key"}, "missing args", nullptr, false, {}},
    {"key defaults", {"key", 65}, nullptr, "key", true, {65, 0, 0}},
    {"key in the host's order", {"key", 65, 97, 2}, nullptr, "key", true, {65, 2, 97}},
    {"keyup needs a key code", {"keyup"}, "missing args", nullptr, false, {}},
    {"keyup in the host's order", {"keyup", 65, 97, 2}, nullptr, "keyup", true, {65, 2, 97}},
    {"other message alone", {"bang"}, nullptr, "bang", false, {}},
    {"other message with arguments", {"set", 1, 2}, nullptr, "set", false, {1, 2}},
    {"other message keeps its atoms' types", {"foo", 1.5, "bar", 3}, nullptr, "foo", false, {1.5, "bar", 3}},
    {"a number is no message name", {5}, "send: the first argument must be a message name", nullptr, false, {}},
    {"a float is no message name", {2.5, 1}, "send: the first argument must be a message name", nullptr, false,
     {}},
    {"the empty symbol is no message name", {""}, "send: the first argument must be a message name", nullptr,
     false, {}},
};

TEST_F(SendTest, InjectsEachEventAsTheTableSays) {
    for (const SendCase& c : send_cases) {
        SCOPED_TRACE(c.name);
        host().clear_logs();
        layer->send("send", c.args);

        std::vector<std::string> want_errors;
        if (c.error) {
            want_errors.push_back(c.error);
        }
        EXPECT_EQ(errors(), want_errors);
        EXPECT_TRUE(warnings().empty());
        auto calls = calls_to(*target);
        if (!c.method) {
            EXPECT_TRUE(calls.empty());
        } else {
            // Stops the test before calls[0] is read from an empty list, and shows that one send
            // makes exactly one call.
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].method, c.method);
            // An ordinary message must arrive without a view: {"set", 1, 2} gives just 1, 2.
            EXPECT_EQ(calls[0].args, c.view ? with_view(c.values) : c.values);
        }
        EXPECT_TRUE(console_from(*layer));
        // Injection is never reported on the layer's outlets.
        EXPECT_TRUE(host().outlet_log().empty());
    }
}

// Neither the switches nor the relay options shape what send delivers.
struct OptionCase {
    const char* name;
    const char* attr;
    long value;  // set for the row, then put back to its default
    // Must match the attribute's real default, since the rows share one layer and a wrong value
    // would carry over into later rows.
    long default_value;
    Atoms args;
    const char* method;
    Atoms values;
};

// The first four rows switch off something that is on by default, and the last four switch on
// something that is off. The expected values are those of a send with default options: with
// wheel_delta_clip on, an increment of -5 still arrives as -5.0.
const OptionCase option_cases[] = {
    {"press with its relay off", "pass_mousedown", 0, 1, {"mousedown", 5, 5}, "mousedown", {5.0, 5.0, 0}},
    {"press with its report off", "out_mousedown", 0, 1, {"mousedown", 5, 5}, "mousedown", {5.0, 5.0, 0}},
    {"key with its relay off", "pass_key", 0, 1, {"key", 65}, "key", {65, 0, 0}},
    {"focus with its relay off", "pass_focusgained", 0, 1, {"focusgained"}, "focusgained", {}},
    {"forced shift is not added", "force_shift_drag", 1, 0, {"mousedrag", 1, 2, 1}, "mousedrag", {1.0, 2.0, 1}},
    {"drag delta mode leaves drags as positions", "dragdelta", 1, 0, {"mousedrag", 1, 2}, "mousedrag",
     {1.0, 2.0, 0}},
    {"wheel clipping leaves increments alone", "wheel_delta_clip", 1, 0, {"mousewheel", 1, 2, 0, 0, -5},
     "mousewheel", {1.0, 2.0, 0, 0.0, -5.0}},
    {"an ignored wheel is still injected", "ignorewheel", 1, 0, {"mousewheel", 1, 2, 0, 3, 0}, "mousewheel",
     {1.0, 2.0, 0, 3.0, 0.0}},
};

TEST_F(SendTest, IgnoresSwitchesAndRelayOptions) {
    for (const OptionCase& c : option_cases) {
        SCOPED_TRACE(c.name);
        layer->set_attr(c.attr, {c.value});
        // Any work queued by the attribute change runs here, so that its traces are cleared with
        // the logs and not taken for results of the send.
        host().idle();
        host().clear_logs();

        layer->send("send", c.args);
        auto calls = calls_to(*target);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].args, with_view(c.values));
        EXPECT_TRUE(host().outlet_log().empty());
        EXPECT_TRUE(host().console().empty());

        layer->set_attr(c.attr, {c.default_value});
        host().idle();
    }
}

TEST_F(SendTest, WithoutTargetNameSendsNothingAndSaysSo) {
    // This layer has no target name but shares the patcher with the fixture's recorder, which must
    // still get nothing. The event and the ordinary message are refused with the same error.
    headless::Box& lone = add_layer(*patcher, "");
    settle();
    lone.send("send", {"mousedown", 1, 2});
    lone.send("send", {"bang"});
    EXPECT_EQ(errors(), (std::vector<std::string>{"there's no target object specified",
                                                  "there's no target object specified"}));
    EXPECT_TRUE(calls_to(*target).empty());
}

// A send that names no message is refused before anything else: no
// look-up, no warning, no binding, and no word about a missing target.
enum class Binding { nameless, unmatched, appeared_later };

struct MalformedCase {
    const char* name;
    // Decides how the layer is set up before the send: without a name, with a name no box has, or
    // with a name whose box is added only after the look-up has run.
    Binding binding;
    Atoms args;
};

// With no target name, the message-name error has to win over the one about a missing target. With
// an unmatched name a look-up would post a warning, and with a late target it would bind. In {2.5,
// "mousedown"} a good name in second place does not help.
const MalformedCase malformed_cases[] = {
    {"a number, no target name", Binding::nameless, {5}},
    {"the empty symbol, no target name", Binding::nameless, {""}},
    {"a number, a name that matches nothing", Binding::unmatched, {5}},
    {"a float, a name that matches nothing", Binding::unmatched, {2.5, "mousedown"}},
    {"the empty symbol, a name that matches nothing", Binding::unmatched, {""}},
    {"a number, a target that appeared after the look-up", Binding::appeared_later, {5, 1}},
    {"the empty symbol, a target that appeared after the look-up", Binding::appeared_later, {"", 1}},
};

TEST_F(SendTest, MalformedSendHasNoSideEffect) {
    for (const MalformedCase& c : malformed_cases) {
        SCOPED_TRACE(c.name);
        headless::Patcher& p = new_patcher();
        headless::Box& l = add_layer(p, c.binding == Binding::nameless ? "" : "late");
        settle();  // the queued look-up found nothing
        // Added after settle(), or the layer would already be bound and the row could not show
        // whether the bad send looks the name up.
        headless::Box* late = c.binding == Binding::appeared_later ? &add_box(p, "recorder", "late") : nullptr;
        host().clear_logs();

        l.send("send", c.args);
        EXPECT_EQ(errors(), std::vector<std::string>{"send: the first argument must be a message name"});
        EXPECT_TRUE(warnings().empty());
        EXPECT_TRUE(host().received().empty());
        EXPECT_TRUE(console_from(l));

        // Still unbound: a look-up would have bound the late target.
        host().clear_logs();
        // targetinfo looks nothing up itself, so it reports the binding without changing it.
        l.send("targetinfo");
        EXPECT_EQ(posts(), (std::vector<std::string>{"Target Info:", "currently not connected to a target object"}));
        if (late) {
            // And the next good send binds it, so the name was there to find.
            l.send("send", {"bang"});
            EXPECT_EQ(methods_to(*late), std::vector<std::string>{"bang"});
        }
        host().free_patcher(p);
    }
}

TEST_F(SendTest, UnmatchedNamePostsOnlyTheLookupWarning) {
    layer->set_attr("target", {"ghost"});
    // set_attr() already looks the name up and warns, so that warning is cleared; the one expected
    // below comes from the send.
    host().clear_logs();
    layer->send("send", {"mousedown"});
    EXPECT_EQ(warnings(), std::vector<std::string>{unmatched_warning("ghost")});
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(host().received().empty());
}

TEST_F(SendTest, BindsLazilyToATargetThatAppearedLater) {
    headless::Patcher& p = new_patcher();
    headless::Box& late_layer = add_layer(p, "later");
    settle();  // the queued look-up found nothing
    headless::Box& late = add_box(p, "recorder", "later");
    host().clear_logs();

    // The send does the look-up and delivers in the same call: no idle() is needed before the
    // target has the event.
    late_layer.send("send", {"mousedown", 4, 5});
    auto calls = calls_to(late);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "mousedown");
    EXPECT_EQ(calls[0].args, (Atoms{Atom::object(p.view(0)->object()), 4.0, 5.0, 0}));
    EXPECT_TRUE(host().console().empty());
}

// The multitouch family is for the relay of real events only.
TEST_F(SendTest, NeverUsesMultitouchHandlers) {
    headless::Patcher& p = new_patcher();
    headless::Box& pad = add_box(p, "mtpad", "pad");
    headless::Box& pad_layer = add_layer(p, "pad");
    headless::Box& dragger = add_box(p, "recorder_mtdrag", "dragger");
    headless::Box& drag_layer = add_layer(p, "dragger");
    settle();
    t_object* view = p.view(0)->object();

    pad_layer.send("send", {"mousedown", 1, 2});
    pad_layer.send("send", {"mousemove", 1, 2});
    drag_layer.send("send", {"mousedrag", 3, 4});

    // Two sends but one call: the press leaves no trace on this box, instead of arriving under a
    // multitouch method.
    auto pad_calls = calls_to(pad);
    ASSERT_EQ(pad_calls.size(), 1u);
    EXPECT_EQ(pad_calls[0].method, "mousemove");
    EXPECT_EQ(pad_calls[0].args, (Atoms{Atom::object(view), 1.0, 2.0, 0}));
    // This target also has mt_mousedrag, yet the drag comes as plain mousedrag.
    auto drag_calls = calls_to(dragger);
    ASSERT_EQ(drag_calls.size(), 1u);
    EXPECT_EQ(drag_calls[0].method, "mousedrag");
    EXPECT_EQ(drag_calls[0].args, (Atoms{Atom::object(view), 3.0, 4.0, 0}));
}

TEST_F(SendTest, WithoutViewRefusesEventsButPassesMessages) {
    headless::Patcher& p = new_patcher({.name = "viewless", .in_live = false, .views = 0});
    headless::Box& t = add_box(p, "recorder", "t");
    headless::Box& l = add_layer(p, "t");
    settle();

    l.send("send", {"mousedown", 1, 2});
    l.send("send", {"focusgained"});
    l.send("send", {"key", 65});
    // An ordinary message takes no view, so it still gets through after the three refusals.
    l.send("send", {"set", 3});
    EXPECT_EQ(errors(), (std::vector<std::string>{"problem getting the patcherview", "problem getting the patcherview",
                                                  "problem getting the patcherview"}));
    EXPECT_EQ(methods_to(t), std::vector<std::string>{"set"});
}

}  // namespace
