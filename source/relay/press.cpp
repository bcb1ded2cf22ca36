#include "layer/deferral.h"
#include "layer/module_state.h"
#include "relay/handlers.h"
#include "relay/relay_forms.h"
#include "relay/report.h"
#include "target/binding.h"

namespace {

// Inside Live the layer finishes the click for the target as a click on it
// would end: its context menu on the right button, then the focus, which
// waits until the press has been handled.
void live_press_steps(t_zelvane* x, t_object* patcherview, int32_t modifiers) {
    // The target's own press handler has just run and may have freed or
    // re-targeted it.
    t_object* target = x->target_object;
    if ((modifiers & eRightButton) && target) {
        object_method(target, gensym("boxcontextmenu"), patcherview);
    }
    t_atom view;
    atom_setobj(&view, patcherview);
    defer_low_guarded<focus_target>(x, nullptr, 1, &view);
}

bool view_is_open(t_object* patcher, t_object* patcherview) {
    for (t_object* v = jpatcher_get_firstview(patcher); v; v = patcherview_get_nextview(v)) {
        if (v == patcherview) {
            return true;
        }
    }
    return false;
}

}  // namespace

void zelvane_mousedown(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    if (relay_in_progress(x) || !resolve_lazily(x, x->pass_mousedown)) {
        return;
    }
    x->drag_pos = pt;
    if (x->out_mousedown) {
        report_event(x, EVENT_MOUSEDOWN, pt, modifiers);
    }
    t_object* target = relay_target(x, x->pass_mousedown);
    if (!target) {
        return;
    }
    {
        t_relay_scope relaying(x);
        relay_pointer(x, target, zelvane_sym.mt_mousedown, zelvane_common->s_mousedown, patcherview, pt, modifiers);
    }
    if (x->in_live) {
        live_press_steps(x, patcherview, modifiers);
    }
}

void focus_target(t_zelvane* x, t_symbol*, short argc, t_atom* argv) {
    if (argc < 1 || !argv) {
        return;
    }
    auto* patcherview = (t_object*)atom_getobj(argv);
    // The focus goes to whatever is bound now, and never through a view that
    // was closed while this call waited in the queue.
    t_object* target = x->target_object;
    if (!target || !view_is_open(x->patcher, patcherview)) {
        return;
    }
    t_relay_scope relaying(x);
    relay_focus(target, zelvane_common->s_focusgained, patcherview);
}
