// Messages that act on the target, the cursor and the layer's box.
#pragma once

#include "layer/zelvane.h"

void zelvane_send(t_zelvane* x, t_symbol* s, t_host_long argc, t_atom* argv);
void zelvane_setvalue(t_zelvane* x, t_symbol* s, t_host_long argc, t_atom* argv);
void zelvane_addtovalue(t_zelvane* x, t_symbol* s, t_host_long argc, t_atom* argv);
void zelvane_targetinfo(t_zelvane* x, t_symbol* s, t_host_long argc, t_atom* argv);
// The seven cursor messages share one handler, as do the four setcursorpos messages.
void zelvane_cursor(t_zelvane* x, t_symbol* s, t_host_long argc, t_atom* argv);
void apply_cursor(t_zelvane* x, t_symbol* s, short argc, t_atom* argv);
void zelvane_setcursorpos(t_zelvane* x, t_symbol* s, t_host_long argc, t_atom* argv);
void zelvane_putontop(t_zelvane* x, t_symbol* s, t_host_long argc, t_atom* argv);
void zelvane_closemenu(t_zelvane* x);
