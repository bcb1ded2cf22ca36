// The outlets' side of an event: what the patch below the layer hears.
#pragma once

#include "layer/zelvane.h"

// The value on outlet 0, sent last.
enum e_event_code : t_atom_long {
    EVENT_MOUSEUP = 0,
    EVENT_MOUSEDOWN = 1,
    EVENT_MOUSEDRAG = 2,
    EVENT_MOUSEENTER = 3,
    EVENT_MOUSELEAVE = 4,
    EVENT_MOUSEMOVE = 5,
    EVENT_MOUSEWHEEL = 6,
    EVENT_MOUSEDOUBLECLICK = 7,
    EVENT_FOCUSGAINED = 8,
    EVENT_FOCUSLOST = 9,
    EVENT_MOUSEDRAGDELTA = 10,
    EVENT_KEY = 11,
    EVENT_KEYUP = 12,
};

// Outlets 3, 2, 1, then the code on 0. Each outlet runs the patch below
// before the next one leaves.
void report_event(t_zelvane* x, e_event_code code, t_pt pt, int32_t modifiers);
// The code on outlet 0 alone.
void report_focus(t_zelvane* x, e_event_code code);
// Outlets 3, 2, 1, 0: modifiers, text character, key code, code; not the
// order in which the host hands the key values over.
void report_key(t_zelvane* x, e_event_code code, int32_t keycode, int32_t modifiers, int32_t textcharacter);
// The deltas on outlets 5 and 4, then as report_event with code 6.
void report_wheel(t_zelvane* x, t_pt pt, int32_t modifiers, double dx, double dy);
