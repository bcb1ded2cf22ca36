// A layer freed in the middle of one of its own events, by the patch below
// one of its outlets or by its target's handler: it stops there and touches
// nothing of its record again. The host frees at once, so any later use of
// the record shows as a host violation or a sanitizer report.
#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>

#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

using headless::OutletValue;
using headless::Received;
namespace mods = headless::mods;

struct EventCase {
    const char* name;
    long mode;      // 0: the layer takes the focus when clicked
    Dict options;   // set on the layer first
    std::function<void(Patcher&, View&)> prepare;  // not watched
    std::function<void(View&)> act;
    const char* relayed;     // the call a plain target receives
    const char* mt_relayed;  // the call a multitouch target receives
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

void nothing(Patcher&, View&) {}

void press_at_layer(Patcher&, View& v) {
    v.press({10, 20});
}

void hover_layer(Patcher&, View& v) {
    v.move({10, 20});
}

// A mode 0 layer takes the focus on a click.
void focus_layer(Patcher&, View& v) {
    v.press({10, 20});
    v.release({10, 20});
}

void focus_layer_beside_another_box(Patcher& p, View& v) {
    p.new_box("recorder", {{"patching_rect", {200.0, 0.0, 50.0, 50.0}}});
    focus_layer(p, v);
}

const EventCase event_cases[] = {
    {"press", 1, {}, nothing, [](View& v) { v.press({10, 20}); }, "mousedown", "mt_mousedown"},
    {"right_press", 1, {}, nothing, [](View& v) { v.press({10, 20}, mods::right_button); }, "mousedown",
     "mt_mousedown"},
    {"drag", 1, {}, press_at_layer, [](View& v) { v.drag({13, 18}, mods::command); }, "mousedrag", "mt_mousedrag"},
    {"drag_as_movement", 1, {{"dragdelta", {1}}}, press_at_layer, [](View& v) { v.drag({13, 18}); },
     "mousedragdelta", "mousedragdelta"},
    {"dragdelta", 1, {{"draghide", {1}}}, press_at_layer, [](View& v) { v.drag({13, 18}); }, "mousedrag",
     "mt_mousedrag"},
    {"release", 1, {}, press_at_layer, [](View& v) { v.release({16, 26}); }, "mouseup", "mt_mouseup"},
    {"enter", 1, {}, nothing, [](View& v) { v.move({10, 20}); }, "mouseenter", "mt_mouseenter"},
    {"move", 1, {}, hover_layer, [](View& v) { v.move({12, 22}); }, "mousemove", "mousemove"},
    {"leave", 1, {}, hover_layer, [](View& v) { v.move({300, 300}); }, "mouseleave", "mt_mouseleave"},
    {"doubleclick", 1, {}, nothing, [](View& v) { v.doubleclick({10, 20}); }, "mousedoubleclick",
     "mousedoubleclick"},
    {"wheel", 1, {}, nothing, [](View& v) { v.wheel({10, 20}, 0.5, -2.0); }, "mousewheel", "mousewheel"},
    {"focusgained", 0, {}, nothing, [](View& v) { v.press({10, 20}); }, "focusgained", "focusgained"},
    {"focuslost", 0, {}, focus_layer_beside_another_box, [](View& v) { v.press({210, 10}); }, "focuslost",
     "focuslost"},
    {"key", 0, {}, focus_layer, [](View& v) { v.key(65, mods::shift, 97); }, "key", "key"},
    {"keyup", 0, {}, focus_layer, [](View& v) { v.keyup(65, 0, 97); }, "keyup", "keyup"},
};

struct Scene {
    const char* target_class;
    bool in_live;
    bool multitouch;
};

const Scene scenes[] = {
    {"recorder", false, false},
    {"recorder", true, false},
    {"mtpad", false, true},
    {"mtpad", true, true},
};

constexpr size_t never = std::numeric_limits<size_t>::max();

class Deletion : public RelayTest, public ::testing::WithParamInterface<EventCase> {
protected:
    void SetUp() override {
        RelayTest::SetUp();
        host().on_outlet([this](const OutletValue& o) {
            if (watching_ && o.box == layer_) {
                note(std::to_string(o.outlet) + ":" + atom_text(o.value));
            }
        });
        host().on_received([this](const Received& r) {
            if (watching_ && r.box == target_) {
                note(r.method);
            }
        });
    }

    // What the layer sent and its target received during the event, in
    // order; the layer is deleted as the entry numbered `delete_at` arrives.
    std::vector<std::string> run(const EventCase& c, const Scene& s, size_t delete_at) {
        build(s.target_class, {.in_live = s.in_live}, c.mode);
        for (const auto& [name, value] : c.options) {
            layer_->set_attr(name, value);
        }
        c.prepare(*patcher_, view());
        settle();
        log_.clear();
        delete_at_ = delete_at;
        deleted_ = false;
        watching_ = true;
        c.act(view());
        // The focus after a press inside Live comes from the queue.
        host().idle();
        watching_ = false;
        if (delete_at != never) {
            EXPECT_TRUE(deleted_);
            for (Box* b : patcher_->boxes()) {
                EXPECT_NE(b, layer_);
            }
        }
        host().free_patcher(*patcher_);
        return log_;
    }

    void note(std::string entry) {
        log_.push_back(std::move(entry));
        if (log_.size() - 1 == delete_at_ && !deleted_) {
            deleted_ = true;
            patcher_->delete_box(*layer_);
        }
    }

    std::vector<std::string> log_;
    size_t delete_at_ = never;
    bool deleted_ = false;
    bool watching_ = false;
};

// Deleted at each value of each report and at each call on the target: what
// happened up to that moment happened, and nothing after it.
TEST_P(Deletion, StopsWhereTheLayerWasFreed) {
    const EventCase& c = GetParam();
    for (const Scene& s : scenes) {
        SCOPED_TRACE(std::string(s.target_class) + (s.in_live ? " inside Live" : ""));
        const std::vector<std::string> whole = run(c, s, never);
        // Without a report and a relay there would be nothing to cut short.
        ASSERT_FALSE(whole.empty());
        EXPECT_NE(std::find(whole.begin(), whole.end(), s.multitouch ? c.mt_relayed : c.relayed), whole.end())
            << testing::PrintToString(whole);
        EXPECT_NE(whole.front().find(':'), std::string::npos) << "the report comes first";
        for (size_t i = 0; i < whole.size(); ++i) {
            SCOPED_TRACE("deleted at " + whole[i]);
            const std::vector<std::string> cut(whole.begin(), whole.begin() + (long)i + 1);
            EXPECT_EQ(run(c, s, i), cut);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachEvent, Deletion, ::testing::ValuesIn(event_cases),
                         [](const ::testing::TestParamInfo<EventCase>& param) { return param.param.name; });

}  // namespace
}  // namespace relay_test
