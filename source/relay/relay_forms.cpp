/*
 * Turns one event into the call its target expects. relay_in_form picks the form from the event's
 * row and hands over to one of the helpers, each making at most one call to the target's handler.
 * Pointer and wheel events use a handler fetched from the host and cast to its exact signature,
 * while multitouch, focus and key events go through object_method. The target's code runs inside
 * these calls, so the caller must check afterwards that the layer still exists.
 */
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

}  // namespace

void relay_direct(t_object* target, t_symbol* event, t_object* patcherview, t_pt pt, int32_t modifiers) {
    void* receiver = object_method_direct_getobject(target, event);
    method handler = object_method_direct_getmethod(target, event);
    if (receiver && handler) {
        // The handler gets the receiver the host returned, which need not be the target itself.
        // The typed call passes the point by value, as two doubles.
        handler_as<t_mouse_method>(handler)((t_object*)receiver, patcherview, pt, modifiers);
    }
}

void relay_direct_wheel(t_object* target, t_symbol* event, t_object* patcherview, t_pt pt, int32_t modifiers,
                        double dx, double dy) {
    void* receiver = object_method_direct_getobject(target, event);
    method handler = object_method_direct_getmethod(target, event);
    if (receiver && handler) {
        handler_as<t_wheel_method>(handler)((t_object*)receiver, patcherview, pt, modifiers, dx, dy);
    }
}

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

void relay_focus(t_object* target, t_symbol* event, t_object* patcherview) {
    object_method(target, event, patcherview);
}

void relay_key(t_object* target, t_symbol* event, t_object* patcherview, int32_t keycode, int32_t modifiers,
               int32_t textcharacter) {
    object_method(target, event, patcherview, keycode, modifiers, textcharacter);
}

// The row follows `kind`, not e.kind: with dragdelta on, a mousedrag arrives here as
// EVENT_KIND_MOUSEDRAGDELTA, with the movement in `pt`.
void relay_in_form(t_object* target, const t_event& e, e_event_kind kind, t_pt pt, int32_t modifiers,
                   bool multitouch) {
    const t_event_row& row = event_row(kind);
    t_symbol* event = event_symbol(row);
    switch (row.form) {
    case t_event_form::pointer:
        // A kind whose row has no multitouch symbol takes the direct form even when the target
        // handles multitouch.
        if (multitouch && row.mt) {
            relay_multitouch(target, zelvane_sym.*row.mt, e.view, pt, modifiers);
        } else {
            relay_direct(target, event, e.view, pt, modifiers);
        }
        break;
    case t_event_form::wheel:
        // The deltas come from the event itself, so any clipping done before the reports reaches
        // the target too.
        relay_direct_wheel(target, event, e.view, pt, modifiers, e.dx, e.dy);
        break;
    case t_event_form::focus:
        relay_focus(target, event, e.view);
        break;
    case t_event_form::key:
        // The host's key order: key code, modifiers, text character.
        relay_key(target, event, e.view, e.keycode, modifiers, e.textcharacter);
        break;
    }
}
