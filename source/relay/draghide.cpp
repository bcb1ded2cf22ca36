#include "layer/deferral.h"
#include "layer/module_state.h"
#include "relay/handlers.h"

t_max_err zelvane_draghide_set(t_zelvane* x, t_object*, t_host_long argc, t_atom* argv) {
    if (argc < 1 || !argv) {
        return MAX_ERR_NONE;
    }
    x->draghide = (char)atom_getlong(argv);
    // The box's drag mode is the main thread's work; before ready it waits
    // for the low-priority queue, as the box is still being made.
    if (x->ready) {
        defer_guarded<apply_draghide>(x, nullptr, 1, argv);
    } else {
        defer_low_guarded<apply_draghide>(x, nullptr, 1, argv);
    }
    return MAX_ERR_NONE;
}

// The stored byte decides, as it is when this runs: a queued call must not
// undo a newer setting, and mouseup tests the same byte.
void apply_draghide(t_zelvane* x, t_symbol*, short, t_atom*) {
    jbox_set_mousedragdelta(x->own_box, x->draghide ? 1 : 0);
}
