// A view in presentation: input finds only the boxes in the presentation,
// at their presentation rectangles, and a box's rectangle for that view is
// its presentation rectangle, read and written; a view in patching beside
// it keeps the patching rectangles.
#include "headless/probe.h"

using namespace headless;

namespace {

class Presentation : public ProbeTest {
protected:
    void SetUp() override {
        ProbeTest::SetUp();
        register_probe({.name = "flat", .box_flags = 0});
        // Shown at (100, 100) in the presentation, at (0, 0) in patching.
        shown = place("shown", {0, 0, 20, 20}, "flat",
                      {{"presentation", {1}}, {"presentation_rect", {100., 100., 20., 20.}}});
        // Where the presentation shows the other, but not in the presentation.
        unshown = place("unshown", {100, 100, 20, 20}, "flat");
        presenting = &patcher().open_view();
        presenting->set_presentation(true);
        take_log();
    }
    // Who takes a press at the point in the view, or "" for no box.
    std::string taker(View& v, Point p) {
        v.press(p);
        v.release(p);
        for (const std::string& line : take_log()) {
            if (line.find(" mousedown ") != std::string::npos) {
                return line.substr(0, line.find(' '));
            }
        }
        return "";
    }
    Box* shown = nullptr;
    Box* unshown = nullptr;
    View* presenting = nullptr;
};

TEST_F(Presentation, InputFindsTheBoxesThereAtTheirRectanglesThere) {
    struct Case {
        const char* name;
        std::function<void()> before;
        bool in_presentation;
        Point at;
        const char* taker;
    };
    const Case cases[] = {
        {"patching: the patching rectangle", [] {}, false, {5, 5}, "shown"},
        {"patching: the other box where the presentation shows the first", [] {}, false, {105, 105}, "unshown"},
        {"presentation: the presentation rectangle", [] {}, true, {105, 105}, "shown"},
        {"presentation: nothing at the patching rectangle", [] {}, true, {5, 5}, ""},
        {"presentation: moved there, found at its new place",
         [&] { shown->set_attr("presentation_rect", {200., 200., 20., 20.}); }, true, {205, 205}, "shown"},
        {"presentation: and no longer at the old one", [] {}, true, {105, 105}, ""},
        {"presentation: taken out of it, found nowhere there",
         [&] { shown->set_attr("presentation", {0}); }, true, {205, 205}, ""},
        {"patching: still at its patching rectangle", [] {}, false, {5, 5}, "shown"},
        {"presentation: put back in it", [&] { shown->set_attr("presentation", {1}); }, true, {205, 205}, "shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        take_log();
        EXPECT_EQ(taker(c.in_presentation ? *presenting : view(), c.at), c.taker);
    }
}

TEST_F(Presentation, TheRectangleForAViewIsTheOneItShows) {
    t_rect r{};
    ASSERT_EQ(jbox_get_rect_for_view(shown->object(), presenting->object(), &r), MAX_ERR_NONE);
    EXPECT_EQ((Rect{r.x, r.y, r.width, r.height}), (Rect{100, 100, 20, 20}));
    ASSERT_EQ(jbox_get_rect_for_view(shown->object(), view().object(), &r), MAX_ERR_NONE);
    EXPECT_EQ((Rect{r.x, r.y, r.width, r.height}), (Rect{0, 0, 20, 20}));

    t_rect to{50, 60, 30, 10};
    ASSERT_EQ(jbox_set_rect_for_view(shown->object(), presenting->object(), &to), MAX_ERR_NONE);
    EXPECT_EQ(shown->attr("presentation_rect"), (Atoms{50., 60., 30., 10.}));
    EXPECT_EQ(shown->rect(), (Rect{0, 0, 20, 20})) << "the patching rectangle stays";
    EXPECT_EQ(taker(*presenting, {55, 65}), "shown");
    bool traced = false;
    for (const auto& c : host().state_changes()) {
        traced = traced || (c.kind == StateChange::Kind::box_moved && c.box == shown &&
                            c.detail == "presentation 50. 60. 30. 10.");
    }
    EXPECT_TRUE(traced);

    to = {300, 300, 20, 20};
    ASSERT_EQ(jbox_set_rect_for_view(unshown->object(), view().object(), &to), MAX_ERR_NONE);
    EXPECT_EQ(unshown->rect(), (Rect{300, 300, 20, 20}));
    EXPECT_EQ(taker(view(), {305, 305}), "unshown");
}

TEST_F(Presentation, APatcherMadeInPresentationOpensItsViewsThere) {
    Patcher& p = new_patcher({.name = "presented", .in_live = false, .views = 2, .presentation = true});
    EXPECT_TRUE(p.view(0)->presentation());
    EXPECT_TRUE(p.view(1)->presentation());
    EXPECT_TRUE(p.open_view().presentation());
    EXPECT_FALSE(view().presentation());
}

}  // namespace
