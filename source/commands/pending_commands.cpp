// Placeholders until the commands are written: they let the module load.
// Each definition disappears from here as its real one is written.
#include "commands/commands.h"

void zelvane_send(t_zelvane*, t_symbol*, long, t_atom*) {}
void zelvane_setvalue(t_zelvane*, t_symbol*, long, t_atom*) {}
void zelvane_addtovalue(t_zelvane*, t_symbol*, long, t_atom*) {}
void zelvane_targetinfo(t_zelvane*, t_symbol*, long, t_atom*) {}
void zelvane_cursor(t_zelvane*, t_symbol*, long, t_atom*) {}
void apply_cursor(t_zelvane*, t_symbol*, short, t_atom*) {}
void zelvane_setcursorpos(t_zelvane*, t_symbol*, long, t_atom*) {}
void zelvane_putontop(t_zelvane*, t_symbol*, long, t_atom*) {}
void zelvane_closemenu(t_zelvane*) {}
