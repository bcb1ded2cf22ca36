#include "layer/module_state.h"
#include "relay/handlers.h"
#include "relay/relay_forms.h"
#include "relay/report.h"
#include "target/binding.h"

namespace {

// Both drag handlers relay alike: the movement in drag-delta relay (it has
// no multitouch form), else the position.
void relay_drag(t_zelvane* x, t_object* target, t_object* patcherview, t_pt position, t_pt movement,
                int32_t modifiers) {
    const int32_t relayed = x->force_shift_drag ? (modifiers | eShiftKey) : modifiers;
    t_relay_scope relaying(x);
    if (x->dragdelta) {
        relay_direct(target, zelvane_common->s_mousedragdelta, patcherview, movement, relayed);
    } else {
        relay_pointer(x, target, zelvane_sym.mt_mousedrag, zelvane_common->s_mousedrag, patcherview, position,
                      relayed);
    }
}

}  // namespace

void zelvane_mousedrag(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    if (relay_in_progress(x) || !resolve_lazily(x, x->pass_mousedrag)) {
        return;
    }
    // drag_pos holds the previous position (or the press) while the movement
    // is tracked. The movement is kept here rather than in drag_pos, so a
    // report that switches tracking on or off cannot mix positions and
    // movements.
    const bool tracking = x->dragdelta || x->out_mousedragdelta;
    const t_pt movement = {pt.x - x->drag_pos.x, pt.y - x->drag_pos.y};

    if (x->out_mousedrag) {
        report_event(x, EVENT_MOUSEDRAG, pt, modifiers);
    }
    if (x->out_mousedragdelta) {
        report_event(x, EVENT_MOUSEDRAGDELTA, movement, modifiers);
    }
    if (t_object* target = relay_target(x, x->pass_mousedrag)) {
        relay_drag(x, target, patcherview, pt, movement, modifiers);
    }
    if (tracking || x->dragdelta || x->out_mousedragdelta) {
        x->drag_pos = pt;
    }
}

void zelvane_mousedragdelta(t_zelvane* x, t_object* patcherview, t_pt movement, int32_t modifiers) {
    if (relay_in_progress(x) || !resolve_lazily(x, x->pass_mousedrag)) {
        return;
    }
    // Drag-delta mode freezes the pointer, so rebuild the position it would
    // have from the movements, wherever a position is wanted.
    if (!x->dragdelta || x->out_mousedrag) {
        x->drag_pos.x += movement.x;
        x->drag_pos.y += movement.y;
    }
    if (x->out_mousedrag) {
        report_event(x, EVENT_MOUSEDRAG, x->drag_pos, modifiers);
    }
    if (x->out_mousedragdelta) {
        report_event(x, EVENT_MOUSEDRAGDELTA, movement, modifiers);
    }
    if (t_object* target = relay_target(x, x->pass_mousedrag)) {
        relay_drag(x, target, patcherview, x->drag_pos, movement, modifiers);
    }
}
