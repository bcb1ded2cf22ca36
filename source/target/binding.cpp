#include "target/binding.h"

#include "layer/deferral.h"
#include "layer/module_state.h"

void unbind_target(t_zelvane* x) {
    if (x->target_object) {
        object_detach_byptr(x, x->target_object);
        x->target_object = nullptr;
    }
}

void resolve_target(t_zelvane* x) {
    // Binding again must not leave us attached to the object bound before.
    unbind_target(x);
    if (x->target_name == zelvane_common->s_nothing) {
        return;
    }

    auto* found = (t_object*)object_method(x->patcher, zelvane_common->s_getnamedbox, x->target_name);
    if (!found) {
        object_warn((t_object*)x, "there's currently no object with the scripting-name: %s ", x->target_name->s_name);
        return;
    }
    // Our own events would come straight back to us, without end.
    if (found == (t_object*)x) {
        object_error((t_object*)x, "a layer can't be its own target");
        return;
    }

    x->target_object = found;
    object_attach_byptr_register(x, found, zelvane_common->s_attach);
    x->target_multitouch = (zgetfn(found, zelvane_sym.mt_mousedown) || zgetfn(found, zelvane_sym.mt_mousedrag)) ? 1 : 0;
    x->in_live = object_method(x->patcher, zelvane_sym.isinlive) ? 1 : 0;
}

void zelvane_bang(t_zelvane* x) {
    resolve_target(x);
}

void resolve_target_deferred(t_zelvane* x, t_symbol*, short, t_atom*) {
    resolve_target(x);
}

t_max_err zelvane_target_set(t_zelvane* x, t_object*, t_host_long argc, t_atom* argv) {
    t_symbol* name = (argc > 0 && argv) ? atom_getsym(argv) : zelvane_common->s_nothing;
    atom_setsym(&x->target_atom, name);
    x->target_name = atom_getsym(&x->target_atom);

    if (x->ready) {
        resolve_target(x);
    } else {
        // During creation the patcher is not known yet, so only the look-up
        // waits; whatever a bang bound before must not outlive the new name.
        unbind_target(x);
        defer_low_guarded<resolve_target_deferred>(x, nullptr, 0, nullptr);
    }
    return MAX_ERR_NONE;
}
