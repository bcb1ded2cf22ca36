#include "relay/handlers.h"
#include "relay/skeleton.h"

namespace {

// Also when nothing was reported or relayed: the next move compares with it.
void enter_after(t_zelvane* x, const t_event& e, bool) {
    x->last_hover = e.pt;
}

// A move is reported only where the pointer has not been seen yet; a NaN on
// either side compares unequal, so such a move is reported.
int move_before(t_zelvane* x, t_event& e, t_report* reports) {
    if (!x->out_mousemove) {
        return 0;
    }
    if (e.pt.x == x->last_hover.x && e.pt.y == x->last_hover.y) {
        return 0;
    }
    x->last_hover = e.pt;
    reports[0] = {e.kind, e.pt};
    return 1;
}

constexpr t_event_steps enter_steps = {true, nullptr, nullptr, nullptr, enter_after};
// Moves never look the target up: they come too often for a warning each.
constexpr t_event_steps move_steps = {false, move_before, nullptr, nullptr, nullptr};

}  // namespace

void zelvane_mouseenter(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    run_event<enter_steps>(x, pointer_event(EVENT_KIND_MOUSEENTER, patcherview, pt, modifiers));
}

void zelvane_mousemove(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    run_event<move_steps>(x, pointer_event(EVENT_KIND_MOUSEMOVE, patcherview, pt, modifiers));
}
