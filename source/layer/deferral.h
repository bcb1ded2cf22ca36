// The host runs queued calls even after the object that queued them is
// gone, and reuses the freed address for new objects. So a layer never hands
// the host its own record: it hands a small guard object that outlives the
// layer until the last queued call has run, and learns when the layer ends.
#pragma once

#include <atomic>

#include "layer/host_method.h"
#include "layer/zelvane.h"

struct t_deferral_guard {
    t_object ob;
    t_zelvane* owner;  // null once the layer is freed
    int32_t pending;   // queued calls not yet run; touched only atomically
};

// Registration, once, from ext_main.
void deferral_guard_initclass();

// Creation: the layer's guard, before anything can be queued.
t_deferral_guard* deferral_guard_new(t_zelvane* owner);
// Destruction: the layer is gone; the guard frees itself after the last
// pending call, or now when none is pending.
void deferral_guard_release(t_deferral_guard* guard);

// Runs by the trampolines: the live owner, or null.
inline t_zelvane* deferral_guard_enter(t_deferral_guard* guard) {
    return std::atomic_ref<t_zelvane*>(guard->owner).load();
}
void deferral_guard_leave(t_deferral_guard* guard);
void deferral_guard_add_pending(t_deferral_guard* guard);

// Holds the guard for the length of one call, from any thread: patch code
// that the call runs may free the layer, and the guard then still tells so.
struct t_deferral_pin {
    explicit t_deferral_pin(t_zelvane* x) : layer(x), guard(x->guard) {
        if (guard) {
            deferral_guard_add_pending(guard);
        }
    }
    ~t_deferral_pin() {
        if (guard) {
            deferral_guard_leave(guard);
        }
    }
    t_deferral_pin(const t_deferral_pin&) = delete;
    t_deferral_pin& operator=(const t_deferral_pin&) = delete;

    // The layer, or null once it has been freed.
    t_zelvane* owner() const { return guard ? deferral_guard_enter(guard) : layer; }

    t_zelvane* layer;
    t_deferral_guard* guard;
};

// The same for the layer's own events, which the host hands over on the
// main thread only: counted on the layer's record with a plain step, not an
// atomic one. When the layer is freed inside such a call, the guard takes
// over the count, and each pin still open lets go of the guard instead.
struct t_event_pin {
    explicit t_event_pin(t_zelvane* x) : layer(x), guard(x->guard) { ++x->event_pins; }
    ~t_event_pin() {
        if (!guard || deferral_guard_enter(guard)) {
            --layer->event_pins;
        } else {
            deferral_guard_leave(guard);
        }
    }
    t_event_pin(const t_event_pin&) = delete;
    t_event_pin& operator=(const t_event_pin&) = delete;

    t_zelvane* owner() const { return guard ? deferral_guard_enter(guard) : layer; }

    t_zelvane* layer;
    t_deferral_guard* guard;
};

template <t_zelvane_deferred F>
void deferred_trampoline(t_deferral_guard* guard, t_symbol* s, short argc, t_atom* argv) {
    if (t_zelvane* x = deferral_guard_enter(guard)) {
        F(x, s, argc, argv);
    }
    deferral_guard_leave(guard);
}

// Queues F on the low-priority queue; it runs after the current call has
// returned, and only if the layer still exists then.
template <t_zelvane_deferred F>
void defer_low_guarded(t_zelvane* x, t_symbol* s, short argc, t_atom* argv) {
    deferral_guard_add_pending(x->guard);
    defer_low(x->guard, as_method(deferred_trampoline<F>), s, argc, argv);
}

// Runs F on the main thread: at once when called there, else queued.
template <t_zelvane_deferred F>
void defer_guarded(t_zelvane* x, t_symbol* s, short argc, t_atom* argv) {
    deferral_guard_add_pending(x->guard);
    defer(x->guard, as_method(deferred_trampoline<F>), s, argc, argv);
}
