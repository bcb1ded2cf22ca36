// The event handlers the host calls, and the setters of the options that
// reshape the relay.
#pragma once

#include "layer/zelvane.h"

// The kinds with steps of their own; the others take the plain handler of
// their form (plain.h).
void zelvane_mouseenter(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers);
void zelvane_mousemove(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers);

void zelvane_mousedown(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers);
void zelvane_mousedrag(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers);
// The movement is added to drag_pos, which starts at the press: a press at (10, 20), then
// movements (3, 0) and (2, 5), gives (15, 25). With dragdelta on and out_mousedrag off, drag_pos
// stays as it was.
void zelvane_mousedragdelta(t_zelvane* x, t_object* patcherview, t_pt movement, int32_t modifiers);
void zelvane_mouseup(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers);
// Queued by the press with the view in argv[0]; the target is read only when this runs.
void focus_target(t_zelvane* x, t_symbol* s, short argc, t_atom* argv);

void zelvane_mousewheel(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers, double x_inc, double y_inc);

// An empty argument list leaves the stored option as it was and still returns MAX_ERR_NONE.
t_max_err zelvane_draghide_set(t_zelvane* x, t_object* attr, t_host_long argc, t_atom* argv);
void apply_draghide(t_zelvane* x, t_symbol* s, short argc, t_atom* argv);
t_max_err zelvane_ignorewheel_set(t_zelvane* x, t_object* attr, t_host_long argc, t_atom* argv);
void apply_ignorewheel(t_zelvane* x, t_symbol* s, short argc, t_atom* argv);
