/*
 * Checks how a layer's "setvalue" and "addtovalue" messages reach the value interface of the box
 * it targets. The fixture places a layer over a recorder, which keeps its value and logs the calls
 * made to it, so a test can compare both the calls and the stored result. Adding is a read
 * followed by a write, and the logs are cleared between setting a start value and adding to it so
 * that the two are not mixed. The last test builds its own patchers, where the target is unnamed,
 * unmatched or unable to hold a value.
 */
#include <cstdint>
#include <limits>

#include "commands/commands_fixture.h"

using headless::Atom;
using headless::Atoms;

namespace {

// The 32-bit limits are kept as int64_t because the table mixes them with sums that exceed 32
// bits.
constexpr int64_t i32_max = std::numeric_limits<int32_t>::max();
constexpr int64_t i32_min = std::numeric_limits<int32_t>::min();
constexpr int64_t i64_max = std::numeric_limits<int64_t>::max();
constexpr int64_t i64_min = std::numeric_limits<int64_t>::min();

class ValueTest : public LayerOverRecorderTest {
protected:
    void SetUp() override {
        LayerOverRecorderTest::SetUp();
        lay_out();
        settle();
    }
};

struct AddCase {
    const char* name;
    Atoms value;
    Atoms args;
    Atoms result;
};

// The width of an integer sum follows its operands. When both fit in 32 bits the sum wraps there:
// 2147483647 twice is 4294967294, which reads as -2. When either is wider the sum is made in 64
// bits, so 2147483647 plus 2147483648 stays 4294967295. An element keeps its type, and a float
// argument is cut to an integer before it meets an integer element: 5 plus 2.9 is 7.
const AddCase add_cases[] = {
    {"single integer", {5}, {1}, {6}},
    {"arguments pair with the first elements", {10, 20, 30}, {1, 1}, {11, 21, 30}},
    {"arguments past the last element are ignored", {1, 2}, {1, 2, 3, 4}, {2, 4}},
    {"float plus float", {1.5}, {0.25}, {1.75}},
    {"integer plus float argument stays an integer", {5}, {0.25}, {5}},
    {"float argument on an integer is truncated", {5}, {2.9}, {7}},
    {"integer argument on a float", {1.5}, {2}, {3.5}},
    {"symbols stay as they are", {"foo", 3}, {1, 1}, {"foo", 4}},
    {"no arguments writes the value back unchanged", {7, 8.5}, {}, {7, 8.5}},
    {"negative arguments", {10, 1.0}, {-15, -0.5}, {-5, 0.5}},
    {"32-bit sum wraps past the top", {i32_max}, {1}, {i32_min}},
    {"32-bit sum wraps past the bottom", {i32_min}, {-1}, {i32_max}},
    {"32-bit maximum twice", {i32_max}, {i32_max}, {-2}},
    {"a wide element is not truncated", {5000000000LL}, {0}, {5000000000LL}},
    {"a wide element adds in 64 bits", {4294967296LL}, {1}, {4294967297LL}},
    {"a wide argument adds in 64 bits", {i32_max}, {2147483648LL}, {4294967295LL}},
    {"64-bit sum wraps past the top", {i64_max}, {1}, {i64_min}},
    {"64-bit sum wraps past the bottom", {i64_min}, {-1}, {i64_max}},
};

TEST_F(ValueTest, AddsElementByElement) {
    for (const AddCase& c : add_cases) {
        SCOPED_TRACE(c.name);
        layer->send("setvalue", c.value);
        // Stops the test if the start value did not arrive, since the sums below would then mean
        // nothing.
        ASSERT_EQ(target->value(), c.value);
        // Drops the setvalueof call that stored the start value, so the log checked next begins
        // with addtovalue's own read.
        host().clear_logs();

        layer->send("addtovalue", c.args);
        EXPECT_EQ(methods_to(*target), (std::vector<std::string>{"getvalueof", "setvalueof"}));
        auto calls = calls_to(*target);
        // A wrong number of calls has already been reported above; this guard keeps the index in
        // range so the remaining checks still run.
        if (calls.size() == 2) {
            EXPECT_EQ(calls[1].args, c.result);
        }
        EXPECT_TRUE(host().console().empty());
        EXPECT_EQ(target->value(), c.result);
    }
}

TEST_F(ValueTest, SetsTheGivenAtoms) {
    // The empty list matters too: setvalue without atoms still makes one setvalueof call and
    // leaves the target with an empty value.
    const Atoms cases[] = {{1, 2.5, "foo"}, {-7}, {}};
    for (const Atoms& atoms : cases) {
        SCOPED_TRACE(headless::atoms_text(atoms));
        host().clear_logs();
        layer->send("setvalue", atoms);
        auto calls = calls_to(*target);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, "setvalueof");
        EXPECT_EQ(calls[0].args, atoms);
        EXPECT_TRUE(host().console().empty());
        EXPECT_EQ(target->value(), atoms);
    }
}

enum class Setup { nameless, unmatched, novalue, inert };

struct FailCase {
    const char* name;
    Setup setup;
    const char* message;
    Atoms args;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // The calls that reach the target even though the command fails. A "novalue" recorder still
    // logs the attempt, whereas an "inert" box has none to show.
    std::vector<std::string> target_calls;
};

const char* const set_failed =
    "error setting value of the target object (it needs to support the setvalueof interface)";
const char* const get_failed = "the target object does not support getting its value";

const FailCase fail_cases[] = {
    {"setvalue without a target name", Setup::nameless, "setvalue", {1}, {"there's no target object available"}, {},
     {}},
    {"addtovalue without a target name", Setup::nameless, "addtovalue", {1}, {"there's no target object specified"},
     {}, {}},
    {"setvalue with a name that matches nothing", Setup::unmatched, "setvalue", {1}, {}, {CommandsTest::unmatched_warning("ghost")},
     {}},
    {"addtovalue with a name that matches nothing", Setup::unmatched, "addtovalue", {1}, {},
     {CommandsTest::unmatched_warning("ghost")}, {}},
    {"setvalue on a target without the interface", Setup::novalue, "setvalue", {1}, {set_failed}, {},
     {"setvalueof"}},
    {"addtovalue on a target without the interface writes nothing", Setup::novalue, "addtovalue", {1},
     {get_failed}, {}, {"getvalueof"}},
    {"setvalue on a target with no methods", Setup::inert, "setvalue", {1}, {set_failed}, {}, {}},
    {"addtovalue on a target with no methods", Setup::inert, "addtovalue", {1}, {get_failed}, {}, {}},
};

TEST_F(ValueTest, RefusesWithoutAUsableTarget) {
    for (const FailCase& c : fail_cases) {
        SCOPED_TRACE(c.name);
        headless::Patcher& p = new_patcher();
        // Set in each branch, even where the layer has no name or a wrong one, so the test can
        // show that a box sitting in the same patcher was left alone.
        headless::Box* t = nullptr;
        std::string name;
        switch (c.setup) {
        case Setup::nameless:
            t = &add_box(p, "recorder", "t");
            break;
        case Setup::unmatched:
            t = &add_box(p, "recorder", "t");
            name = "ghost";
            break;
        case Setup::novalue:
            // Still a recorder, so the attempted call is visible, but created with "novalue" set
            // so that it refuses it.
            t = &add_box(p, "recorder", "t", {{"novalue", {1}}});
            name = "t";
            break;
        case Setup::inert:
            t = &add_box(p, "inert", "t");
            name = "t";
            break;
        }
        headless::Box& l = add_layer(p, name);
        settle();

        l.send(c.message, c.args);
        EXPECT_EQ(errors(), c.errors);
        EXPECT_EQ(warnings(), c.warnings);
        // For addtovalue on "novalue" this is getvalueof alone: a failed read must not be followed
        // by a write.
        EXPECT_EQ(methods_to(*t), c.target_calls);
        EXPECT_TRUE(console_from(l));
    }
}

}  // namespace
