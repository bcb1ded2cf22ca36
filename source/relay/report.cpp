/*
 * Sends an event's values out of the outlets from right to left, with the code on outlet 0 last,
 * so the patch already holds the other values when the code arrives.
 */
#include "relay/report.h"

void report_event(t_zelvane* x, e_event_code code, t_pt pt, int32_t modifiers) {
    outlet_int(x->outlet_modifiers, modifiers);
    outlet_float(x->outlet_y, pt.y);
    outlet_float(x->outlet_x, pt.x);
    outlet_int(x->outlet_event, code);
}

void report_focus(t_zelvane* x, e_event_code code) {
    outlet_int(x->outlet_event, code);
}

void report_key(t_zelvane* x, e_event_code code, int32_t keycode, int32_t modifiers, int32_t textcharacter) {
    outlet_int(x->outlet_modifiers, modifiers);
    // The integers leave as floats: key code 65 goes out as 65.0.
    outlet_float(x->outlet_y, textcharacter);
    outlet_float(x->outlet_x, keycode);
    outlet_int(x->outlet_event, code);
}

void report_wheel(t_zelvane* x, t_pt pt, int32_t modifiers, double dx, double dy) {
    outlet_float(x->outlet_wheel_y, dy);
    outlet_float(x->outlet_wheel_x, dx);
    report_event(x, EVENT_MOUSEWHEEL, pt, modifiers);
}
