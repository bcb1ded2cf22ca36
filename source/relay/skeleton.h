// The one road every pointer, wheel, focus and key handler takes: the ring
// guard, the look-up on first need, the event's own steps, the reports, the
// binding and switch read again, the relay in the event's form. Patch code
// runs inside each outlet call and each relay and may free the layer; the
// road stops there and leaves the record alone.
#pragma once

#include "layer/deferral.h"
#include "layer/events.h"
#include "relay/relay_forms.h"
#include "target/binding.h"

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

// A pointer event as its handler was called.
inline t_event pointer_event(e_event_kind kind, t_object* view, t_pt pt, int32_t modifiers) {
    return {.kind = kind, .view = view, .pt = pt, .modifiers = modifiers};
}

// An event reports under at most this many codes.
constexpr int max_reports = 2;

// One report of an event: its kind and position; the other values are the
// event's own.
struct t_report {
    e_event_kind kind;
    t_pt pt;
};

// What a relay may change of the event as the target gets it. Kept apart
// from the event so that the relay never copies the whole event.
struct t_relayed {
    e_event_kind kind;
    t_pt pt;
    int32_t modifiers;
};

// What one kind of handler adds to the road; a null step does nothing.
struct t_event_steps {
    bool lazy;  // looks the target up on first need
    // The event's own updates before its reports. Writes the reports it
    // makes, in order, and returns their count; null: the event itself.
    int (*before)(t_zelvane* x, t_event& e, t_report* reports);
    // The event as the target gets it, decided after the reports; null: as given.
    t_relayed (*relayed)(const t_zelvane* x, const t_event& e);
    // Right after a relay: one more call that may run the target's code.
    void (*after_relay)(t_zelvane* x, const t_event& e);
    // Last, once the layer has come through; `relayed` when the target was called.
    void (*after)(t_zelvane* x, const t_event& e, bool relayed);
};

// The target as the events and the commands find it: the bound one, or,
// with none bound, a name set and `pass` on, the one the look-up binds now.
// `failed` only when that look-up was tried and found nothing.
struct t_target_on_need {
    t_object* target;
    bool failed;
};
inline t_target_on_need target_on_need(t_zelvane* x, bool pass) {
    if (!x->target_object && x->target_name != zelvane_common->s_nothing && pass) {
        resolve_target(x);
        return {x->target_object, x->target_object == nullptr};
    }
    return {x->target_object, false};
}

// Makes one call that can run patch code and tells whether the layer still
// exists afterwards. The only place that asks: after false nothing may
// touch the record.
template <typename Pin, typename F>
bool layer_survives(const Pin& pin, F&& call) {
    call();
    return pin.owner() != nullptr;
}

// A chain of layers, each targeting the next, nests one relay per layer on
// the stack; past this depth the relay is not made, as the host stops
// outlet calls nested as deep.
constexpr int max_relay_depth = 512;

// The relays under way on this thread, through every layer: a record's own
// flag cannot count a chain. Module state that is written after loading, by
// exception, and only as a count kept apart for each thread. On ELF systems
// in the thread's static block, not one made on demand: the read costs no
// call, and a module unloaded leaves no block behind that outlives it.
#if defined(__ELF__)
#define ZELVANE_STATIC_TLS __attribute__((tls_model("initial-exec")))
#else
#define ZELVANE_STATIC_TLS
#endif
inline thread_local int relay_depth ZELVANE_STATIC_TLS = 0;

// Says once, at the layer where the chain is cut, that the relay was not made.
void refuse_deep_relay(t_zelvane* x);

// Relays `e` as `r` to `target` in its form, marked as relaying so that an
// event coming back round a ring of layers is dropped; false when the layer
// is gone. A relay too deep in a chain is not made, as one to a target
// without the handler.
inline bool relay_to_target(t_zelvane* x, const t_event_pin& pin, t_object* target, const t_event& e,
                            const t_relayed& r) {
    if (relay_depth >= max_relay_depth) {
        refuse_deep_relay(x);
        return true;
    }
    const bool multitouch = x->target_multitouch != 0;
    x->relaying = 1;
    ++relay_depth;
    const bool survived =
        layer_survives(pin, [&] { relay_in_form(target, e, r.kind, r.pt, r.modifiers, multitouch); });
    --relay_depth;
    if (!survived) {
        return false;
    }
    x->relaying = 0;
    return true;
}

// Drag relays share one rule: the movement in drag-delta relay (it has no
// multitouch form), else `position`; forced shift on either.
inline t_relayed drag_relayed(const t_zelvane* x, const t_event& e, t_pt position) {
    const int32_t modifiers = x->force_shift_drag ? e.modifiers | eShiftKey : e.modifiers;
    if (x->dragdelta) {
        return {EVENT_KIND_MOUSEDRAGDELTA, e.movement, modifiers};
    }
    return {EVENT_KIND_MOUSEDRAG, position, modifiers};
}

// One report through the outlets, rightmost first; false when the layer is gone.
bool send_report(t_zelvane* x, const t_event_pin& pin, const t_event& e, const t_report& r, const t_event_row& row);

// True when something heard the event: a report switched on, or the target.
// The steps are fixed for each handler, so each handler's road is compiled
// with its own steps in place.
template <const t_event_steps& steps>
bool run_event(t_zelvane* x, t_event e) {
    // Our own relay has come back to us round a ring of layers.
    if (x->relaying) {
        return false;
    }
    const t_event_row& row = event_row(e.kind);
    t_event_pin pin(x);
    if (steps.lazy && target_on_need(x, switch_on(x, row.pass)).failed) {
        return false;
    }

    t_report reports[max_reports];
    int count = 1;
    if constexpr (steps.before != nullptr) {
        count = steps.before(x, e, reports);
    } else {
        reports[0] = {e.kind, e.pt};
    }

    bool heard = false;
    for (int i = 0; i < count; ++i) {
        const t_event_row& reported = event_row(reports[i].kind);
        // Read at its turn: the report before it has run the patch.
        if (!switch_on(x, reported.out)) {
            continue;
        }
        heard = true;
        if (!send_report(x, pin, e, reports[i], reported)) {
            return true;
        }
    }

    // The reports ran the patch, which may have re-targeted the layer or
    // switched the relay off.
    t_object* target = switch_on(x, row.pass) ? x->target_object : nullptr;
    if (target) {
        heard = true;
        bool survived;
        if constexpr (steps.relayed != nullptr) {
            survived = relay_to_target(x, pin, target, e, steps.relayed(x, e));
        } else {
            survived = relay_to_target(x, pin, target, e, {e.kind, e.pt, e.modifiers});
        }
        if (!survived) {
            return true;
        }
        if constexpr (steps.after_relay != nullptr) {
            if (!layer_survives(pin, [&] { steps.after_relay(x, e); })) {
                return true;
            }
        }
    }
    if constexpr (steps.after != nullptr) {
        steps.after(x, e, target != nullptr);
    }
    return heard;
}
