// The ways an event reaches the target, and the rule that breaks rings of
// layers relaying to each other.
#pragma once

#include "layer/zelvane.h"

// The target to relay to, or null when the event is not relayed. Call it
// after the report: the report runs the patch, which may have re-targeted
// the layer or switched the relay off.
inline t_object* relay_target(const t_zelvane* x, char pass) {
    return pass ? x->target_object : nullptr;
}

// True while the layer is itself relaying: the event has come back round a
// ring of layers that target each other, and is dropped.
inline bool relay_in_progress(const t_zelvane* x) {
    return x->relaying != 0;
}

// Marks the layer as relaying for as long as it lives.
struct t_relay_scope {
    explicit t_relay_scope(t_zelvane* layer) : x(layer) { x->relaying = 1; }
    ~t_relay_scope() { x->relaying = 0; }
    t_relay_scope(const t_relay_scope&) = delete;
    t_relay_scope& operator=(const t_relay_scope&) = delete;
    t_zelvane* x;
};

// The direct form: the target's own handler of `event`, found as the host
// finds it, called with the view, a copy of the point and the modifiers.
// Nothing is called unless the host yields both the object and the handler.
void relay_direct(t_object* target, t_symbol* event, t_object* patcherview, t_pt pt, int32_t modifiers);
// The same for the wheel, whose handler takes the two deltas as well.
void relay_direct_wheel(t_object* target, t_symbol* event, t_object* patcherview, t_pt pt, int32_t modifiers,
                        double dx, double dy);

// The multitouch form: a fresh pointer record for one call.
void relay_multitouch(t_object* target, t_symbol* mt_event, t_object* patcherview, t_pt pt, int32_t modifiers);
// The multitouch form for a target that handles it, else the direct form.
void relay_pointer(const t_zelvane* x, t_object* target, t_symbol* mt_event, t_symbol* event, t_object* patcherview,
                   t_pt pt, int32_t modifiers);

// The message form, for focus and keys. A target without the method is not
// affected; the result is what its method answered, or 0.
void* relay_focus(t_object* target, t_symbol* event, t_object* patcherview);
void* relay_key(t_object* target, t_symbol* event, t_object* patcherview, int32_t keycode, int32_t modifiers,
                int32_t textcharacter);
