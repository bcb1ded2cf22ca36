// The one road every pointer, wheel, focus and key handler takes: the ring
// guard, the look-up on first need, the event's own steps, the reports, the
// binding and switch read again, the relay in the event's form. Patch code
// runs inside each outlet call and each relay and may free the layer; the
// road stops there and leaves the record alone.
#pragma once

#include "layer/deferral.h"
#include "layer/events.h"

// One event as the host handed it, or as it is reported or relayed.
struct t_event {
    e_event_kind kind = EVENT_KIND_MOUSEDOWN;
    t_object* view = nullptr;
    t_pt pt = {0.0, 0.0};  // the position, or the movement of a mousedragdelta
    int32_t modifiers = 0;
    double dx = 0.0;  // wheel deltas
    double dy = 0.0;
    int32_t keycode = 0;
    int32_t textcharacter = 0;
    t_pt movement = {0.0, 0.0};  // of a drag
    bool tracking = false;       // of a mousedrag: the movement is being followed
};

// An event reports under at most this many codes.
constexpr int max_reports = 2;

// What one kind of handler adds to the road; a null step does nothing.
struct t_event_steps {
    bool lazy;  // looks the target up on first need
    // The event's own updates before its reports. Writes the reports it
    // makes, in order, and returns their count; null: the event itself.
    int (*before)(t_zelvane* x, t_event& e, t_event* reports);
    // The event as the target gets it, decided after the reports; null: as given.
    t_event (*relayed)(const t_zelvane* x, const t_event& e);
    // Right after a relay: one more call that may run the target's code.
    void (*after_relay)(t_zelvane* x, const t_event& e);
    // Last, once the layer has come through; `relayed` when the target was called.
    void (*after)(t_zelvane* x, const t_event& e, bool relayed);
};

// True when something heard the event: a report switched on, or the target.
bool run_event(t_zelvane* x, const t_event_steps& steps, const t_event& e);

// Makes one call that can run patch code and tells whether the layer still
// exists afterwards. The only place that asks: after false nothing may
// touch the record.
template <typename F>
bool layer_survives(const t_deferral_pin& pin, F&& call) {
    call();
    return pin.owner() != nullptr;
}

// Relays `r` to `target` in its form, marked as relaying so that an event
// coming back round a ring of layers is dropped; false when the layer is gone.
bool relay_to_target(t_zelvane* x, const t_deferral_pin& pin, t_object* target, const t_event& r);

// Drag relays share one rule: the movement in drag-delta relay (it has no
// multitouch form), else `position`; forced shift on either.
t_event drag_relayed(const t_zelvane* x, const t_event& e, t_pt position);
