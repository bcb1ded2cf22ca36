/*
 * Checks the lines targetinfo posts about a layer's binding. For each table row a new patcher gets
 * the target, if there is one, and then the layer, and settle() runs the look-up that can bind
 * them. targetinfo only reads that binding, so a layer without one gets a short answer and no
 * warning. What the target is able to do shows in the YES and NO lines, and a value it cannot give
 * becomes an error instead of a post.
 */
#include "commands/commands_fixture.h"

using headless::Atoms;

namespace {

using Lines = std::vector<std::string>;

struct InfoCase {
    const char* name;
    const char* target_class;  // null: no target box at all
    // Attributes the target box is created with; {"novalue", 1} makes it refuse the value
    // interface.
    headless::Dict target_saved;
    const char* layer_target;  // the layer's target name
    // Complete and in order: seven lines for a target that gives its value, six for one that does
    // not, because the refusal goes to `errors`.
    Lines posts;
    Lines errors;
};

const InfoCase info_cases[] = {
    {"no target name", nullptr, {}, "", {"Target Info:", "currently not connected to a target object"}, {}},
    {"a name that is not bound", nullptr, {}, "ghost", {"Target Info:", "currently not connected to a target object"},
     {}},
    {"recorder",
     "recorder",
     {},
     "knob",
     {"Target Info:", "varname: knob", "maxclass: recorder", "multitouch: NO", "default drag: YES",
      "delta drag: YES", "getvalue: 0"},
     {}},
    {"mt_mousedrag alone counts as multitouch and as drag",
     "recorder_mtdrag",
     {},
     "knob",
     {"Target Info:", "varname: knob", "maxclass: recorder_mtdrag", "multitouch: YES", "default drag: YES",
      "delta drag: YES", "getvalue: 0"},
     {}},
    {"a pad whose only drag handler is mt_mousedrag",
     "mtpad",
     {},
     "knob",
     {"Target Info:", "varname: knob", "maxclass: mtpad", "multitouch: YES", "default drag: YES",
      "delta drag: YES"},
     {"getvalue: not supported"}},
    {"a target without the value interface",
     "recorder",
     {{"novalue", {1}}},
     "knob",
     {"Target Info:", "varname: knob", "maxclass: recorder", "multitouch: NO", "default drag: YES",
      "delta drag: YES"},
     {"getvalue: not supported"}},
    {"a target with no methods",
     "inert",
     {},
     "knob",
     {"Target Info:", "varname: knob", "maxclass: inert", "multitouch: NO", "default drag: NO", "delta drag: NO"},
     {"getvalue: not supported"}},
};

class TargetInfoTest : public CommandsTest {};

TEST_F(TargetInfoTest, DescribesTheBinding) {
    for (const InfoCase& c : info_cases) {
        SCOPED_TRACE(c.name);
        headless::Patcher& p = new_patcher();
        if (c.target_class) {
            add_box(p, c.target_class, "knob", c.target_saved);
        }
        headless::Box& layer = add_layer(p, c.layer_target);
        settle();

        layer.send("targetinfo", {1, "ignored"});
        EXPECT_EQ(posts(), c.posts);
        EXPECT_EQ(errors(), c.errors);
        EXPECT_TRUE(console_from(layer));
        // It describes the binding as it is and looks nothing up.
        EXPECT_TRUE(warnings().empty());
        EXPECT_TRUE(host().outlet_log().empty());
    }
}

TEST_F(TargetInfoTest, PostsTheWholeValueAsText) {
    headless::Patcher& p = new_patcher();
    add_box(p, "recorder", "knob");
    headless::Box& layer = add_layer(p, "knob");
    settle();
    layer.send("setvalue", {1, 2.5, "foo"});
    host().clear_logs();

    layer.send("targetinfo");
    ASSERT_FALSE(posts().empty());
    // All three atoms are expected on one line, formatted by the host's atoms_text so that the
    // test does not fix how a number is written.
    EXPECT_EQ(posts().back(), "getvalue: " + headless::atoms_text({1, 2.5, "foo"}));
}

}  // namespace
