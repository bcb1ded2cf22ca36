// Placeholders until the relay is written: they let the module load. Each
// definition disappears from here as its real one is written.
#include "relay/handlers.h"

// The empty bodies report nothing, relay nothing and leave the layer's fields, such as last_hover
// and drag_pos, as they were.
void zelvane_mouseenter(t_zelvane*, t_object*, t_pt, int32_t) {}
void zelvane_mouseleave(t_zelvane*, t_object*, t_pt, int32_t) {}
void zelvane_mousemove(t_zelvane*, t_object*, t_pt, int32_t) {}
void zelvane_mousedoubleclick(t_zelvane*, t_object*, t_pt, int32_t) {}
void zelvane_focusgained(t_zelvane*, t_object*) {}
void zelvane_focuslost(t_zelvane*, t_object*) {}
// 0 tells the host that the key was not used.
long zelvane_key(t_zelvane*, t_object*, int32_t, int32_t, int32_t) { return 0; }
long zelvane_keyup(t_zelvane*, t_object*, int32_t, int32_t, int32_t) { return 0; }
void zelvane_mousedown(t_zelvane*, t_object*, t_pt, int32_t) {}
void zelvane_mousedrag(t_zelvane*, t_object*, t_pt, int32_t) {}
void zelvane_mousedragdelta(t_zelvane*, t_object*, t_pt, int32_t) {}
void zelvane_mouseup(t_zelvane*, t_object*, t_pt, int32_t) {}
void focus_target(t_zelvane*, t_symbol*, short, t_atom*) {}
void zelvane_mousewheel(t_zelvane*, t_object*, t_pt, int32_t, double, double) {}
// 0 equals MAX_ERR_NONE, so the host sees success, though x->draghide keeps its old value and no
// apply_draghide call is queued.
t_max_err zelvane_draghide_set(t_zelvane*, t_object*, long, t_atom*) { return 0; }
void apply_draghide(t_zelvane*, t_symbol*, short, t_atom*) {}
// Likewise, x->ignorewheel is not stored, and the wheel method is neither added nor removed.
t_max_err zelvane_ignorewheel_set(t_zelvane*, t_object*, long, t_atom*) { return 0; }
void apply_ignorewheel(t_zelvane*, t_symbol*, short, t_atom*) {}
