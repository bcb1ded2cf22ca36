#include "layer/module_state.h"
#include "relay/handlers.h"
#include "relay/relay_forms.h"
#include "relay/report.h"
#include "target/binding.h"

void zelvane_mouseup(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    if (relay_in_progress(x) || !resolve_lazily(x, x->pass_mouseup)) {
        return;
    }
    // With the pointer frozen and positions rebuilt, the release is where
    // the rebuilt pointer is, not where the host left the real one.
    const t_pt release = (!x->dragdelta && x->draghide) ? x->drag_pos : pt;
    if (x->out_mouseup) {
        report_event(x, EVENT_MOUSEUP, release, modifiers);
    }
    if (t_object* target = relay_target(x, x->pass_mouseup)) {
        t_relay_scope relaying(x);
        relay_pointer(x, target, zelvane_sym.mt_mouseup, zelvane_common->s_mouseup, patcherview, release, modifiers);
    }
}
