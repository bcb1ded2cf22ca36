// Everything the layer knows of each kind of event, one row per kind:
// registration, the defaults, the reports, the relay and send all read it.
#pragma once

#include <cstddef>

#include "layer/module_state.h"
#include "layer/zelvane.h"

// The rows, in the order of the record's switches and of the class's messages.
enum e_event_kind {
    EVENT_KIND_MOUSEDOWN,
    EVENT_KIND_MOUSEDRAG,
    EVENT_KIND_MOUSEUP,
    EVENT_KIND_MOUSEENTER,
    EVENT_KIND_MOUSELEAVE,
    EVENT_KIND_MOUSEMOVE,
    EVENT_KIND_MOUSEDOUBLECLICK,
    EVENT_KIND_MOUSEWHEEL,
    EVENT_KIND_FOCUSGAINED,
    EVENT_KIND_FOCUSLOST,
    EVENT_KIND_MOUSEDRAGDELTA,
    EVENT_KIND_KEY,
    EVENT_KIND_KEYUP,
    EVENT_KIND_COUNT,
};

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

// How an event leaves the outlets and how it reaches a target: a point and
// modifiers through the direct form (or the mt_ form), the same with two
// deltas, the view alone as a message, or the key values as a message.
enum class t_event_form { pointer, wheel, focus, key };

// A one-byte switch stored in the record and shown in the inspector.
struct t_event_switch {
    const char* attribute;  // null: the kind follows another kind's switch
    size_t offset;
    const char* label;
    int order;  // inspector order number
};

// How send injects the kind. Positions count from the event name at 0.
struct t_send_row {
    t_host_long min_argc;      // 0: send does not inject this kind
    const char* error;  // when fewer than min_argc
    double absent_xy;   // x and y when not given
};

struct t_event_row {
    const char* name;                           // the handler's message name
    t_symbol* t_common_symbols_table::*common;  // the host's symbol of that name; null: `own`
    t_symbol* t_zelvane_symbols::*own;          // interned at load
    t_symbol* t_zelvane_symbols::*mt;           // the multitouch form's symbol; null: no such form
    e_event_code code;
    t_event_form form;
    t_event_switch pass;
    t_event_switch out;
    bool on_instance;  // the handler is added to each instance, not the class
    method handler;
    t_send_row send;
};

extern const t_event_row zelvane_events[EVENT_KIND_COUNT];

inline const t_event_row& event_row(e_event_kind kind) {
    return zelvane_events[kind];
}

inline t_symbol* event_symbol(const t_event_row& row) {
    return row.common ? zelvane_common->*row.common : zelvane_sym.*row.own;
}

inline bool switch_on(const t_zelvane* x, const t_event_switch& s) {
    return reinterpret_cast<const char*>(x)[s.offset] != 0;
}

inline void switch_set(t_zelvane* x, const t_event_switch& s, char value) {
    reinterpret_cast<char*>(x)[s.offset] = value;
}

// The row whose symbol is `s`, or null.
const t_event_row* event_row_named(t_symbol* s);
