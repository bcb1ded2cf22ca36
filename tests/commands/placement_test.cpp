#include "commands/commands_fixture.h"

using headless::Atoms;
using headless::Rect;

namespace {

const Rect layer_start{10, 10, 40, 40};
const Rect target_rect{120, 80, 64, 32};

class PlacementTest : public CommandsTest {
protected:
    // The layer behind its target, elsewhere and of another size, so that
    // both the move and the change of drawing order show.
    void build(int views, const std::string& layer_target, bool bound) {
        patcher = &new_patcher({.name = "placement", .in_live = false, .views = views});
        layer = &add_layer(*patcher, layer_target);
        layer->set_rect(layer_start);
        settle();
        target = &add_box(*patcher, "recorder", bound ? layer_target : "other");
        target->set_rect(target_rect);
        if (bound) {
            layer->send("bang");
        }
        host().clear_logs();
    }
    bool layer_in_front() const { return patcher->boxes().front() == layer; }

    headless::Patcher* patcher = nullptr;
    headless::Box* layer = nullptr;
    headless::Box* target = nullptr;
};

struct PutCase {
    const char* name;
    int views;
    const char* layer_target;
    bool bound;
    Atoms args;
    // Covers rectangle and drawing order together: a refused putontop changes neither.
    bool moved;
    std::vector<std::string> posts;
    std::vector<std::string> errors;
};

const PutCase put_cases[] = {
    {"bound, first view", 1, "knob", true, {}, true, {}, {}},
    {"bound, view 0 by number", 2, "knob", true, {0}, true, {}, {}},
    {"bound, view 1", 2, "knob", true, {1}, true, {}, {}},
    {"arguments after the view are ignored", 2, "knob", true, {1, 9, "x"}, true, {}, {}},
    {"a view that does not exist", 1, "knob", true, {9}, false, {}, {"problem getting the patcherview"}},
    {"a patcher without views", 0, "knob", true, {}, false, {}, {"problem getting the patcherview"}},
    {"a name that is not bound yet", 1, "knob", false, {}, false, {"currently not connected to a target object"},
     {}},
    {"no target name", 1, "", false, {1}, false, {"currently not connected to a target object"}, {}},
};

TEST_F(PlacementTest, PutsTheLayerOverItsTarget) {
    for (const PutCase& c : put_cases) {
        SCOPED_TRACE(c.name);
        build(c.views, c.layer_target, c.bound);

        layer->send("putontop", c.args);
        EXPECT_EQ(layer->rect(), c.moved ? target_rect : layer_start);
        EXPECT_EQ(layer_in_front(), c.moved);
        EXPECT_EQ(target->rect(), target_rect);
        EXPECT_EQ(posts(), c.posts);
        EXPECT_EQ(errors(), c.errors);
        EXPECT_TRUE(console_from(*layer));
        // putontop never looks the name up.
        EXPECT_TRUE(warnings().empty());
    }
}

// Once on top, the layer is what a press lands on.
TEST_F(PlacementTest, LayerTakesThePressAfterwards) {
    build(1, "knob", true);
    layer->send("putontop");
    host().clear_logs();
    // The point is (125, 85), inside the target's 120..184 by 80..112 and outside the layer's
    // starting rectangle, which ends at 50.
    patcher->view(0)->press({target_rect.x + 5, target_rect.y + 5});
    ASSERT_FALSE(host().outlet_log().empty());
    EXPECT_EQ(host().outlet_log().front().box, layer);
}

struct MenuCase {
    const char* name;
    const char* layer_target;
    bool bound;
    int menus;
};

const MenuCase menu_cases[] = {
    {"bound, two menus open", "knob", true, 2},
    {"bound, no menu open", "knob", true, 0},
    {"unbound name, one menu", "knob", false, 1},
    {"no target name, three menus", "", false, 3},
};

TEST_F(PlacementTest, CloseMenuWorksInAnyState) {
    for (const MenuCase& c : menu_cases) {
        SCOPED_TRACE(c.name);
        build(1, c.layer_target, c.bound);
        for (int i = 0; i < c.menus; i++) {
            host().open_menu();
        }
        ASSERT_EQ(host().open_menus(), c.menus);

        layer->send("closemenu");
        // One closemenu closes all open menus: the last row opens three and expects none left.
        EXPECT_EQ(host().open_menus(), 0);
        EXPECT_TRUE(host().console().empty());
    }
}

}  // namespace
