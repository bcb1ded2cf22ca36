// The layer's record. The host reads and writes the attribute fields at
// their offsets, so their order and widths are part of the contract.
#pragma once

#include "host/host.h"

struct t_deferral_guard;

struct t_zelvane {
    t_jbox box;  // first: the host handles the record as its box
    void* outlet_event;
    void* outlet_x;
    void* outlet_y;
    void* outlet_modifiers;
    void* outlet_wheel_x;
    void* outlet_wheel_y;
    t_object* patcher;
    t_object* own_box;
    char mode;
    t_atom target_atom;
    t_symbol* target_name;
    t_object* target_object;
    t_pt last_hover;
    t_pt drag_pos;
    char target_multitouch;
    char ready;
    char in_live;

    // The event switches, in the order of the kinds (event_kinds.def): a
    // pass switch for each kind that has one of its own, then an out switch
    // for each kind.
#define EVENT_KIND(KIND, name, ...) char pass_##name;
#define EVENT_KIND_UNDER(KIND, name, ...)
#include "layer/event_kinds.def"
#define EVENT_KIND(KIND, name, ...) char out_##name;
#define EVENT_KIND_UNDER(KIND, name, ...) char out_##name;
#include "layer/event_kinds.def"

    char ignorewheel;
    char force_shift_drag;
    char draghide;
    char dragdelta;
    char wheel_delta_clip;

    // Beyond the attributes: owned by the layer alone.
    t_deferral_guard* guard;  // what queued work is addressed to (see deferral.h)
    char relaying;            // set while an event is being relayed, to break rings of layers
    int32_t event_pins;       // the layer's own events under way on the main thread (see deferral.h)
};

// A function that runs later from one of the host's queues.
typedef void (*t_zelvane_deferred)(t_zelvane* x, t_symbol* s, short argc, t_atom* argv);
