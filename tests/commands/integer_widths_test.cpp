// Integers wider than 32 bits, through every path that carries one, give
// the same result in every build: the host's integers are 64 bits wide even
// where `long` is 32, and where the object narrows a value it says how.
#include <cstdint>
#include <type_traits>

#include "commands/commands.h"
#include "commands/commands_fixture.h"
#include "layer/lifecycle.h"
#include "relay/handlers.h"
#include "relay/plain.h"
#include "target/binding.h"

using headless::Atom;
using headless::Atoms;

namespace {

constexpr int64_t bit32 = int64_t(1) << 32;

// The host hands counts, kinds and indexes as the platform's 32-bit long; a
// handler reading a 64-bit one takes undefined upper bits natively, and the
// generic method pointer hides the mismatch from the compiler.
static_assert(std::is_same_v<decltype(&zelvane_new), void* (*)(t_symbol*, t_host_long, t_atom*)>);
static_assert(std::is_same_v<decltype(&zelvane_assist), void (*)(t_zelvane*, void*, t_host_long, t_host_long, char*)>);
static_assert(std::is_same_v<decltype(&zelvane_send), void (*)(t_zelvane*, t_symbol*, t_host_long, t_atom*)>);
static_assert(std::is_same_v<decltype(&zelvane_addtovalue), void (*)(t_zelvane*, t_symbol*, t_host_long, t_atom*)>);
static_assert(
    std::is_same_v<decltype(&zelvane_target_set), t_max_err (*)(t_zelvane*, t_object*, t_host_long, t_atom*)>);
static_assert(std::is_same_v<decltype(&plain_key<EVENT_KIND_KEY>),
                             t_host_long (*)(t_zelvane*, t_object*, int32_t, int32_t, int32_t)>);

class IntegerWidthsTest : public LayerOverRecorderTest {
protected:
    void SetUp() override {
        LayerOverRecorderTest::SetUp();
        lay_out();
        settle();
    }
};

// Modifiers and key codes are 32-bit in the host's handlers: the low 32 bits
// arrive, never a value shifted or sign-mangled by a narrower hop.
TEST_F(IntegerWidthsTest, EventArgumentsKeepTheirLow32Bits) {
    struct Case {
        const char* name;
        Atoms args;
        const char* method;
        Atoms values;
    };
    const Case cases[] = {
        {"modifiers past 32 bits", {"mousedown", 10, 20, bit32 | 0x12}, "mousedown", {10.0, 20.0, 0x12}},
        {"modifiers with bit 31 set", {"mouseup", 1, 2, bit32 | 0x80000000LL}, "mouseup",
         {1.0, 2.0, int64_t(INT32_MIN)}},
        {"key code, character and modifiers", {"key", bit32 + 65, bit32 * 2 + 97, bit32 * 3 + 2}, "key", {65, 2, 97}},
        {"a negative key code", {"keyup", -bit32 - 4, 0, 0}, "keyup", {-4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host().clear_logs();
        layer->send("send", c.args);
        auto calls = calls_to(*target);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].args, with_view(c.values));
    }
}

TEST_F(IntegerWidthsTest, AddtovalueWrapsNarrowValuesAt32BitsAndWideOnesAt64) {
    struct Case {
        Atoms value;
        Atoms add;
        Atoms result;
    };
    const Case cases[] = {
        {{int64_t(INT32_MAX)}, {1}, {int64_t(INT32_MIN)}},
        {{bit32}, {1}, {bit32 + 1}},
        {{1}, {bit32}, {bit32 + 1}},
        {{-bit32}, {-1}, {-bit32 - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value[0].text() + " + " + c.add[0].text());
        layer->send("setvalue", c.value);
        layer->send("addtovalue", c.add);
        EXPECT_EQ(target->value(), c.result);
    }
}

// A switch keeps the low 8 bits of what it is given.
TEST_F(IntegerWidthsTest, SwitchesKeepTheLow8Bits) {
    const std::pair<int64_t, int64_t> cases[] = {{bit32 + 1, 1}, {bit32, 0}, {257, 1}, {256, 0}, {-bit32 + 1, 1}};
    for (const auto& [given, kept] : cases) {
        SCOPED_TRACE(given);
        layer->send("pass_mousedown", {given});
        EXPECT_EQ(layer->attr("pass_mousedown"), Atoms{kept});
    }
}

// A view number past 32 bits names no view: it must not wrap to view 0.
TEST_F(IntegerWidthsTest, AViewNumberPast32BitsNamesNoView) {
    const auto before = host().pointer_position();
    for (int64_t number : {bit32, bit32 + 1, -bit32}) {
        SCOPED_TRACE(number);
        host().clear_logs();
        layer->send("setcursorpos_patcher", {30, 40, number});
        EXPECT_EQ(errors(), std::vector<std::string>{"problem getting the patcherview"});
        EXPECT_EQ(host().pointer_position(), before);
    }
    layer->send("setcursorpos_patcher", {30, 40, 0});
    EXPECT_NE(host().pointer_position(), before) << "view 0 itself is found";
}

// The saved mode is a dictionary long: its low 8 bits choose the mode.
TEST_F(IntegerWidthsTest, TheSavedModeKeepsItsLow8Bits) {
    const std::pair<int64_t, bool> cases[] = {{1, false}, {bit32 + 1, false}, {257, false}, {bit32, true}, {0, true}};
    for (const auto& [mode, hilite] : cases) {
        SCOPED_TRACE(mode);
        headless::Box& l = add_box(*patcher, "zelvane", "", {{"mode", {mode}}, {"target", {"knob"}}});
        EXPECT_EQ((l.flags() & 0x100) != 0, hilite) << "mode 1 alone takes no focus";
    }
    settle();
}

}  // namespace
