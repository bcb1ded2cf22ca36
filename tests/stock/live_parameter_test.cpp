// The parameter every live. control keeps, as a saved box gives it: each
// row a saved valueof dictionary and what the control makes of it (its
// value once loaded, and the ends of its range, found by sending numbers
// far past them).
#include "stock/live_fixture.h"

using headless::Atoms;
using headless::Dict;

namespace {

struct Case {
    const char* name;
    Dict valueof;
    Atoms loaded;  // the value once the box is made
    Atoms bottom;  // after a number far below the range
    Atoms top;     // after a number far above it
};

const Case cases[] = {
    {"no keys: a float from 0 to 127, at 0", {}, {0.0}, {0.0}, {127.0}},
    {"the range from mmin and mmax", {{"parameter_mmin", {-70.0}}, {"parameter_mmax", {6.0}}}, {0.0}, {-70.0}, {6.0}},
    {"mmax alone keeps 0 as the bottom", {{"parameter_mmax", {1}}}, {0.0}, {0.0}, {1.0}},
    {"a bottom above 0 is where the value starts", {{"parameter_mmin", {5}}}, {5.0}, {5.0}, {127.0}},
    {"mmin above mmax: the range between them", {{"parameter_mmin", {10.0}}, {"parameter_mmax", {2.0}}}, {2.0},
     {2.0}, {10.0}},
    {"an int parameter gives whole numbers, the initial one rounded",
     {{"parameter_type", {1}}, {"parameter_mmax", {10}}, {"parameter_initial", {4.6}}, {"parameter_initial_enable", {1}}},
     {5}, {0}, {10}},
    {"an enum's range is its items', whatever mmax says",
     {{"parameter_type", {2}}, {"parameter_enum", {"a", "b", "c"}}, {"parameter_mmax", {9}}}, {0}, {0}, {2}},
    {"the initial value when it is enabled", {{"parameter_initial", {38.5}}, {"parameter_initial_enable", {1}}},
     {38.5}, {0.0}, {127.0}},
    {"no initial value while it is not enabled", {{"parameter_initial", {38.5}}}, {0.0}, {0.0}, {127.0}},
    {"an initial value outside the range is held in it",
     {{"parameter_initial", {200}}, {"parameter_initial_enable", {1}}}, {127.0}, {0.0}, {127.0}},
    {"a type the controls do not know is the class's own", {{"parameter_type", {3}}}, {0.0}, {0.0}, {127.0}},
    {"keys the controls do not use change nothing",
     {{"parameter_longname", {"live.dial[2]"}}, {"parameter_unitstyle", {4}}, {"parameter_exponent", {2.0}}}, {0.0},
     {0.0}, {127.0}},
};

class LiveParameterTest : public LiveTest {};

TEST_F(LiveParameterTest, TheSavedValueofGivesTypeRangeAndInitialValue) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Box& dial = make_live("live.dial", c.valueof);
        EXPECT_EQ(value_of(dial), c.loaded);
        EXPECT_TRUE(arrived()[0].empty()) << "loading sends nothing";
        dial.send("float", {-1e9});
        EXPECT_EQ(value_of(dial), c.bottom);
        dial.send("float", {1e9});
        EXPECT_EQ(value_of(dial), c.top);
        patcher->delete_box(dial);
    }
}

// A box saved without the parameter's dictionary, as a typed one is made.
TEST_F(LiveParameterTest, ABoxWithoutASavedParameterTakesTheDefaults) {
    headless::Box& dial = add_box("live.dial", {{"text", {"live.dial"}}});
    EXPECT_EQ(value_of(dial), Atoms{0.0});
    dial.send("int", {500});
    EXPECT_EQ(value_of(dial), Atoms{127.0});
}

}  // namespace
