/*
 * Drives an mtpad box with pointer, key, wheel and focus calls and checks two traces of them: the
 * calls the host logs for the box, and the messages that leave its outlet. Calls come either
 * straight through object_method, with a record built by hand, or from gestures on the view, which
 * the host turns into calls itself. One pad serves all rows of a table, so the logs are cleared
 * before each row acts. The layer test differs: it builds a patcher for each row and lets a second
 * box relay the gestures.
 */
#include <cstring>
#include <functional>

#include "stock/stock_fixture.h"

using headless::Atom;
using headless::Atoms;
using headless::Box;
using headless::Dict;
using headless::View;

namespace {

// Gives each test a new pad that covers x 20 to 120 and y 30 to 80 of the view. Points in the
// tests are in the view's coordinates, so (25, 35) is over the pad and (300, 300) is outside it.
class MtpadTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        pad = &add_box_at("mtpad", {20, 30, 100, 50});
    }
    Box* pad = nullptr;
};

// One record, given field by field, and what the pad should report of it. The fields are wide and
// signed enough to show a value that gets cut or loses its sign on the way.
struct PointerCase {
    const char* name;
    const char* method;
    int32_t kind;
    int64_t id;
    t_pt position;
    int32_t modifiers;
    int dirty_byte;  // offset of one non-zero byte in the record, or -1
    // The last value of the report: 1 when the bytes after the modifiers are zero up to the end of
    // the record, 0 when one of them is not.
    long tail_clean;
};

// The id 1 << 40 would read as 0 if it were cut to 32 bits. The dirty rows try both ends of the
// tail, its first byte and its last, and then the padding between the 4-byte type and the 64-bit
// id, which must leave the flag at 1.
const PointerCase pointer_cases[] = {
    {"a mouse press", "mt_mousedown", eMouseEvent, 0, {10, 20}, 0, -1, 1},
    {"a pen drag with modifiers", "mt_mousedrag", ePenEvent, 7, {3.5, -4.25}, 0x12, -1, 1},
    {"a touch release with an id past 32 bits", "mt_mouseup", eTouchEvent, int64_t(1) << 40, {0, 0}, 0, -1,
     1},
    {"negative modifiers keep their sign", "mt_mousedown", eMouseEvent, 0, {1, 1}, -1, -1, 1},
    {"an enter with the first tail byte dirty", "mt_mouseenter", eMouseEvent, 0, {5, 6}, 0,
     int(offsetof(t_mouseevent, modifiers) + sizeof(int32_t)), 0},
    {"a leave with the last tail byte dirty", "mt_mouseleave", eMouseEvent, 0, {5, 6}, 0,
     int(sizeof(t_mouseevent) - 1), 0},
    {"the gap before the id is no part of the tail", "mt_mousedrag", eMouseEvent, 0, {5, 6}, 0,
     int(offsetof(t_mouseevent, type) + sizeof(int32_t)), 1},
};

TEST_F(MtpadTest, ReportsEveryFieldOfAPointerRecord) {
    for (const PointerCase& c : pointer_cases) {
        SCOPED_TRACE(c.name);
        host().clear_logs();
        t_mouseevent event;
        // Clears padding and tail as well as the fields. Leftover stack bytes there would turn the
        // tail flag to 0 by chance.
        std::memset(&event, 0, sizeof event);
        if (c.dirty_byte >= 0) {
            // Set before the fields are filled in, so an offset that fell inside one of them would
            // be overwritten and not spoil its value.
            reinterpret_cast<unsigned char*>(&event)[c.dirty_byte] = 0x5a;
        }
        event.type = (t_inputeventtype)c.kind;
        event.index = c.id;
        event.position = c.position;
        event.modifiers = (t_modifiers)c.modifiers;
        // Calls the method by name with the record as it stands. The view does no work on the
        // point, so even one outside the pad, such as (3.5, -4.25), arrives.
        object_method(pad->object(), gensym(c.method), view().object(), &event);

        auto calls = calls_to(*pad);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.method);
        // The view comes first in the reported arguments, then kind, id, x, y, modifiers and the
        // tail flag.
        EXPECT_EQ(calls[0].args, with_view({c.kind, static_cast<long long>(c.id), c.position.x, c.position.y,
                                            c.modifiers, c.tail_clean}));
    }
}

// The flag is bit 26 of the class's box flags. Masking it leaves the other flags free to change,
// and the slider shows that the bit is not simply set for every class.
TEST_F(MtpadTest, AsksForPointerRecordsWithTheHostsMultitouchFlag) {
    const auto* info = host().class_info("mtpad");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->box_flags & (1L << 26), 1L << 26);
    add_box_at("slider", {200, 30, 20, 100});
    ASSERT_NE(host().class_info("slider"), nullptr);
    EXPECT_EQ(host().class_info("slider")->box_flags & (1L << 26), 0) << "only a class that wants them asks";
}

struct InputCase {
    const char* name;
    // Acts as a person would, through the view. Steps that lead up to the call in question, such
    // as the press before a drag, belong in here too.
    std::function<void(View&)> act;
    const char* method;
    Atoms values;  // of the last call of the method, after the view
};

// A record from the host reads kind 1 for the mouse, id 0, the point, the modifiers and a tail
// flag of 1. The wheel changes order on the way: the view takes the deltas before the modifiers,
// and the pad receives the modifiers before the deltas.
const InputCase input_cases[] = {
    {"hover arrives as plain moves", [](View& v) { v.move({25, 35}, 1); }, "mousemove", {25.0, 35.0, 1}},
    {"double click", [](View& v) { v.doubleclick({50, 60}); }, "mousedoubleclick", {50.0, 60.0, 0}},
    {"wheel", [](View& v) { v.wheel({30, 40}, 1.5, -1, 2); }, "mousewheel", {30.0, 40.0, 2, 1.5, -1.0}},
    // The host hands a box that asked for them pointer records itself: the
    // mouse, pointer 0, nothing past the modifiers.
    {"a press arrives as the mouse's record", [](View& v) { v.press({30, 40}, 2); }, "mt_mousedown",
     {1, 0LL, 30.0, 40.0, 2, 1}},
    {"a drag", [](View& v) { v.press({30, 40}); v.drag({45, 50}, 16); }, "mt_mousedrag",
     {1, 0LL, 45.0, 50.0, 16, 1}},
    {"a release", [](View& v) { v.press({30, 40}); v.release({31, 41}); }, "mt_mouseup",
     {1, 0LL, 31.0, 41.0, 0, 1}},
    {"coming in", [](View& v) { v.move({300, 300}); v.move({25, 35}); }, "mt_mouseenter", {1, 0LL, 25.0, 35.0, 0, 1}},
    {"going out", [](View& v) { v.move({25, 35}); v.move({300, 300}); }, "mt_mouseleave",
     {1, 0LL, 300.0, 300.0, 0, 1}},
};

TEST_F(MtpadTest, TakesThePlainEventsOfAPerson) {
    for (const InputCase& c : input_cases) {
        SCOPED_TRACE(c.name);
        host().clear_logs();
        c.act(view());
        auto got = args_of(*pad, c.method);
        // Has to stop the test when the method was not called, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(got.empty());
        // Just the last call counts, as a gesture may cause others before it.
        EXPECT_EQ(got.back(), with_view(c.values));
    }
}

TEST_F(MtpadTest, KeysAndFocusArriveInTheirPlainForm) {
    object_method(pad->object(), gensym("focusgained"), view().object());
    object_method(pad->object(), gensym("key"), view().object(), 65, 2, 97);
    // The result comes back as a pointer, so it is turned into an integer below to compare it with
    // 1.
    void* used = object_method(pad->object(), gensym("keyup"), view().object(), 65, 0, 97);
    object_method(pad->object(), gensym("focuslost"), view().object());
    EXPECT_EQ(reinterpret_cast<intptr_t>(used), 1);

    std::vector<std::string> methods;
    for (const auto& r : calls_to(*pad)) {
        methods.push_back(r.method);
    }
    // Comparing the whole list of names shows a call that is lost, doubled or out of order.
    EXPECT_EQ(methods, (std::vector<std::string>{"focusgained", "key", "keyup", "focuslost"}));
    EXPECT_EQ(args_of(*pad, "key"), std::vector<Atoms>{with_view({65, 2, 97})});
    // Focus calls carry the view and nothing more.
    EXPECT_EQ(args_of(*pad, "focuslost"), std::vector<Atoms>{with_view({})});
}

// What left the pad's outlet, each message as "selector args...".
std::vector<std::string> sent_text(const headless::Host& host, const Box& pad) {
    std::vector<std::string> out;
    for (const auto& v : host.outlet_log()) {
        // The log holds the outlets of other boxes too, so those are passed over.
        if (v.box == &pad) {
            std::string line = std::to_string(v.outlet) + ": " + v.selector;
            for (const Atom& a : v.args) {
                // The text keeps the type visible: the float 5 reads "5." with its point and the
                // int 5 reads "5".
                line += " " + a.text();
            }
            out.push_back(line);
        }
    }
    return out;
}

// Builds a record whose bytes outside the four fields start at zero. A caller that wants a stale
// tail sets a byte afterwards.
t_mouseevent pointer_record(t_inputeventtype kind, int64_t id, t_pt at, int32_t modifiers) {
    t_mouseevent event;
    std::memset(&event, 0, sizeof event);
    event.type = kind;
    event.index = id;
    event.position = at;
    event.modifiers = (t_modifiers)modifiers;
    return event;
}

// The call gets both the pad and the view, so a row can call a method directly or make a gesture.
struct SentCase {
    const char* name;
    std::function<void(t_object* pad, View& view)> call;
    std::vector<std::string> sent;
};

// The messages leave out two things that the logged calls have, the view and the tail flag.
// Modifiers print in decimal, so 0x12 is 18. The row that expects mt_mouseenter needs the pointer
// to start outside the pad, which holds because the rows before it call the pad directly and do
// not move the view's pointer.
const SentCase sent_cases[] = {
    {"a pointer record: kind, id, point, modifiers",
     [](t_object* pad, View& v) {
         t_mouseevent e = pointer_record(ePenEvent, 7, {3.5, -4.25}, 0x12);
         object_method(pad, gensym("mt_mousedrag"), v.object(), &e);
     },
     {"0: mt_mousedrag 3 7 3.5 -4.25 18"}},
    {"an id past 32 bits and negative modifiers keep their value",
     [](t_object* pad, View& v) {
         t_mouseevent e = pointer_record(eTouchEvent, int64_t(1) << 40, {0, 0}, -1);
         object_method(pad, gensym("mt_mouseup"), v.object(), &e);
     },
     {"0: mt_mouseup 2 1099511627776 0. 0. -1"}},
    {"stale bytes after the modifiers are no part of what it sends",
     [](t_object* pad, View& v) {
         t_mouseevent e = pointer_record(eMouseEvent, 0, {5, 6}, 0);
         reinterpret_cast<unsigned char*>(&e)[sizeof e - 1] = 0x5a;
         object_method(pad, gensym("mt_mouseenter"), v.object(), &e);
     },
     {"0: mt_mouseenter 1 0 5. 6. 0"}},
    {"a pointer call without a record sends its name alone",
     [](t_object* pad, View& v) { object_method(pad, gensym("mt_mouseleave"), v.object(), nullptr); },
     {"0: mt_mouseleave"}},
    {"coming in is a pointer record, moving and double clicks are plain calls",
     [](t_object*, View& v) {
         v.move({25, 35}, 1);
         v.doubleclick({50, 60});
     },
     {"0: mt_mouseenter 1 0 25. 35. 1", "0: mousemove 25. 35. 1", "0: mousedoubleclick 50. 60. 0"}},
    {"the wheel: point, modifiers, then the deltas",
     [](t_object*, View& v) { v.wheel({30, 40}, 1.5, -1, 2); },
     {"0: mousewheel 30. 40. 2 1.5 -1."}},
    {"keys in the host's order: code, modifiers, character",
     [](t_object* pad, View& v) {
         object_method(pad, gensym("key"), v.object(), 65, 2, 97);
         object_method(pad, gensym("keyup"), v.object(), -3, 0, 0);
     },
     {"0: key 65 2 97", "0: keyup -3 0 0"}},
    {"focus: the name alone",
     [](t_object* pad, View& v) {
         object_method(pad, gensym("focusgained"), v.object());
         object_method(pad, gensym("focuslost"), v.object());
     },
     {"0: focusgained", "0: focuslost"}},
};

TEST_F(MtpadTest, SendsEachCallOutOfItsOutletAsAMessage) {
    for (const SentCase& c : sent_cases) {
        SCOPED_TRACE(c.name);
        host().clear_logs();
        c.call(pad->object(), view());
        EXPECT_EQ(sent_text(host(), *pad), c.sent);
        // As many logged calls as messages: sending out of the outlet neither replaces the report
        // nor doubles it.
        EXPECT_EQ(calls_to(*pad).size(), c.sent.size()) << "each call still reported once";
    }
}

// One press at (10, 20), the drags, then the release, all made on the layer; sent is what the pad
// below passes on. With draghide the release repeats the last rebuilt point, (13, 18), and not its
// own (40, 40). With dragdelta each drag is the step from the point before: (13, 18) gives 3 and
// -2, then (15, 25) gives 2 and 7.
struct LayerCase {
    const char* name;
    Dict options;  // sent to the layer before the press
    int32_t modifiers;
    std::vector<headless::Point> drags;
    headless::Point release;
    std::vector<std::string> sent;
};

// The layer lies over the pad at the same place, so points read the same.
const LayerCase layer_cases[] = {
    {"press, drags and release as pointer records",
     {},
     0,
     {{13, 18}, {15, 25}},
     {16, 26},
     {"0: mt_mousedown 1 0 10. 20. 0", "0: mt_mousedrag 1 0 13. 18. 0", "0: mt_mousedrag 1 0 15. 25. 0",
      "0: mt_mouseup 1 0 16. 26. 0"}},
    {"the press's modifiers in the record",
     {},
     headless::mods::shift,
     {},
     {10, 20},
     {"0: mt_mousedown 1 0 10. 20. 2", "0: mt_mouseup 1 0 10. 20. 0"}},
    {"draghide: positions rebuilt from the movements",
     {{"draghide", {1}}},
     0,
     {{11, 21}, {13, 18}},
     {40, 40},
     {"0: mt_mousedown 1 0 10. 20. 0", "0: mt_mousedrag 1 0 11. 21. 0", "0: mt_mousedrag 1 0 13. 18. 0",
      "0: mt_mouseup 1 0 13. 18. 0"}},
    {"dragdelta: the movements in their plain form",
     {{"dragdelta", {1}}},
     0,
     {{13, 18}, {15, 25}},
     {16, 26},
     {"0: mt_mousedown 1 0 10. 20. 0", "0: mousedragdelta 3. -2. 0", "0: mousedragdelta 2. 7. 0",
      "0: mt_mouseup 1 0 16. 26. 0"}},
};

TEST_F(MtpadTest, UnderALayerSendsThePointerRecordsItRelays) {
    for (const LayerCase& c : layer_cases) {
        SCOPED_TRACE(c.name);
        // A new patcher for each row keeps one row's layer options from reaching the next.
        headless::Patcher& p = new_patcher();
        Box* under = p.new_box("mtpad", {{"patching_rect", {0.0, 0.0, 100.0, 100.0}}});
        ASSERT_NE(under, nullptr);
        // The layer's target attribute below refers to the pad by this name.
        under->set_varname("m");
        Box* layer = p.new_box("zelvane", {{"patching_rect", {0.0, 0.0, 100.0, 100.0}}, {"mode", {1}}});
        ASSERT_NE(layer, nullptr);
        layer->set_attr("target", {"m"});
        for (const auto& [name, value] : c.options) {
            layer->send(name, value);
        }
        // Idling comes before the clearing, so whatever the setup logs in that time is dropped
        // with the rest.
        host().idle();
        host().clear_logs();

        View& v = *p.view(0);
        v.press({10, 20}, c.modifiers);
        for (const headless::Point& d : c.drags) {
            v.drag(d);
        }
        v.release(c.release);

        // Reads the log by the pad's address, so it has to come before the patcher that holds the
        // pad is freed.
        EXPECT_EQ(sent_text(host(), *under), c.sent);
        host().free_patcher(p);
    }
}

// Follows the messages over a real patch cord. The print box puts its own name, pad, before each
// line, and the outlet number seen in the other tests is absent because sent_text adds that
// itself.
TEST_F(MtpadTest, APrintBelowItShowsEachCall) {
    Box& print = add_box_at("print", {20, 100, 60, 20}, {{"name", {"pad"}}});
    patcher->connect(*pad, 0, print, 0);
    host().clear_logs();
    t_mouseevent e = pointer_record(eMouseEvent, 0, {4, 5}, 0);
    object_method(pad->object(), gensym("mt_mousedown"), view().object(), &e);
    object_method(pad->object(), gensym("key"), view().object(), 65, 0, 97);

    std::vector<std::string> posted;
    for (const auto& line : host().console()) {
        // The console is shared by the whole host, so lines from other boxes are left out.
        if (line.box == &print) {
            posted.push_back(line.text);
        }
    }
    EXPECT_EQ(posted, (std::vector<std::string>{"pad: mt_mousedown 1 0 4. 5. 0", "pad: key 65 0 97"}));
}

}  // namespace
