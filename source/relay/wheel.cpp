#include "relay/handlers.h"
#include "relay/skeleton.h"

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

// The patch and the target see the same deltas.
int wheel_before(t_zelvane* x, t_event& e, t_report* reports) {
    if (x->wheel_delta_clip) {
        e.dx = wheel_sign(e.dx);
        e.dy = wheel_sign(e.dy);
    }
    reports[0] = {e.kind, e.pt};
    return 1;
}

constexpr t_event_steps wheel_steps = {true, wheel_before, nullptr, nullptr, nullptr};

}  // namespace

void zelvane_mousewheel(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers, double x_inc, double y_inc) {
    t_event e = pointer_event(EVENT_KIND_MOUSEWHEEL, patcherview, pt, modifiers);
    e.dx = x_inc;
    e.dy = y_inc;
    run_event<wheel_steps>(x, e);
}
