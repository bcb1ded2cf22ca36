#include "layer/module_state.h"
#include "relay/handlers.h"
#include "relay/relay_forms.h"
#include "relay/report.h"
#include "target/binding.h"

void zelvane_focusgained(t_zelvane* x, t_object* patcherview) {
    if (relay_in_progress(x) || !resolve_lazily(x, x->pass_focusgained)) {
        return;
    }
    if (x->out_focusgained) {
        report_focus(x, EVENT_FOCUSGAINED);
    }
    if (t_object* target = relay_target(x, x->pass_focusgained)) {
        t_relay_scope relaying(x);
        relay_focus(target, zelvane_common->s_focusgained, patcherview);
    }
}

void zelvane_focuslost(t_zelvane* x, t_object* patcherview) {
    if (relay_in_progress(x) || !resolve_lazily(x, x->pass_focuslost)) {
        return;
    }
    if (x->out_focuslost) {
        report_focus(x, EVENT_FOCUSLOST);
    }
    if (t_object* target = relay_target(x, x->pass_focuslost)) {
        t_relay_scope relaying(x);
        relay_focus(target, zelvane_common->s_focuslost, patcherview);
    }
}
