// Creation, readiness, destruction and assistance of a layer.
#pragma once

#include "layer/zelvane.h"

void* zelvane_new(t_symbol* s, t_host_long argc, t_atom* argv);
void zelvane_free(t_zelvane* x);
void mark_ready(t_zelvane* x, t_symbol* s, short argc, t_atom* argv);
void zelvane_assist(t_zelvane* x, void* box, t_host_long kind, t_host_long index, char* text);
