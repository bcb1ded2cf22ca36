#include "relay/relay_forms.h"

#include <cstring>

#include "layer/events.h"
#include "relay/skeleton.h"

namespace {

// The host keeps handlers as one generic pointer; this turns one back into
// the signature of the event it handles.
template <typename F>
F handler_as(method m) {
    // The cast checks nothing: F must match the handler's real signature, or the call is undefined
    // behaviour.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(m));
}

t_outlet_value int_value(void* t_zelvane::*outlet, t_atom_long l) {
    return {outlet, false, 0.0, l};
}

t_outlet_value float_value(void* t_zelvane::*outlet, double f) {
    return {outlet, true, f, 0};
}

double float_at(t_host_long argc, const t_atom* argv, t_host_long i, double absent) {
    return i < argc ? atom_getfloat(argv + i) : absent;
}

int32_t int_at(t_host_long argc, const t_atom* argv, t_host_long i) {
    return i < argc ? (int32_t)atom_getlong(argv + i) : 0;
}

// Injected positions follow the outlets of a report: 1 is x or the key
// code, 2 is y or the text character, 3 the modifiers.

// ---- pointer: a point and modifiers, in the direct or the multitouch form

int pointer_report(const t_event& e, t_pt pt, t_outlet_value* v) {
    v[0] = int_value(&t_zelvane::outlet_modifiers, e.modifiers);
    v[1] = float_value(&t_zelvane::outlet_y, pt.y);
    v[2] = float_value(&t_zelvane::outlet_x, pt.x);
    return 3;
}

// The multitouch form: a fresh pointer record for one call.
void relay_multitouch(t_object* target, t_symbol* mt_event, t_object* patcherview, t_pt pt, int32_t modifiers) {
    // The host's record may grow beyond modifiers; a target reading further
    // must find zeros, never what the stack held before.
    t_pointer_event event;
    std::memset(&event, 0, sizeof(event));
    event.pointer_kind = POINTER_KIND_MOUSE;
    event.pointer_id = 0;
    event.position = pt;
    event.modifiers = modifiers;
    // The record lives on this stack frame, so its address is good only until the call returns.
    object_method(target, mt_event, patcherview, &event);
}

void pointer_relay(t_object* target, const t_event& e, e_event_kind kind, t_pt pt, int32_t modifiers,
                   bool multitouch) {
    const t_event_symbols& s = zelvane_event_symbols[kind];
    if (multitouch && s.mt) {
        relay_multitouch(target, s.mt, e.view, pt, modifiers);
    } else {
        relay_direct(target, s.event, e.view, pt, modifiers);
    }
}

void pointer_inject(t_event& e, t_host_long argc, const t_atom* argv, double absent_xy) {
    e.pt = {float_at(argc, argv, 1, absent_xy), float_at(argc, argv, 2, absent_xy)};
    e.modifiers = int_at(argc, argv, 3);
}

// ---- wheel: the pointer's values and the two deltas, in the direct form

int wheel_report(const t_event& e, t_pt pt, t_outlet_value* v) {
    v[0] = float_value(&t_zelvane::outlet_wheel_y, e.dy);
    v[1] = float_value(&t_zelvane::outlet_wheel_x, e.dx);
    return 2 + pointer_report(e, pt, v + 2);
}

void wheel_relay(t_object* target, const t_event& e, e_event_kind kind, t_pt pt, int32_t modifiers, bool) {
    t_symbol* event = event_symbol(kind);
    void* receiver = object_method_direct_getobject(target, event);
    method handler = object_method_direct_getmethod(target, event);
    if (receiver && handler) {
        handler_as<t_wheel_method>(handler)((t_object*)receiver, e.view, pt, modifiers, e.dx, e.dy);
    }
}

// Send refuses a wheel with fewer than all six atoms.
void wheel_inject(t_event& e, t_host_long, const t_atom* argv, double) {
    e.pt = {atom_getfloat(argv + 1), atom_getfloat(argv + 2)};
    e.modifiers = (int32_t)atom_getlong(argv + 3);
    e.dx = atom_getfloat(argv + 4);
    e.dy = atom_getfloat(argv + 5);
}

// ---- focus: the code alone, and the view as a message

int focus_report(const t_event&, t_pt, t_outlet_value*) {
    return 0;
}

void focus_relay(t_object* target, const t_event& e, e_event_kind kind, t_pt, int32_t, bool) {
    object_method(target, event_symbol(kind), e.view);
}

void focus_inject(t_event&, t_host_long, const t_atom*, double) {}

// ---- key: the key values, as a message in the host's order

// Not the order in which the host hands the key values over.
int key_report(const t_event& e, t_pt, t_outlet_value* v) {
    v[0] = int_value(&t_zelvane::outlet_modifiers, e.modifiers);
    v[1] = float_value(&t_zelvane::outlet_y, (double)e.textcharacter);
    v[2] = float_value(&t_zelvane::outlet_x, (double)e.keycode);
    return 3;
}

// The host's key order: key code, modifiers, text character.
void key_relay(t_object* target, const t_event& e, e_event_kind kind, t_pt, int32_t modifiers, bool) {
    object_method(target, event_symbol(kind), e.view, e.keycode, modifiers, e.textcharacter);
}

void key_inject(t_event& e, t_host_long argc, const t_atom* argv, double) {
    e.keycode = int_at(argc, argv, 1);
    e.textcharacter = int_at(argc, argv, 2);
    e.modifiers = int_at(argc, argv, 3);
}

}  // namespace

// In the order of t_event_form.
const t_form_row event_forms[EVENT_FORM_COUNT] = {
    {pointer_report, pointer_relay, 4, pointer_inject},
    {wheel_report, wheel_relay, 6, wheel_inject},
    {focus_report, focus_relay, 1, focus_inject},
    {key_report, key_relay, 4, key_inject},
};

void relay_direct(t_object* target, t_symbol* event, t_object* patcherview, t_pt pt, int32_t modifiers) {
    void* receiver = object_method_direct_getobject(target, event);
    method handler = object_method_direct_getmethod(target, event);
    if (receiver && handler) {
        // The handler gets the receiver the host returned, which need not be the target itself.
        // The typed call passes the point by value, as two doubles.
        handler_as<t_mouse_method>(handler)((t_object*)receiver, patcherview, pt, modifiers);
    }
}
