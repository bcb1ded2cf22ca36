// Everything the layer knows of each kind of event, one row per kind, made
// from the list of kinds (event_kinds.def): registration, the defaults, the
// reports, the relay and send all read the rows.
#pragma once

#include <cstddef>

#include "layer/module_state.h"
#include "layer/zelvane.h"

// The kinds, in the order of their list.
enum e_event_kind {
#define EVENT_KIND(KIND, ...) EVENT_KIND_##KIND,
#define EVENT_KIND_UNDER(KIND, ...) EVENT_KIND_##KIND,
#include "layer/event_kinds.def"
    EVENT_KIND_COUNT,
};

// How an event leaves the outlets, reaches a target and is injected by
// send: a point and modifiers through the direct form (or the mt_ form), the
// same with two deltas, the view alone as a message, or the key values as a
// message. Each form is one row of the forms' table (relay_forms.h).
enum class t_event_form { pointer, wheel, focus, key };
constexpr int EVENT_FORM_COUNT = 4;

// A one-byte switch stored in the record and shown in the inspector.
struct t_event_switch {
    const char* attribute;  // null: the kind follows another kind's switch
    size_t offset;
    const char* label;
    int order;  // inspector order number
};

// How send injects the kind. Positions count from the event name at 0.
struct t_send_row {
    t_host_long min_argc;  // 0: send does not inject this kind
    const char* error;     // when fewer than min_argc
    double absent_xy;      // x and y when not given
};

struct t_event_row {
    const char* name;                           // the handler's message name
    t_symbol* t_common_symbols_table::*common;  // the host's symbol of that name; null: interned at load
    t_atom_long code;                           // the value on outlet 0, sent last
    t_event_form form;
    t_event_switch pass;
    t_event_switch out;
    const char* mt;    // the multitouch form's message; null: no such form
    bool on_instance;  // the handler is added to each instance, not the class
    method handler;
    t_send_row send;
};

extern const t_event_row zelvane_events[EVENT_KIND_COUNT];

inline const t_event_row& event_row(e_event_kind kind) {
    return zelvane_events[kind];
}

// A kind's symbol and its multitouch form's (null: none), found once at
// load by event_symbols_find, after the module's own are interned.
struct t_event_symbols {
    t_symbol* event;
    t_symbol* mt;
};
extern t_event_symbols zelvane_event_symbols[EVENT_KIND_COUNT];
void event_symbols_find();

inline t_symbol* event_symbol(e_event_kind kind) {
    return zelvane_event_symbols[kind].event;
}

inline bool switch_on(const t_zelvane* x, const t_event_switch& s) {
    return reinterpret_cast<const char*>(x)[s.offset] != 0;
}

inline void switch_set(t_zelvane* x, const t_event_switch& s, char value) {
    reinterpret_cast<char*>(x)[s.offset] = value;
}

// The kind whose symbol is `s`, or EVENT_KIND_COUNT.
e_event_kind event_kind_named(t_symbol* s);
