// Which operations bind a named but unbound layer on first need.
#include <functional>
#include <string>
#include <vector>

#include "layer/zelvane.h"
#include "support/host_fixture.h"

namespace {

using headless::Box;
using headless::Dict;
using headless::Level;
using headless::View;

t_zelvane* record(const Box* box) { return reinterpret_cast<t_zelvane*>(box->object()); }

// Mode 1: a press gives the layer no focus, so only the press itself tries.
const Dict area = {{"patching_rect", {10.0, 10.0, 100.0, 40.0}}, {"mode", {1}}};

struct Scene {
    Box* layer;
    View* view;
};

struct Case {
    const char* name;
    std::function<void(Scene&)> action;
    bool binds;
};

void enter(Scene& s) { s.view->move({20, 20}); }

const Case cases[] = {
    {"mousedown", [](Scene& s) { s.view->press({20, 20}); }, true},
    {"mousedown with its pass off",
     [](Scene& s) {
         s.layer->set_attr("pass_mousedown", {0});
         s.view->press({20, 20});
     },
     false},
    {"mouseenter", [](Scene& s) { enter(s); }, true},
    {"mousedoubleclick", [](Scene& s) { s.view->doubleclick({20, 20}); }, true},
    {"mousewheel", [](Scene& s) { s.view->wheel({20, 20}, 0, 1); }, true},
    {"mousewheel with its pass off",
     [](Scene& s) {
         s.layer->set_attr("pass_mousewheel", {0});
         s.view->wheel({20, 20}, 0, 1);
     },
     false},
    {"mousemove never",
     [](Scene& s) {
         s.layer->set_attr("pass_mouseenter", {0});
         enter(s);
         s.view->move({25, 25});
     },
     false},
    {"send", [](Scene& s) { s.layer->send("send", {"bang"}); }, true},
    {"setvalue", [](Scene& s) { s.layer->send("setvalue", {1}); }, true},
    {"addtovalue", [](Scene& s) { s.layer->send("addtovalue", {1}); }, true},
    {"setcursorpos_targetbox", [](Scene& s) { s.layer->send("setcursorpos_targetbox", {5, 5}); }, true},
    {"targetinfo never", [](Scene& s) { s.layer->send("targetinfo"); }, false},
    {"cursor_target never", [](Scene& s) { s.layer->send("cursor_target", {1}); }, false},
    {"putontop never", [](Scene& s) { s.layer->send("putontop"); }, false},
};

class Lazy : public HostTest {};

// The name is set while nothing bears it; then the object appears and each
// operation either looks it up or leaves the layer unbound.
TEST_F(Lazy, OperationsThatBindOnFirstNeed) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& patcher = new_patcher();
        Box* layer = patcher.new_box("zelvane", area);
        ASSERT_NE(layer, nullptr);
        host().idle();
        layer->set_attr("target", {"late"});
        Box* late = patcher.new_box("recorder", {{"patching_rect", {200.0, 200.0, 20.0, 20.0}}});
        late->set_varname("late");
        ASSERT_EQ(record(layer)->target_object, nullptr);
        host().clear_logs();

        Scene scene{layer, patcher.view(0)};
        ASSERT_NE(scene.view, nullptr);
        c.action(scene);
        host().idle();
        EXPECT_EQ(record(layer)->target_object, c.binds ? late->object() : nullptr);
        EXPECT_TRUE(console_texts(Level::warning).empty());
        host().free_patcher(patcher);
    }
}

// A name that nothing bears is warned about at every try, and only then.
TEST_F(Lazy, EveryTryWarns) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& patcher = new_patcher();
        Box* layer = patcher.new_box("zelvane", area);
        ASSERT_NE(layer, nullptr);
        host().idle();
        layer->set_attr("target", {"nobody"});
        host().clear_logs();

        Scene scene{layer, patcher.view(0)};
        c.action(scene);
        host().idle();
        const auto warnings = console_texts(Level::warning);
        if (c.binds) {
            EXPECT_FALSE(warnings.empty());
            for (const auto& w : warnings) {
                EXPECT_EQ(w, "there's currently no object with the scripting-name: nobody ");
            }
        } else {
            EXPECT_TRUE(warnings.empty());
        }
        host().free_patcher(patcher);
    }
}

}  // namespace
