#include "layer/module_state.h"
#include "relay/handlers.h"
#include "relay/relay_forms.h"
#include "relay/report.h"
#include "target/binding.h"

void zelvane_mouseenter(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    if (relay_in_progress(x) || !resolve_lazily(x, x->pass_mouseenter)) {
        return;
    }
    if (x->out_mouseenter) {
        report_event(x, EVENT_MOUSEENTER, pt, modifiers);
    }
    if (t_object* target = relay_target(x, x->pass_mouseenter)) {
        t_relay_scope relaying(x);
        relay_pointer(x, target, zelvane_sym.mt_mouseenter, zelvane_common->s_mouseenter, patcherview, pt, modifiers);
    }
    // Also when nothing was reported or relayed: the next move compares with it.
    x->last_hover = pt;
}

void zelvane_mouseleave(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    if (relay_in_progress(x) || !resolve_lazily(x, x->pass_mouseleave)) {
        return;
    }
    if (x->out_mouseleave) {
        report_event(x, EVENT_MOUSELEAVE, pt, modifiers);
    }
    if (t_object* target = relay_target(x, x->pass_mouseleave)) {
        t_relay_scope relaying(x);
        relay_pointer(x, target, zelvane_sym.mt_mouseleave, zelvane_common->s_mouseleave, patcherview, pt, modifiers);
    }
}

void zelvane_mousemove(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    // Moves never look the target up: they come too often for a warning each.
    if (relay_in_progress(x)) {
        return;
    }
    if (x->out_mousemove) {
        // A NaN on either side compares unequal, so such a move is reported.
        const bool same = pt.x == x->last_hover.x && pt.y == x->last_hover.y;
        if (!same) {
            x->last_hover = pt;
            report_event(x, EVENT_MOUSEMOVE, pt, modifiers);
        }
    }
    if (t_object* target = relay_target(x, x->pass_mousemove)) {
        t_relay_scope relaying(x);
        relay_direct(target, zelvane_common->s_mousemove, patcherview, pt, modifiers);
    }
}

void zelvane_mousedoubleclick(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    if (relay_in_progress(x) || !resolve_lazily(x, x->pass_mousedoubleclick)) {
        return;
    }
    if (x->out_mousedoubleclick) {
        report_event(x, EVENT_MOUSEDOUBLECLICK, pt, modifiers);
    }
    if (t_object* target = relay_target(x, x->pass_mousedoubleclick)) {
        t_relay_scope relaying(x);
        relay_direct(target, zelvane_common->s_mousedoubleclick, patcherview, pt, modifiers);
    }
}
