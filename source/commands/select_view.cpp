#include "commands/select_view.h"

#include "layer/module_state.h"

t_object* select_view(t_zelvane* x, const t_atom* number) {
    // A layer made outside any patcher has no views to offer.
    if (!x->patcher) {
        return nullptr;
    }
    if (number) {
        return (t_object*)object_method(x->patcher, zelvane_common->s_getnthview, atom_getlong(number));
    }
    return jpatcher_get_firstview(x->patcher);
}
