#include "layer/deferral.h"
#include "layer/events.h"
#include "layer/module_state.h"
#include "relay/handlers.h"

// The wheel handler belongs to the instance, not the class: without it the
// host hands the wheel to whatever lies below the layer.
t_max_err zelvane_ignorewheel_set(t_zelvane* x, t_object*, t_host_long argc, t_atom* argv) {
    if (argc < 1 || !argv) {
        return MAX_ERR_NONE;
    }
    x->ignorewheel = (char)atom_getlong(argv);
    // Adding and removing methods is the main thread's work; before ready
    // it waits for the low-priority queue, as the box is still being made.
    if (x->ready) {
        defer_guarded<apply_ignorewheel>(x, nullptr, 1, argv);
    } else {
        defer_low_guarded<apply_ignorewheel>(x, nullptr, 1, argv);
    }
    return MAX_ERR_NONE;
}

// The stored byte decides, as it is when this runs: a queued call must not
// undo a newer setting, and 256 stored as 0 means the wheel is taken.
void apply_ignorewheel(t_zelvane* x, t_symbol*, short, t_atom*) {
    const t_event_row& wheel = event_row(EVENT_KIND_MOUSEWHEEL);
    if (x->ignorewheel) {
        object_deletemethod((t_object*)x, event_symbol(EVENT_KIND_MOUSEWHEEL));
    } else {
        object_addmethod((t_object*)x, wheel.handler, wheel.name, A_CANT, 0);
    }
}
