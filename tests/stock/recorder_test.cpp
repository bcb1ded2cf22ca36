/*
 * Sends simulated input, patch messages, text messages and value calls to stock boxes, mostly the
 * recorder, and compares the calls the host logged with expected atoms. Most tests walk a table of
 * cases, with SCOPED_TRACE naming the row in a failure. The log is read back per box through
 * calls_to and args_of, or directly from received(). It grows as a test runs, so a row that counts
 * calls needs either a cleared log or a box of its own. Calls made for a view carry that view as
 * their first atom, which the tables leave out and the tests put in front.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "stock/stock_fixture.h"

using headless::Atom;
using headless::Atoms;
using headless::Point;
using headless::View;
namespace mods = headless::mods;

namespace {

// Covers x from 20 to 120 and y from 30 to 80, so a press at (30, 40) lands inside.
// ReportsEachEventOfAPersonWithItsArguments writes the same numbers out as a patching_rect; change
// both together.
constexpr headless::Rect recorder_rect{20, 30, 100, 50};

// One action on a new patcher's view, and the call it must lead to. An action may cause several
// calls, so the method says which of them is compared.
struct InputCase {
    const char* name;
    std::function<void(View&)> act;
    const char* method;  // the last call of this method is checked
    Atoms values;        // after the view
};

// Positions are expected as given to the view, not relative to the box: a press at (30, 40)
// reports 30.0 and 40.0, though the box starts at (20, 30). Modifiers arrive as one integer: here
// command is 1, shift 2, control 4, alt 8 and the left button 16.
const InputCase input_cases[] = {
    {"press inside, with its modifiers", [](View& v) { v.press({30, 40}, mods::shift); }, "mousedown",
     {30.0, 40.0, 2}},
    {"a press gives the focus", [](View& v) { v.press({30, 40}); }, "focusgained", {}},
    {"drag outside still reaches the pressed box",
     [](View& v) {
         // The press has to come first: (300, 5) is right of and above the box, so the drag
         // reaches it only because the box was pressed.
         v.press({30, 40});
         v.drag({300, 5}, mods::left_button);
     },
     "mousedrag", {300.0, 5.0, 16}},
    {"release",
     [](View& v) {
         v.press({30, 40});
         v.release({31.5, 41.25});
     },
     "mouseup", {31.5, 41.25, 0}},
    {"hover enters", [](View& v) { v.move({25, 35}, mods::alt); }, "mouseenter", {25.0, 35.0, 8}},
    {"hover moves",
     [](View& v) {
         // The first move brings the pointer into the box; the second stays inside and supplies
         // the position checked, since the last mousemove counts.
         v.move({25, 35});
         v.move({26, 36});
     },
     "mousemove", {26.0, 36.0, 0}},
    {"double click", [](View& v) { v.doubleclick({50, 60}, mods::command); }, "mousedoubleclick", {50.0, 60.0, 1}},
    {"wheel as x y mods dx dy", [](View& v) { v.wheel({30, 40}, 0.5, -2, mods::control); }, "mousewheel",
     {30.0, 40.0, 4, 0.5, -2.0}},
    {"key in the host's order",
     [](View& v) {
         // The press gives the box the focus, so that the key that follows goes to it.
         v.press({30, 40});
         v.key(65, mods::shift, 97);
     },
     "key", {65, 2, 97}},
    {"key up",
     [](View& v) {
         v.press({30, 40});
         v.keyup(JKEY_UPARROW, 0, 0);
     },
     "keyup", {-9, 0, 0}},
    {"a press elsewhere takes the focus away",
     [](View& v) {
         // (500, 500) is outside the patcher's only box, so the second press takes away the focus
         // that the first one gave.
         v.press({30, 40});
         v.release({30, 40});
         v.press({500, 500});
     },
     "focuslost", {}},
};

class RecorderTest : public StockTest {};

TEST_F(RecorderTest, ReportsEachEventOfAPersonWithItsArguments) {
    for (const InputCase& c : input_cases) {
        SCOPED_TRACE(c.name);
        // A new patcher for each row keeps focus, hover and a held press from one row out of the
        // next.
        headless::Patcher& p = new_patcher();
        headless::Box* rec = p.new_box("recorder", {{"patching_rect", {20.0, 30.0, 100.0, 50.0}}});
        ASSERT_NE(rec, nullptr);
        c.act(*p.view(0));

        std::vector<Atoms> got;
        for (const auto& r : host().received()) {
            // One press logs both mousedown and focusgained, so the method must be filtered as
            // well as the box.
            if (r.box == rec && r.method == c.method) {
                got.push_back(r.args);
            }
        }
        // Stops the test here when nothing matched, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(got.empty());
        Atoms want = c.values;
        // Turns {30.0, 40.0, 2} into {view, 30.0, 40.0, 2}; for focusgained, whose values are
        // empty, the view is all that is expected.
        want.insert(want.begin(), Atom::object(p.view(0)->object()));
        EXPECT_EQ(got.back(), want);
        // Freed only after the comparison, which uses the view's object. Clearing the logs last
        // also drops whatever the freeing logged.
        host().free_patcher(p);
        host().clear_logs();
    }
}

// A message from a patch has no view, so the values here are the whole argument list.
struct MessageCase {
    const char* name;
    const char* selector;
    Atoms args;
    const char* method;
    Atoms values;
};

const MessageCase message_cases[] = {
    {"int", "int", {5}, "int", {5}},
    {"float", "float", {2.5}, "float", {2.5}},
    {"bang", "bang", {}, "bang", {}},
    {"list keeps each atom's type", "list", {1, 2.5, "x"}, "list", {1, 2.5, "x"}},
    {"any other message under its own name", "set", {1, 2}, "set", {1, 2}},
    {"a message without arguments", "foo", {}, "foo", {}},
};

TEST_F(RecorderTest, ReportsPatchMessagesUnderTheirSelector) {
    headless::Box& rec = add_box("recorder");
    for (const MessageCase& c : message_cases) {
        SCOPED_TRACE(c.name);
        // All rows share one box, so without this the count of exactly one call would fail from
        // the second row on.
        host().clear_logs();
        rec.send(c.selector, c.args);
        auto calls = calls_to(rec);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].args, c.values);
        EXPECT_TRUE(host().console().empty());
    }
}

// A message sent as its text arrives as the atoms its text parses into; an
// observer of the call in place sees the same atoms, first, and hears the
// call even when nothing keeps a copy of it.
TEST_F(RecorderTest, AMessageSentAsTextArrivesAsTheAtomsItsTextReadsAs) {
    // Builds 32767 words that cycle through an integer, a float and a symbol, each after a space,
    // so the text starts with a space and ends in " 1".
    std::string long_list;
    for (int i = 0; i < 32767; ++i) {
        long_list += i % 3 == 0 ? " 1" : i % 3 == 1 ? " 2.5" : " word";
    }
    const struct {
        const char* name;
        const char* selector;
        std::string text;
    } cases[] = {
        {"a list of each kind", "list", "1 2.5 x -3 1e3"},
        {"quotes, escapes and separators", "set", "\"two words\" a\\,b 1, 2; \"\""},
        {"nothing after the selector", "bang", ""},
        {"space before, between and after", "foo", "  1   2  "},
        {"the longest list a send takes", "list", long_list},
    };
    headless::Box& rec = add_box("recorder");
    std::vector<Atoms> in_place;
    std::vector<std::string> order;
    host().on_received_call([&](const headless::ReceivedCall& call) {
        if (call.box == &rec) {
            in_place.push_back(call.args.atoms());
            order.push_back("in place");
        }
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected atoms come from parse_atoms itself, so this checks that send_text agrees
        // with the parser, not that the parser reads the text correctly.
        const Atoms want = headless::parse_atoms(c.text);
        in_place.clear();
        host().clear_logs();
        rec.send_text(c.selector, c.text);
        auto calls = calls_to(rec);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.selector);
        EXPECT_EQ(calls[0].args, want);
        ASSERT_EQ(in_place.size(), 1u);
        EXPECT_EQ(in_place[0], want);
    }

    // Registered after the loop, so order holds only "in place" entries until it is cleared below;
    // the single send that follows then shows which observer runs first.
    host().on_received([&](const headless::Received& r) {
        if (r.box == &rec) {
            order.push_back("copied");
        }
    });
    order.clear();
    rec.send_text("list", "1 2");
    EXPECT_EQ(order, (std::vector<std::string>{"in place", "copied"}));

    // Kept by no log: still heard in place.
    host().set_log_limit(0);
    in_place.clear();
    rec.send_text("set", "4 five");
    ASSERT_EQ(in_place.size(), 1u);
    EXPECT_EQ(in_place[0], (Atoms{4, "five"}));
    EXPECT_TRUE(host().received().empty());
}

TEST_F(RecorderTest, ReportsTheContextMenuWithItsView) {
    headless::Box& rec = add_box("recorder");
    // Calls the handler directly instead of through a click on the view, so the view is passed by
    // hand and is the only argument expected.
    object_method(rec.object(), gensym("boxcontextmenu"), view().object());
    EXPECT_EQ(args_of(rec, "boxcontextmenu"), std::vector<Atoms>{with_view({})});
}

struct ValueCase {
    const char* name;
    bool novalue;
    bool store;  // call setvalueof with `stored` first
    Atoms stored;
    t_max_err result;  // of setvalueof, when called
    Atoms value;       // then read back
};

// An empty list that was stored differs from nothing stored: the first reads back as {}, while a
// new box reads back as {0}.
const ValueCase value_cases[] = {
    {"starts as one long 0", false, false, {}, 0, {0}},
    {"keeps a list of mixed atoms", false, true, {1, 2.5, "x"}, 0, {1, 2.5, "x"}},
    {"keeps a long list", false, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {"keeps the empty list", false, true, {}, 0, {}},
    {"without the interface: no value", true, false, {}, 0, {}},
    {"without the interface: setting fails", true, true, {3}, MAX_ERR_GENERIC, {}},
};

TEST_F(RecorderTest, OffersItsValueListUnlessToldNotTo) {
    for (const ValueCase& c : value_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& rec = add_box("recorder", {{"novalue", {c.novalue ? 1 : 0}}});
        if (c.store) {
            t_max_err err = set_value(rec, c.stored);
            // Only success or failure is compared, not the exact error code.
            EXPECT_EQ(err != 0, c.result != 0);
            // The call is logged even when it is refused: with novalue set, storing {3} fails, yet
            // {3} is still reported.
            EXPECT_EQ(args_of(rec, "setvalueof"), std::vector<Atoms>{c.stored});
        }
        EXPECT_EQ(rec.value(), c.value);
        EXPECT_FALSE(args_of(rec, "getvalueof").empty());
    }
}

// Stores {7, 8}, then turns the interface off: setting {9} fails and the value reads as empty.
// Turned on again, it reads {7, 8}, so neither the attribute nor the refused call touched the
// stored list.
TEST_F(RecorderTest, TurningTheInterfaceBackOnShowsTheValueKeptBefore) {
    headless::Box& rec = add_box("recorder");
    ASSERT_EQ(set_value(rec, {7, 8}), 0);
    rec.set_attr("novalue", {1});
    EXPECT_NE(set_value(rec, {9}), 0);
    EXPECT_EQ(rec.value(), Atoms{});
    rec.set_attr("novalue", {0});
    EXPECT_EQ(rec.value(), (Atoms{7, 8}));
}

// A caller that brings an array gets it filled up to its count; one that
// brings none gets a block of host memory that it frees.
TEST_F(RecorderTest, HandsItsValueBackIntoTheCallersArrayOrANewBlock) {
    headless::Box& rec = add_box("recorder");
    ASSERT_EQ(set_value(rec, {10, 20, 30}), 0);

    struct Case {
        const char* name;
        t_host_long room;  // 0: bring no array
        Atoms want;
    };
    const Case cases[] = {
        {"no array: a block with all of it", 0, {10, 20, 30}},
        {"a short array: as much as fits", 2, {10, 20}},
        {"a long array: all of it", 5, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t_atom own[5];
        std::memset(own, 0, sizeof own);
        // argc goes in as the room available and comes back as the count written: room for 5
        // returns 3, room for 2 stays 2. The array above must be at least as long as the largest
        // room in the table.
        t_host_long argc = c.room;
        t_atom* argv = c.room ? own : nullptr;
        ASSERT_EQ(object_getvalueof(rec.object(), &argc, &argv), 0);
        ASSERT_NE(argv, nullptr);
        EXPECT_EQ(from_atoms(argc, argv), c.want);
        if (c.room) {
            // A caller's array must be filled in place, not swapped for a new block.
            EXPECT_EQ(argv, own);
        } else {
            sysmem_freeptr(argv);
        }
    }
}

TEST_F(RecorderTest, MtdragVariantReportsThePointerRecordAndKeepsThePlainMethods) {
    headless::Box& rec = add_box_at("recorder_mtdrag", recorder_rect);
    t_mouseevent event;
    // Zeroed first, so that fields not set below do not carry leftover stack contents into the
    // reported atoms.
    std::memset(&event, 0, sizeof event);
    event.type = eMouseEvent;
    event.position = {3, 4};
    event.modifiers = (t_modifiers)mods::shift;
    object_method(rec.object(), gensym("mt_mousedrag"), view().object(), &event);
    // The class has no mt_mousedown, so an ordinary press must still arrive as a plain mousedown.
    view().press({30, 40});

    EXPECT_EQ(args_of(rec, "mt_mousedrag"), std::vector<Atoms>{with_view({1, 0, 3.0, 4.0, 2, 1})});
    EXPECT_EQ(args_of(rec, "mousedown"), std::vector<Atoms>{with_view({30.0, 40.0, 0})});
}

// Which handlers each class offers decides how a layer relays to it.
struct MethodCase {
    const char* class_name;
    const char* method;
    bool present;
};

// recorder_mtdrag adds mt_mousedrag beside the plain mousedrag, whereas mtpad has mt_ handlers and
// lacks the plain press, drag, release, enter and leave ones. Only the pairs listed are checked,
// so a new handler needs a row of its own.
const MethodCase method_cases[] = {
    {"recorder", "mousedown", true},         {"recorder", "mousedragdelta", true},
    {"recorder", "boxcontextmenu", true},    {"recorder", "getvalueof", true},
    {"recorder", "mt_mousedown", false},     {"recorder", "mt_mousedrag", false},
    {"recorder_mtdrag", "mt_mousedrag", true}, {"recorder_mtdrag", "mt_mousedown", false},
    {"recorder_mtdrag", "mousedrag", true},  {"mtpad", "mt_mousedown", true},
    {"mtpad", "mt_mouseleave", true},        {"mtpad", "mousedown", false},
    {"mtpad", "mousedrag", false},           {"mtpad", "mouseup", false},
    {"mtpad", "mouseenter", false},          {"mtpad", "mouseleave", false},
    {"mtpad", "mousedragdelta", true},       {"mtpad", "mousewheel", true},
    {"mtpad", "keyup", true},                {"mtpad", "getvalueof", false},
    {"slider", "mousedragdelta", true},      {"slider", "setvalueof", true},
    {"slider", "mt_mousedown", false},       {"inert", "mousedown", false},
    {"inert", "mousewheel", false},          {"inert", "key", false},
    {"inert", "getvalueof", false},          {"inert", "bang", false},
};

TEST_F(StockTest, EachClassOffersExactlyItsHandlers) {
    for (const MethodCase& c : method_cases) {
        SCOPED_TRACE(std::string(c.class_name) + " " + c.method);
        headless::Box& box = add_box(c.class_name);
        EXPECT_EQ(box.has_method(c.method), c.present);
    }
}

}  // namespace
