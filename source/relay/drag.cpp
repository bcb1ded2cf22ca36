#include "relay/handlers.h"
#include "relay/skeleton.h"

namespace {

// drag_pos holds the previous position (or the press) while the movement
// is tracked. The movement is kept in the event rather than in drag_pos, so
// a report that switches tracking on or off cannot mix positions and
// movements.
int drag_before(t_zelvane* x, t_event& e, t_report* reports) {
    e.tracking = x->dragdelta || x->out_mousedragdelta;
    e.movement = {e.pt.x - x->drag_pos.x, e.pt.y - x->drag_pos.y};
    reports[0] = {EVENT_KIND_MOUSEDRAG, e.pt};
    reports[1] = {EVENT_KIND_MOUSEDRAGDELTA, e.movement};
    return 2;
}

t_relayed drag_relay(const t_zelvane* x, const t_event& e) {
    return drag_relayed(x, e, e.pt);
}

void drag_after(t_zelvane* x, const t_event& e, bool) {
    if (e.tracking || x->dragdelta || x->out_mousedragdelta) {
        x->drag_pos = e.pt;
    }
}

// Drag-delta mode freezes the pointer, so rebuild the position it would
// have from the movements, wherever a position is wanted.
int dragdelta_before(t_zelvane* x, t_event& e, t_report* reports) {
    e.movement = e.pt;
    if (!x->dragdelta || x->out_mousedrag) {
        x->drag_pos.x += e.movement.x;
        x->drag_pos.y += e.movement.y;
    }
    reports[0] = {EVENT_KIND_MOUSEDRAG, x->drag_pos};
    reports[1] = {EVENT_KIND_MOUSEDRAGDELTA, e.movement};
    return 2;
}

t_relayed dragdelta_relay(const t_zelvane* x, const t_event& e) {
    return drag_relayed(x, e, x->drag_pos);
}

constexpr t_event_steps drag_steps = {true, drag_before, drag_relay, nullptr, drag_after};
constexpr t_event_steps dragdelta_steps = {true, dragdelta_before, dragdelta_relay, nullptr, nullptr};

}  // namespace

void zelvane_mousedrag(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    run_event<drag_steps>(x, pointer_event(EVENT_KIND_MOUSEDRAG, patcherview, pt, modifiers));
}

void zelvane_mousedragdelta(t_zelvane* x, t_object* patcherview, t_pt movement, int32_t modifiers) {
    run_event<dragdelta_steps>(
        x, pointer_event(EVENT_KIND_MOUSEDRAGDELTA, patcherview, movement, modifiers));
}
