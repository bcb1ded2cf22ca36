// What the host indexes for speed must answer exactly as a walk over every
// box would: the press finds the frontmost box under the point however the
// boxes moved, came forward, appeared or went; a patcher finds each box by
// its name however many boxes came, were renamed or went, and a name is
// one symbol however many came before it; a deleted box's lines leave
// every outlet that led to it; the logs keep what their limit allows while
// the observers hear everything; outlet records reused from one value to
// the next never show a previous value's leftovers.
#include <string>
#include <vector>

#include "headless/probe.h"

using namespace headless;

namespace {

class Indexes : public ProbeTest {
protected:
    void SetUp() override {
        ProbeTest::SetUp();
        register_probe({.name = "flat", .box_flags = 0});
    }
    // Who takes a press at the point ("" for nobody).
    std::string pressed_at(Point p) {
        take_log();
        view().press(p);
        view().release(p);
        std::vector<std::string> log = take_log();
        if (log.empty()) {
            return "";
        }
        return log.front().substr(0, log.front().find(' '));
    }
    void* outlet_of(Box* b, int n) {
        auto* x = reinterpret_cast<t_probe*>(b->object());
        return n == 0 ? x->out_left : x->out_right;
    }
};

TEST_F(Indexes, APressFindsTheFrontmostBoxAsBoxesMoveAppearAndGo) {
    Box* back = place("back", {0, 0, 100, 100}, "flat");
    Box* front = place("front", {50, 50, 100, 100}, "flat");
    struct Case {
        const char* name;
        std::function<void()> change;
        Point at;
        const char* expected;
    };
    Box* late = nullptr;
    const Case cases[] = {
        {"the front one where both lie", [] {}, {75, 75}, "front"},
        {"moved away through its handle", [&] { front->set_rect({300, 300, 50, 50}); }, {75, 75}, "back"},
        {"found where it went", [] {}, {320, 320}, "front"},
        {"not where it was", [] {}, {140, 140}, ""},
        {"moved back through its attribute", [&] { front->set_attr("patching_rect", {60.0, 60.0, 20.0, 20.0}); },
         {70, 70}, "front"},
        {"the back one brought forward", [&] { object_method(back->object(), gensym("bringtofront")); }, {70, 70}, "back"},
        {"a box made later lies in front", [&] { late = place("late", {65, 65, 10, 10}, "flat"); }, {70, 70}, "late"},
        {"hidden, it lets the press through", [&] { late->set_attr("hidden", {1}); }, {70, 70}, "back"},
        {"deleted, the one behind takes it", [&] { patcher().delete_box(*back); }, {70, 70}, "front"},
        {"deleted, nothing is left there", [&] { patcher().delete_box(*front); }, {70, 70}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(pressed_at(c.at), c.expected);
    }
}

TEST_F(Indexes, BigFarAndOddRectanglesAreFoundAtTheirEdges) {
    struct Case {
        const char* name;
        Rect rect;
        Point at;
        bool hit;
    };
    const Case cases[] = {
        {"a right edge on a grid line", {0, 0, 128, 20}, {128, 10}, true},
        {"just past it", {0, 0, 128, 20}, {128.5, 10}, false},
        {"far to the left and up", {-5000, -4000, 30, 30}, {-4990, -3980}, true},
        {"bigger than many cells", {0, 0, 100000, 100000}, {99999, 99999}, true},
        {"far off in the thousands of millions", {3e9, 3e9, 10, 10}, {3e9 + 5, 3e9 + 5}, true},
        {"past the outermost cells", {5e11, -5e11, 10, 10}, {5e11 + 5, -5e11 + 5}, true},
        {"past them, folded onto the same cell but elsewhere", {5e11, 0, 10, 10}, {6e11, 5}, false},
        {"a negative width holds nothing", {100, 100, -50, 20}, {75, 110}, false},
        {"an empty rectangle holds its corner", {10, 10, 0, 0}, {10, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box* b = place("odd", c.rect, "flat");
        EXPECT_EQ(pressed_at(c.at), c.hit ? "odd" : "");
        patcher().delete_box(*b);
    }
}

TEST_F(Indexes, NamesFindTheirBoxesAmongManyAsBoxesAreRenamedAndGo) {
    // Enough names for the tables to grow many times and for names to
    // share slots, so that removals move the ones after them.
    constexpr int count = 3000;
    std::vector<Box*> boxes;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("n" + std::to_string(i));
        boxes.push_back(place(names.back().c_str(), {double(i % 50) * 30, double(i / 50) * 30, 20, 20}, "flat"));
    }
    for (int i = 0; i < count; i += 3) {
        patcher().delete_box(*boxes[size_t(i)]);
        boxes[size_t(i)] = nullptr;
    }
    for (int i = 1; i < count; i += 3) {
        names[size_t(i)] = "renamed" + std::to_string(i);
        boxes[size_t(i)]->set_varname(names[size_t(i)]);
    }
    // A new box taking a name a deleted box held.
    boxes[0] = place("n0", {0, 0, 20, 20}, "flat");
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        wrong += patcher().find(names[size_t(i)]) != boxes[size_t(i)] ? 1 : 0;
        wrong += i % 3 == 1 && patcher().find("n" + std::to_string(i)) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(patcher().find("n0"), boxes[0]);
    EXPECT_EQ(patcher().find("n1"), nullptr);
    EXPECT_EQ(patcher().find("renamed1"), boxes[1]);
    EXPECT_EQ(patcher().find("n2"), boxes[2]);
    EXPECT_EQ(patcher().find("n3"), nullptr);

    std::vector<t_symbol*> first;
    for (int i = 0; i < 20000; ++i) {
        first.push_back(gensym(("symbol-" + std::to_string(i)).c_str()));
    }
    int unlike = 0;
    for (int i = 0; i < 20000; ++i) {
        t_symbol* again = gensym(("symbol-" + std::to_string(i)).c_str());
        unlike += again != first[size_t(i)] || again->s_name != std::string("symbol-") + std::to_string(i) ? 1 : 0;
        unlike += i > 0 && again == first[size_t(i) - 1] ? 1 : 0;
    }
    EXPECT_EQ(unlike, 0);
}

TEST_F(Indexes, ADeletedBoxLeavesEveryOutletThatLedToIt) {
    Box* a = place("a", {0, 0, 20, 20});
    Box* b = place("b", {40, 0, 20, 20});
    Box* gone = place("gone", {80, 0, 20, 20});
    Box* kept = place("kept", {120, 0, 20, 20});
    patcher().connect(*a, 0, *gone, 0);
    patcher().connect(*a, 0, *gone, 0);  // twice: both go
    patcher().connect(*a, 1, *gone, 0);
    patcher().connect(*b, 0, *gone, 0);
    patcher().connect(*a, 0, *kept, 0);
    patcher().connect(*gone, 0, *kept, 0);
    patcher().delete_box(*gone);
    take_log();
    outlet_int(outlet_of(a, 0), 1);
    outlet_int(outlet_of(a, 1), 2);
    outlet_int(outlet_of(b, 0), 3);
    EXPECT_EQ(take_log(), std::vector<std::string>{"kept int 1"});
    // The lines out of the deleted box went with it too.
    patcher().delete_box(*kept);
    take_log();
    outlet_int(outlet_of(a, 0), 4);
    EXPECT_TRUE(take_log().empty());
}

TEST_F(Indexes, LogsKeepTheirNewestEntriesUpToTheLimitWhileObserversHearAll) {
    Box* a = place("a", {0, 0, 20, 20});
    std::vector<int64_t> heard;
    host().on_outlet([&](const OutletValue& v) { heard.push_back(v.value.l); });
    auto values = [&] {
        std::vector<int64_t> out;
        for (const auto& v : host().outlet_log()) {
            out.push_back(v.value.l);
        }
        return out;
    };
    for (int i = 1; i <= 5; ++i) {
        outlet_int(outlet_of(a, 0), i);
    }
    EXPECT_EQ(values(), (std::vector<int64_t>{1, 2, 3, 4, 5})) << "whole by default";
    host().set_log_limit(2);
    EXPECT_EQ(values(), (std::vector<int64_t>{4, 5})) << "a lower limit trims at once";
    outlet_int(outlet_of(a, 0), 6);
    outlet_int(outlet_of(a, 0), 7);
    EXPECT_EQ(values(), (std::vector<int64_t>{6, 7}));
    host().set_log_limit(0);
    outlet_int(outlet_of(a, 0), 8);
    EXPECT_TRUE(host().outlet_log().empty());
    EXPECT_TRUE(host().state_changes().empty());
    EXPECT_EQ(heard, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(Indexes, ReusedOutletRecordsShowEachValueAsItLeft) {
    Box* a = place("a", {0, 0, 20, 20});
    Box* b = place("b", {40, 0, 20, 20});
    // a's values reach b, whose observer-driven reply goes out from inside
    // the observer of a's value: three records in use at once.
    patcher().connect(*a, 0, *b, 0);
    std::vector<std::string> seen;
    host().on_outlet([&](const OutletValue& v) {
        std::string text = v.box->varname() + " " + v.selector;
        for (const auto& arg : v.args) {
            text += " " + arg.text();
        }
        seen.push_back(text);
        if (v.box == a && v.selector == "list") {
            outlet_bang(outlet_of(b, 1));
        }
    });
    auto list = [&](const Atoms& atoms) {
        std::vector<t_atom> av = host_atoms(atoms);
        outlet_list(outlet_of(a, 0), nullptr, (short)av.size(), av.data());
    };
    list({"a-symbol-long-enough-to-leave-the-small-string-room", 2.5, 7});
    list({1, "x"});
    outlet_anything(outlet_of(a, 0), gensym("go"), 0, nullptr);
    const std::vector<std::string> expected = {
        "a list a-symbol-long-enough-to-leave-the-small-string-room 2.5 7",
        "b bang",
        "a list 1 x",
        "b bang",
        "a go",
    };
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(host().outlet_log().size(), 5u);
    EXPECT_EQ(host().outlet_log()[2].value, Atom(1));
    EXPECT_EQ(host().outlet_log()[4].value, Atom("go"));
    EXPECT_EQ(host().outlet_log()[2].args, (Atoms{1, "x"}));
}

}  // namespace
