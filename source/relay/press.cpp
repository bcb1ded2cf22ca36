#include "layer/deferral.h"
#include "relay/handlers.h"
#include "relay/skeleton.h"

namespace {

int press_before(t_zelvane* x, t_event& e, t_report* reports) {
    x->drag_pos = e.pt;
    reports[0] = {e.kind, e.pt};
    return 1;
}

// Inside Live the layer finishes the click for the target as a click on it
// would end: its context menu on the right button, then the focus, which
// waits until the press has been handled. The target's own press handler
// has just run and may have freed or re-targeted it.
void press_context_menu(t_zelvane* x, const t_event& e) {
    if (x->in_live && (e.modifiers & eRightButton) && x->target_object) {
        object_method(x->target_object, zelvane_sym.boxcontextmenu, e.view);
    }
}

void press_after(t_zelvane* x, const t_event& e, bool relayed) {
    if (relayed && x->in_live) {
        t_atom view;
        atom_setobj(&view, e.view);
        defer_low_guarded<focus_target>(x, nullptr, 1, &view);
    }
}

constexpr t_event_steps press_steps = {true, press_before, nullptr, press_context_menu, press_after};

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
    run_event<press_steps>(x, pointer_event(EVENT_KIND_MOUSEDOWN, patcherview, pt, modifiers));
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
    t_event_pin pin(x);
    const t_event focus = {.kind = EVENT_KIND_FOCUSGAINED, .view = patcherview};
    relay_to_target(x, pin, target, focus, {focus.kind, focus.pt, focus.modifiers});
}
