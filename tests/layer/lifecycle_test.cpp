// Creating, readying and freeing layers, and their assistance texts.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host/max_api.h"
#include "layer/zelvane.h"
#include "support/host_fixture.h"

namespace {

using headless::Atoms;
using headless::Box;
using headless::Dict;
using headless::Level;

// Valid only for a zelvane box: the cast relies on the host's object address being the start of
// the record.
t_zelvane* record(const Box* box) { return reinterpret_cast<t_zelvane*>(box->object()); }

class Lifecycle : public HostTest {};

// The two expected flag words differ in a single bit, 0x100, which is absent only when the stored
// mode is 1. The stored mode is one char: 257 is 0x101, whose low byte is 1.
TEST_F(Lifecycle, ModeChoosesTheBoxFlags) {
    struct Case {
        const char* name;
        std::optional<long> mode;
        int64_t flags;
        char stored;
    };
    const Case cases[] = {
        {"no mode takes the focus", std::nullopt, 0x14F, 0},
        {"mode 0 takes the focus", 0, 0x14F, 0},
        {"mode 1 never takes the focus", 1, 0x4F, 1},
        {"mode 2 takes the focus", 2, 0x14F, 2},
        {"only the low 8 bits count: 257 is 1", 257, 0x4F, 1},
    };
    auto& patcher = new_patcher();
    for (const auto& c : cases) {
        Dict saved;
        // A case without a value leaves the key out altogether, which is a different input from a
        // saved 0.
        if (c.mode) {
            saved.push_back({"mode", {*c.mode}});
        }
        Box* box = patcher.new_box("zelvane", saved);
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->flags(), c.flags) << c.name;
        EXPECT_EQ(record(box)->mode, c.stored) << c.name;
    }
    host().idle();
}

TEST_F(Lifecycle, ModeIsFixedAtCreation) {
    auto& patcher = new_patcher();
    Box* box = patcher.new_box("zelvane", {{"mode", {1}}});
    ASSERT_NE(box, nullptr);
    host().idle();
    // Mode 0 would give 0x14F at creation, so a message that still had an effect would show in the
    // stored field or in the flags.
    box->send("mode", {0});
    EXPECT_EQ(record(box)->mode, 1);
    EXPECT_EQ(box->flags(), 0x4F);
}

// Each case is checked twice, before and after the queue runs, because the wheel method is added
// to the box by queued work and not by the constructor. The saved 256 shows two different views of
// one value: the dictionary keeps 256, while the one-char field holds its low byte, 0.
TEST_F(Lifecycle, WheelHandlerComesFromTheQueuedIgnorewheelWork) {
    struct Case {
        const char* name;
        std::optional<long> ignorewheel;
        bool wheel_after_idle;
    };
    const Case cases[] = {
        {"never saved: the entry is added and the wheel is taken", std::nullopt, true},
        {"saved 0", 0, true},
        {"saved 1: no handler", 1, false},
        {"saved 256 stores 0: the wheel is taken", 256, true},
    };
    auto& patcher = new_patcher();
    for (const auto& c : cases) {
        Dict saved;
        if (c.ignorewheel) {
            saved.push_back({"ignorewheel", {*c.ignorewheel}});
        }
        Box* box = patcher.new_box("zelvane", saved);
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_FALSE(box->has_method("mousewheel")) << c.name << ": before the queue ran";
        // The key is in the box's own dictionary exactly once, appended when missing.
        const Dict dict = box->dictionary();
        // The entries are counted instead of looked up, since a search by key would stop at the
        // first and miss a duplicate.
        size_t entries = 0;
        for (const auto& [key, value] : dict) {
            if (key == "ignorewheel") {
                ++entries;
                EXPECT_EQ(value, Atoms{c.ignorewheel.value_or(0)}) << c.name;
            }
        }
        EXPECT_EQ(entries, 1u) << c.name;
        if (!c.ignorewheel) {
            // back() on an empty dictionary is undefined, so the test stops here if nothing was
            // appended.
            ASSERT_FALSE(dict.empty());
            EXPECT_EQ(dict.back().first, "ignorewheel") << c.name;
        }
        host().idle();
        EXPECT_EQ(box->has_method("mousewheel"), c.wheel_after_idle) << c.name;
        // The stored flag is the inverse of the wheel being taken: 0 goes with a handler, 1 with
        // none.
        EXPECT_EQ(record(box)->ignorewheel, c.wheel_after_idle ? 0 : 1) << c.name;
    }
}

TEST_F(Lifecycle, EveryFieldStartsAtItsDefault) {
    auto& patcher = new_patcher();
    Box* box = patcher.new_box("zelvane");
    ASSERT_NE(box, nullptr);
    const t_zelvane* x = record(box);

    struct Flag {
        const char* name;
        char t_zelvane::*field;
        char value;
    };
    const Flag flags[] = {
        {"pass_mousedown", &t_zelvane::pass_mousedown, 1},
        {"pass_mousedrag", &t_zelvane::pass_mousedrag, 1},
        {"pass_mouseup", &t_zelvane::pass_mouseup, 1},
        {"pass_mouseenter", &t_zelvane::pass_mouseenter, 1},
        {"pass_mouseleave", &t_zelvane::pass_mouseleave, 1},
        {"pass_mousemove", &t_zelvane::pass_mousemove, 1},
        {"pass_mousedoubleclick", &t_zelvane::pass_mousedoubleclick, 1},
        {"pass_mousewheel", &t_zelvane::pass_mousewheel, 1},
        {"pass_focusgained", &t_zelvane::pass_focusgained, 1},
        {"pass_focuslost", &t_zelvane::pass_focuslost, 1},
        {"pass_key", &t_zelvane::pass_key, 1},
        {"pass_keyup", &t_zelvane::pass_keyup, 1},
        {"out_mousedown", &t_zelvane::out_mousedown, 1},
        {"out_mousedrag", &t_zelvane::out_mousedrag, 1},
        {"out_mouseup", &t_zelvane::out_mouseup, 1},
        {"out_mouseenter", &t_zelvane::out_mouseenter, 1},
        {"out_mouseleave", &t_zelvane::out_mouseleave, 1},
        {"out_mousemove", &t_zelvane::out_mousemove, 1},
        {"out_mousedoubleclick", &t_zelvane::out_mousedoubleclick, 1},
        {"out_mousewheel", &t_zelvane::out_mousewheel, 1},
        {"out_focusgained", &t_zelvane::out_focusgained, 1},
        {"out_focuslost", &t_zelvane::out_focuslost, 1},
        {"out_mousedragdelta", &t_zelvane::out_mousedragdelta, 1},
        {"out_key", &t_zelvane::out_key, 1},
        {"out_keyup", &t_zelvane::out_keyup, 1},
        {"ignorewheel", &t_zelvane::ignorewheel, 0},
        {"force_shift_drag", &t_zelvane::force_shift_drag, 0},
        {"draghide", &t_zelvane::draghide, 0},
        {"dragdelta", &t_zelvane::dragdelta, 0},
        {"wheel_delta_clip", &t_zelvane::wheel_delta_clip, 0},
        {"mode", &t_zelvane::mode, 0},
        {"target_multitouch", &t_zelvane::target_multitouch, 0},
        // Never written on the way in, so cleared rather than left poisoned.
        {"in_live", &t_zelvane::in_live, 0},
        {"relaying", &t_zelvane::relaying, 0},
        {"ready", &t_zelvane::ready, 0},
    };
    for (const auto& f : flags) {
        EXPECT_EQ(x->*f.field, f.value) << f.name;
    }
    EXPECT_EQ(x->target_object, nullptr);
    ASSERT_NE(x->target_name, nullptr);
    EXPECT_STREQ(x->target_name->s_name, "");
    EXPECT_EQ(x->last_hover.x, -32000.0);
    EXPECT_EQ(x->last_hover.y, -32000.0);
    EXPECT_EQ(x->drag_pos.x, 0.0);
    EXPECT_EQ(x->drag_pos.y, 0.0);
    EXPECT_EQ(x->target_atom.a_type, A_NOTHING);
    EXPECT_EQ(x->patcher, patcher.object());
    EXPECT_EQ(reinterpret_cast<const void*>(x->own_box), reinterpret_cast<const void*>(x));
    EXPECT_EQ(x->box.b_firstin, (t_object*)x);
    EXPECT_NE(x->guard, nullptr);
    EXPECT_TRUE(console_texts(Level::warning).empty());
    EXPECT_TRUE(console_texts(Level::error).empty());

    host().idle();
    EXPECT_EQ(x->ready, 1);
}

TEST_F(Lifecycle, SixOutletsLeftToRight) {
    auto& patcher = new_patcher();
    Box* box = patcher.new_box("zelvane");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->outlet_count(), 6u);

    // Each field must lead to its own outlet, of its own kind.
    const t_zelvane* x = record(box);
    struct Case {
        const char* field;
        void* outlet;
        int index;
        bool is_float;
    };
    const Case cases[] = {
        {"outlet_event", x->outlet_event, 0, false},       {"outlet_x", x->outlet_x, 1, true},
        {"outlet_y", x->outlet_y, 2, true},                {"outlet_modifiers", x->outlet_modifiers, 3, false},
        {"outlet_wheel_x", x->outlet_wheel_x, 4, true},    {"outlet_wheel_y", x->outlet_wheel_y, 5, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box->outlet_is_float(c.index), c.is_float) << c.field;
        // Cleared before each send, so that the single entry expected below can only come from
        // this field's outlet.
        host().clear_logs();
        if (c.is_float) {
            outlet_float(c.outlet, 1.5);
        } else {
            outlet_int(c.outlet, 7);
        }
        // An assertion, not an expectation, because the next two lines index the log and need an
        // entry there.
        ASSERT_EQ(host().outlet_log().size(), 1u) << c.field;
        EXPECT_EQ(host().outlet_log()[0].outlet, c.index) << c.field;
        EXPECT_EQ(host().outlet_log()[0].box, box) << c.field;
    }
    host().idle();
}

// The buffer starts out holding "untouched", so a text that comes back unchanged proves nothing
// was written. An inlet gives the same text for any index, while an outlet index must lie in 0 to
// 5. The two extreme values catch a narrowed index: where t_host_long has 64 bits, its minimum cut
// to 32 bits would be 0 and wrongly give "event type".
TEST_F(Lifecycle, AssistTexts) {
    struct Case {
        t_host_long kind;
        t_host_long index;
        const char* text;  // what the buffer holds afterwards
    };
    const char* untouched = "untouched";
    const Case cases[] = {
        {ASSIST_INLET, 0, "In 1"},
        {ASSIST_INLET, 3, "In 1"},
        {ASSIST_INLET, -1, "In 1"},
        {ASSIST_OUTLET, 0, "event type"},
        {ASSIST_OUTLET, 1, "pos x / keycode"},
        {ASSIST_OUTLET, 2, "pos y / textcharacter"},
        {ASSIST_OUTLET, 3, "modifiers"},
        {ASSIST_OUTLET, 4, "wheel delta x"},
        {ASSIST_OUTLET, 5, "wheel delta y"},
        {ASSIST_OUTLET, 6, untouched},
        {ASSIST_OUTLET, -1, untouched},
        {ASSIST_OUTLET, std::numeric_limits<t_host_long>::max(), untouched},
        {ASSIST_OUTLET, std::numeric_limits<t_host_long>::min(), untouched},
        {3, 0, "event type"},  // any kind but the inlet's means an outlet
    };
    auto& patcher = new_patcher();
    Box* box = patcher.new_box("zelvane");
    ASSERT_NE(box, nullptr);
    for (const auto& c : cases) {
        EXPECT_EQ(box->assist(c.kind, c.index, untouched), c.text) << "kind " << c.kind << " index " << c.index;
    }
    host().idle();
}

// Each case takes a layer through its end at a different stage: never bound, bound, or with the
// binding still queued. The target outlives the layer on purpose, since it is the object that
// would notify a watcher left behind.
TEST_F(Lifecycle, FreedLayerLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool with_target;
        bool idle_first;
    };
    const Case cases[] = {
        {"never had a target", false, true},
        {"bound to a target", true, true},
        {"deleted while its queued work waits", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& patcher = new_patcher();
        Box* target = patcher.new_box("recorder");
        ASSERT_NE(target, nullptr);
        // Named before the layer exists, so the queued look-up of "rec" can find it.
        target->set_varname("rec");
        Dict saved;
        if (c.with_target) {
            saved.push_back({"target", {"rec"}});
        }
        Box* layer = patcher.new_box("zelvane", saved);
        ASSERT_NE(layer, nullptr);
        // In the last case the layer is deleted first and the queue runs afterwards, so the
        // pending look-up meets a layer that is already gone.
        if (c.idle_first) {
            host().idle();
            EXPECT_EQ(record(layer)->target_object, c.with_target ? target->object() : nullptr);
        }
        patcher.delete_box(*layer);
        host().idle();
        // A layer still attached would be told of this after its end.
        target->set_varname("renamed");
        patcher.delete_box(*target);
        host().idle();
        EXPECT_TRUE(console_texts(Level::warning).empty());
        host().free_patcher(patcher);
    }
}

// Creation is made to fail at each of its two host look-ups in turn. A failure must give no box,
// exactly one error, and no queued work left to run on the released record.
TEST_F(Lifecycle, FailedLookupsReleaseTheHalfBuiltLayer) {
    struct Case {
        const char* key;
        const char* error;
    };
    const Case cases[] = {
        {"#P", "failed to get the patcher containing this object"},
        {"#B", "failed to get the box containing this object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The errors are compared as a whole list, so the first pass must not leave its message
        // for the second.
        host().clear_logs();
        auto& patcher = new_patcher();
        Box* target = patcher.new_box("recorder");
        ASSERT_NE(target, nullptr);
        target->set_varname("rec");
        // Counted after the recorder is placed, so an equal count later means that the failed
        // layer was not kept.
        const size_t boxes_before = patcher.boxes().size();

        // Set only after the recorder has been made, so that the failure falls on the layer's
        // creation and not on the recorder's.
        host().fail_next_lookup(c.key);
        // Every setter that queues work runs during creation.
        Box* layer = patcher.new_box("zelvane", {{"target", {"nobody"}}, {"draghide", {1}}, {"ignorewheel", {0}}});
        EXPECT_EQ(layer, nullptr);
        EXPECT_EQ(patcher.boxes().size(), boxes_before);
        EXPECT_EQ(console_texts(Level::error), std::vector<std::string>{c.error});

        // The queued look-up, wheel and drag work never runs: no warning,
        // and the host sees no call on the released record.
        host().idle();
        // The name "nobody" matches no box, so a look-up that did run would have warned. Silence
        // therefore shows that it was dropped.
        EXPECT_TRUE(console_texts(Level::warning).empty());
        EXPECT_EQ(host().pending(), 0u);
        host().free_patcher(patcher);
    }
}

TEST_F(Lifecycle, OutsideAPatcherNothingIsMade) {
    // The target is given so that any look-up still queued after the refusal would have something
    // to do, and would warn since no box has that name.
    EXPECT_EQ(host().new_unplaced("zelvane", {{"target", {"rec"}}}), nullptr);
    // The box is not looked up once the patcher is missing.
    EXPECT_EQ(console_texts(Level::error),
              std::vector<std::string>{"failed to get the patcher containing this object"});
    host().idle();
    EXPECT_TRUE(console_texts(Level::warning).empty());
}

// The host runs queued calls after their object is gone and hands the
// freed address to the next object of the same size.
TEST_F(Lifecycle, QueuedWorkOfADeletedLayerNeverReachesItsSuccessor) {
    auto& patcher = new_patcher();
    Box* rec = patcher.new_box("recorder");
    ASSERT_NE(rec, nullptr);
    rec->set_varname("rec");

    // These settings are the opposite of the second layer's: a target that exists, the wheel taken
    // and draghide on. Whatever leaks across shows up as a binding, a wheel method or the drag
    // mode.
    Box* first = patcher.new_box("zelvane", {{"target", {"rec"}}, {"ignorewheel", {0}}, {"draghide", {1}}});
    ASSERT_NE(first, nullptr);
    // Taken before the deletion, because the box must not be read afterwards. The address is only
    // compared, never followed.
    const void* first_address = first->object();
    // Deleted without an idle call in between, so its queued work is still waiting when the second
    // layer is made.
    patcher.delete_box(*first);

    Box* second = patcher.new_box("zelvane", {{"target", {"nobody"}}, {"ignorewheel", {1}}});
    ASSERT_NE(second, nullptr);
    const bool same_address = second->object() == first_address;
    // An expectation, not an assertion: without the reuse the checks below still hold, so the test
    // goes on.
    EXPECT_TRUE(same_address) << "the host did not reuse the address; the test shows less";

    host().idle();
    const t_zelvane* x = record(second);
    EXPECT_EQ(x->ready, 1);
    EXPECT_EQ(x->target_object, nullptr);
    EXPECT_STREQ(x->target_name->s_name, "nobody");
    // Its own look-up alone: a stray one of the first layer would warn twice or bind rec.
    EXPECT_EQ(console_texts(Level::warning),
              std::vector<std::string>{"there's currently no object with the scripting-name: nobody "});
    EXPECT_FALSE(second->has_method("mousewheel"));
    EXPECT_FALSE(second->in_drag_delta_mode());
    EXPECT_EQ(x->ignorewheel, 1);
    EXPECT_EQ(x->draghide, 0);

    // And the first layer left no watch on rec behind.
    rec->set_varname("other");
    host().idle();
}

TEST_F(Lifecycle, ReadyOnlyAfterTheQueueRan) {
    auto& patcher = new_patcher();
    Box* box = patcher.new_box("zelvane");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(record(box)->ready, 0);
    // Without this check the test could pass with nothing queued at all; pending work shows that
    // ready is waiting for the queue.
    EXPECT_GT(host().pending(), 0u);
    host().idle();
    EXPECT_EQ(record(box)->ready, 1);
    // One idle call must empty the queue, so becoming ready may not leave further work behind.
    EXPECT_EQ(host().pending(), 0u);
}

}  // namespace
