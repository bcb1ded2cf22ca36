#include "layer/module_state.h"
#include "relay/handlers.h"
#include "relay/relay_forms.h"
#include "relay/report.h"
#include "target/binding.h"

namespace {

// Zeros of either sign and NaN become +0.0; infinities keep their sign.
double wheel_sign(double delta) {
    if (delta > 0.0) {
        return 1.0;
    }
    if (delta < 0.0) {
        return -1.0;
    }
    return 0.0;
}

}  // namespace

void zelvane_mousewheel(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers, double x_inc, double y_inc) {
    if (relay_in_progress(x) || !resolve_lazily(x, x->pass_mousewheel)) {
        return;
    }
    // The patch and the target see the same deltas.
    const double dx = x->wheel_delta_clip ? wheel_sign(x_inc) : x_inc;
    const double dy = x->wheel_delta_clip ? wheel_sign(y_inc) : y_inc;
    if (x->out_mousewheel) {
        report_wheel(x, pt, modifiers, dx, dy);
    }
    if (t_object* target = relay_target(x, x->pass_mousewheel)) {
        t_relay_scope relaying(x);
        relay_direct_wheel(target, zelvane_common->s_mousewheel, patcherview, pt, modifiers, dx, dy);
    }
}
