// The ways an event reaches the target.
#pragma once

#include "layer/events.h"
#include "layer/zelvane.h"

struct t_event;

// The event in the form its kind takes: the direct form for pointer and
// wheel events, or the multitouch form where the kind has one and
// `multitouch` says the target handles it; the message form for focus and
// keys. A target without the handler is not affected. The kind, point and
// modifiers given stand for the event's own.
void relay_in_form(t_object* target, const t_event& e, e_event_kind kind, t_pt pt, int32_t modifiers,
                   bool multitouch);

// The direct form: the target's own handler of `event`, found as the host
// finds it, called with the view, a copy of the point and the modifiers.
// Nothing is called unless the host yields both the object and the handler.
void relay_direct(t_object* target, t_symbol* event, t_object* patcherview, t_pt pt, int32_t modifiers);
// The same for the wheel, whose handler takes the two deltas as well.
void relay_direct_wheel(t_object* target, t_symbol* event, t_object* patcherview, t_pt pt, int32_t modifiers,
                        double dx, double dy);

// The multitouch form: a fresh pointer record for one call.
void relay_multitouch(t_object* target, t_symbol* mt_event, t_object* patcherview, t_pt pt, int32_t modifiers);

// The message form, for focus and keys.
void relay_focus(t_object* target, t_symbol* event, t_object* patcherview);
void relay_key(t_object* target, t_symbol* event, t_object* patcherview, int32_t keycode, int32_t modifiers,
               int32_t textcharacter);
