#include "commands/commands.h"
#include "layer/deferral.h"

namespace {

void apply_closemenu(t_zelvane*, t_symbol*, short, t_atom*) {
    jpopupmenu_closeall();
}

}  // namespace

// Menus belong to the main thread.
void zelvane_closemenu(t_zelvane* x) {
    defer_guarded<apply_closemenu>(x, nullptr, 0, nullptr);
}
