// Finding the target by scripting name, watching it, and binding on first need.
#pragma once

#include "layer/zelvane.h"

void resolve_target(t_zelvane* x);
// The bang message and the queued look-up reach resolve_target through these.
void zelvane_bang(t_zelvane* x);
void resolve_target_deferred(t_zelvane* x, t_symbol* s, short argc, t_atom* argv);

t_max_err zelvane_target_set(t_zelvane* x, t_object* attr, t_host_long argc, t_atom* argv);
void zelvane_notify(t_zelvane* x, t_symbol* s, t_symbol* msg, void* sender, void* data);

// Ends the watch on the bound target, if any, and forgets it.
void unbind_target(t_zelvane* x);
