/*
 * Looks the target up again whenever a command finds none bound.
 */
#include "layer/module_state.h"
#include "target/binding.h"

bool resolve_lazily(t_zelvane* x, char pass) {
    // True can still leave the target null.
    if (x->target_object || x->target_name == zelvane_common->s_nothing || !pass) {
        return true;
    }
    resolve_target(x);
    return x->target_object != nullptr;
}

t_object* command_target(t_zelvane* x) {
    return resolve_lazily(x, 1) ? x->target_object : nullptr;
}
