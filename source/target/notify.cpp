#include "layer/deferral.h"
#include "layer/module_state.h"
#include "target/binding.h"

void zelvane_notify(t_zelvane* x, t_symbol*, t_symbol* msg, void* sender, void* data) {
    if (!x->target_object || sender != x->target_object) {
        return;
    }
    const t_common_symbols_table* cs = zelvane_common;
    if (msg == cs->s_attr_modified) {
        // Losing the scripting name is losing the target; other attributes don't matter.
        if (!data || (t_symbol*)object_method(data, cs->s_getname) != cs->s_varname) {
            return;
        }
    } else if (msg != cs->s_free) {
        return;
    }
    // Forget the target now, so nothing reaches it while the look-up waits.
    unbind_target(x);
    defer_low_guarded<resolve_target_deferred>(x, nullptr, 0, nullptr);
}
