#include "relay/handlers.h"
#include "relay/skeleton.h"

namespace {

// With the pointer frozen and positions rebuilt, the release is where the
// rebuilt pointer is, not where the host left the real one.
int release_before(t_zelvane* x, t_event& e, t_report* reports) {
    if (!x->dragdelta && x->draghide) {
        e.pt = x->drag_pos;
    }
    reports[0] = {e.kind, e.pt};
    return 1;
}

constexpr t_event_steps release_steps = {true, release_before, nullptr, nullptr, nullptr};

}  // namespace

void zelvane_mouseup(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    run_event<release_steps>(x, pointer_event(EVENT_KIND_MOUSEUP, patcherview, pt, modifiers));
}
