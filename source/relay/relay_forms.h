// The ways an event reaches the target.
#pragma once

#include <cstddef>

#include "layer/events.h"
#include "layer/zelvane.h"

struct t_event;

// The forms in which the host calls a box's pointer, wheel, focus and key
// handlers: the layer's own, and a target's as the relay calls them.
typedef void (*t_mouse_method)(t_object* x, t_object* patcherview, t_pt pt, int32_t modifiers);
typedef void (*t_wheel_method)(t_object* x, t_object* patcherview, t_pt pt, int32_t modifiers, double x_inc,
                               double y_inc);
typedef void (*t_focus_method)(t_object* x, t_object* patcherview);
// Returns non-zero when the key was used.
typedef t_host_long (*t_key_method)(t_object* x, t_object* patcherview, int32_t keycode, int32_t modifiers,
                                    int32_t textcharacter);

// The record handed to a target's multitouch methods. The host reads it as
// its own pointer record, so the layout is the host's, byte for byte.
struct t_pointer_event {
    int32_t pointer_kind;
    int64_t pointer_id;
    t_pt position;
    int32_t modifiers;
    double pressure;
    double orientation;
    double rotation;
    double tilt_x;
    double tilt_y;
};

constexpr int32_t POINTER_KIND_MOUSE = 1;

#if !defined(ZELVANE_NO_BINARY_INTERFACE)
static_assert(sizeof(t_pointer_event) == 80 && alignof(t_pointer_event) == 8);
static_assert(offsetof(t_pointer_event, pointer_kind) == 0 && sizeof(t_pointer_event::pointer_kind) == 4);
static_assert(offsetof(t_pointer_event, pointer_id) == 8 && sizeof(t_pointer_event::pointer_id) == 8);
static_assert(offsetof(t_pointer_event, position) == 16);
static_assert(offsetof(t_pointer_event, modifiers) == 32 && sizeof(t_pointer_event::modifiers) == 4);
static_assert(offsetof(t_pointer_event, pressure) == 40 && offsetof(t_pointer_event, tilt_y) == 72);
#endif

// One value on its way out of the layer.
struct t_outlet_value {
    void* t_zelvane::*outlet;
    bool is_float;
    double f;
    t_atom_long l;
};

// What each form of event does where an event goes: out of the outlets, to
// the target, in from send. One row per form, in the order of t_event_form.
struct t_form_row {
    // The values of a report before its code, rightmost outlet first, with
    // `pt` for the event's position; returns their count.
    int (*report_values)(const t_event& e, t_pt pt, t_outlet_value* values);
    // The relay, with the kind, point and modifiers given standing for the
    // event's own; `multitouch`: the target handles the multitouch forms.
    void (*relay)(t_object* target, const t_event& e, e_event_kind kind, t_pt pt, int32_t modifiers,
                  bool multitouch);
    // How many atoms send reads from the event name on, and how it reads
    // them into `e`; x and y not given are `absent_xy`.
    short send_atoms;
    void (*inject)(t_event& e, t_host_long argc, const t_atom* argv, double absent_xy);
};

extern const t_form_row event_forms[EVENT_FORM_COUNT];

inline const t_form_row& form_of(e_event_kind kind) {
    return event_forms[(int)event_row(kind).form];
}

// The event in the form its kind takes: the direct form for pointer and
// wheel events, or the multitouch form where the kind has one and
// `multitouch` says the target handles it; the message form for focus and
// keys. A target without the handler is not affected. The kind, point and
// modifiers given stand for the event's own.
inline void relay_in_form(t_object* target, const t_event& e, e_event_kind kind, t_pt pt, int32_t modifiers,
                          bool multitouch) {
    form_of(kind).relay(target, e, kind, pt, modifiers, multitouch);
}

// The direct form: the target's own handler of `event`, found as the host
// finds it, called with the view, a copy of the point and the modifiers.
// Nothing is called unless the host yields both the object and the handler.
void relay_direct(t_object* target, t_symbol* event, t_object* patcherview, t_pt pt, int32_t modifiers);
