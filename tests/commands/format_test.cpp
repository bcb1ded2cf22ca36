#include "commands/commands_fixture.h"

using headless::Atoms;

namespace {

class FormatTest : public CommandsTest {};

// Names and values reach the console as they are, never as a format.
TEST_F(FormatTest, NamesAndValuesArePrintedLiterally) {
    const char* const names[] = {"%s %n", "%d%x%%", "100%"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        headless::Patcher& p = new_patcher();
        headless::Box& target = add_box(p, "recorder", name);
        headless::Box& layer = add_layer(p, name);
        settle();

        layer.send("setvalue", {name});
        host().clear_logs();
        layer.send("targetinfo");
        std::vector<std::string> lines = posts();
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[1], std::string("varname: ") + name);
        EXPECT_EQ(lines[6], std::string("getvalue: ") + name);

        // A message name of that shape reaches the target unchanged.
        host().clear_logs();
        layer.send("send", {name, name});
        auto calls = calls_to(target);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, name);
        EXPECT_EQ(calls[0].args, Atoms{name});

        // Neither an unmatched name nor a missing file of that shape.
        host().clear_logs();
        layer.set_attr("target", {std::string(name) + "x"});
        EXPECT_EQ(warnings(), std::vector<std::string>{unmatched_warning(std::string(name) + "x")});
        layer.send("cursor", {name});
        EXPECT_EQ(errors(), std::vector<std::string>{"can't find the image file"});
    }
}

}  // namespace
