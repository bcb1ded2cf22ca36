#include <cstring>
#include <functional>

#include "stock/stock_fixture.h"

using headless::Atom;
using headless::Atoms;
using headless::Box;
using headless::View;

namespace {

class MtpadTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        pad = &add_box_at("mtpad", {20, 30, 100, 50});
    }
    Box* pad = nullptr;
};

struct PointerCase {
    const char* name;
    const char* method;
    int32_t kind;
    int64_t id;
    t_pt position;
    int32_t modifiers;
    int dirty_byte;  // offset of one non-zero byte in the record, or -1
    long tail_clean;
};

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
        std::memset(&event, 0, sizeof event);
        if (c.dirty_byte >= 0) {
            reinterpret_cast<unsigned char*>(&event)[c.dirty_byte] = 0x5a;
        }
        event.type = (t_inputeventtype)c.kind;
        event.index = c.id;
        event.position = c.position;
        event.modifiers = (t_modifiers)c.modifiers;
        object_method(pad->object(), gensym(c.method), view().object(), &event);

        auto calls = calls_to(*pad);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].args, with_view({c.kind, static_cast<long long>(c.id), c.position.x, c.position.y,
                                            c.modifiers, c.tail_clean}));
    }
}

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
    std::function<void(View&)> act;
    const char* method;
    Atoms values;  // of the last call of the method, after the view
};

const InputCase input_cases[] = {
    {"hover arrives as plain moves", [](View& v) { v.move({25, 35}, 1); }, "mousemove", {25.0, 35.0, 1}},
    {"double click", [](View& v) { v.doubleclick({50, 60}); }, "mousedoubleclick", {50.0, 60.0, 0}},
    {"wheel", [](View& v) { v.wheel({30, 40}, 1.5, -1, 2); }, "mousewheel", {30.0, 40.0, 2, 1.5, -1.0}},
};

TEST_F(MtpadTest, TakesThePlainEventsOfAPerson) {
    for (const InputCase& c : input_cases) {
        SCOPED_TRACE(c.name);
        host().clear_logs();
        c.act(view());
        auto got = args_of(*pad, c.method);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), with_view(c.values));
    }
}

TEST_F(MtpadTest, KeysAndFocusArriveInTheirPlainForm) {
    object_method(pad->object(), gensym("focusgained"), view().object());
    object_method(pad->object(), gensym("key"), view().object(), 65, 2, 97);
    void* used = object_method(pad->object(), gensym("keyup"), view().object(), 65, 0, 97);
    object_method(pad->object(), gensym("focuslost"), view().object());
    EXPECT_EQ(reinterpret_cast<intptr_t>(used), 1);

    std::vector<std::string> methods;
    for (const auto& r : calls_to(*pad)) {
        methods.push_back(r.method);
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"focusgained", "key", "keyup", "focuslost"}));
    EXPECT_EQ(args_of(*pad, "key"), std::vector<Atoms>{with_view({65, 2, 97})});
    EXPECT_EQ(args_of(*pad, "focuslost"), std::vector<Atoms>{with_view({})});
}

}  // namespace
