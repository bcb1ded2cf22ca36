// Two layers that name each other as target must not relay an event round
// and round between them.
#include <string>
#include <vector>

#include "layer/zelvane.h"
#include "support/host_fixture.h"

namespace {

using headless::Box;
using headless::Dict;

class Ring : public HostTest {};

TEST_F(Ring, TwoLayersTargetingEachOtherSurviveEveryEvent) {
    auto& patcher = new_patcher();
    const Dict rect = {{"patching_rect", {10.0, 10.0, 100.0, 40.0}}};
    Box* a = patcher.new_box("zelvane", rect);
    Box* b = patcher.new_box("zelvane", rect);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->set_varname("a");
    b->set_varname("b");
    a->set_attr("target", {"b"});
    b->set_attr("target", {"a"});
    host().idle();
    ASSERT_EQ(reinterpret_cast<t_zelvane*>(a->object())->target_object, b->object());
    ASSERT_EQ(reinterpret_cast<t_zelvane*>(b->object())->target_object, a->object());

    // Both with drag-delta relay and without.
    for (int dragdelta : {0, 1}) {
        SCOPED_TRACE(dragdelta);
        a->set_attr("dragdelta", {dragdelta});
        b->set_attr("dragdelta", {dragdelta});
        host().clear_logs();
        auto* view = patcher.view(0);
        ASSERT_NE(view, nullptr);
        view->move({5, 5});
        view->move({20, 20});
        view->move({21, 22});
        view->press({20, 20});
        view->drag({25, 28});
        view->release({25, 28});
        view->doubleclick({20, 20});
        view->wheel({20, 20}, 0.5, -1.0);
        view->key(65, 0, 97);
        view->keyup(65, 0, 97);
        view->move({200, 200});
        view->press({200, 200});  // takes the focus away
        host().idle();

        // The box that took the events reported them; the ring let each
        // event through once at most, so the log stays small.
        EXPECT_FALSE(host().outlet_log().empty());
        EXPECT_LT(host().outlet_log().size(), 500u);
        for (Box* layer : {a, b}) {
            EXPECT_EQ(reinterpret_cast<t_zelvane*>(layer->object())->relaying, 0);
        }
    }

    // A third layer in the ring changes nothing.
    Box* c = patcher.new_box("zelvane", rect);
    ASSERT_NE(c, nullptr);
    c->set_varname("c");
    c->set_attr("target", {"a"});
    b->set_attr("target", {"c"});
    host().clear_logs();
    auto* view = patcher.view(0);
    view->press({20, 20});
    view->drag({22, 22});
    view->release({22, 22});
    view->wheel({20, 20}, 1.0, 1.0);
    host().idle();
    EXPECT_LT(host().outlet_log().size(), 500u);
}

}  // namespace
