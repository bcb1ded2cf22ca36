#include <cstdint>

#include "commands/commands.h"
#include "layer/module_state.h"
#include "relay/skeleton.h"

namespace {

// With no name there is nothing to look up; with a name that matches
// nothing the look-up has already said so.
bool value_target_ready(t_zelvane* x, const char* nameless_error) {
    if (!x->target_object && x->target_name == zelvane_common->s_nothing) {
        object_error((t_object*)x, "%s", nameless_error);
        return false;
    }
    return target_on_need(x, true).target != nullptr;
}

bool fits_32(t_atom_long v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// Values that fit in 32 bits wrap at 32 bits, as they always have; wider
// ones keep their width and wrap at 64. Unsigned sums, so neither overflows.
t_atom_long add_wrapping(t_atom_long a, t_atom_long b) {
    if (fits_32(a) && fits_32(b)) {
        return (int32_t)((uint32_t)a + (uint32_t)b);
    }
    return (t_atom_long)((uint64_t)a + (uint64_t)b);
}

}  // namespace

void zelvane_setvalue(t_zelvane* x, t_symbol*, t_host_long argc, t_atom* argv) {
    if (!value_target_ready(x, "there's no target object available")) {
        return;
    }
    if (argc < 0) {
        argc = 0;
    }
    // The target's new value runs the patch below it, which may free us.
    t_deferral_pin pin(x);
    t_max_err err = MAX_ERR_NONE;
    if (!layer_survives(pin, [&] { err = object_setvalueof(x->target_object, argc, argv); })) {
        return;
    }
    if (err != MAX_ERR_NONE) {
        object_error((t_object*)x,
                     "error setting value of the target object (it needs to support the setvalueof interface)");
    }
}

void zelvane_addtovalue(t_zelvane* x, t_symbol*, t_host_long argc, t_atom* argv) {
    if (!value_target_ready(x, "there's no target object specified")) {
        return;
    }
    t_host_long count = 0;
    t_atom* value = nullptr;
    // The target's own code answers, and may free us; the array is ours to
    // free whatever it answers.
    t_deferral_pin pin(x);
    if (!layer_survives(pin, [&] { object_getvalueof(x->target_object, &count, &value); })) {
        if (value) {
            sysmem_freeptr(value);
        }
        return;
    }
    if (count <= 0 || !value) {
        if (value) {
            sysmem_freeptr(value);
        }
        object_error((t_object*)x, "the target object does not support getting its value");
        return;
    }
    for (t_host_long i = 0; i < count && i < argc; i++) {
        t_atom* element = value + i;
        switch (atom_gettype(element)) {
        case A_LONG:
            atom_setlong(element, add_wrapping(atom_getlong(element), atom_getlong(argv + i)));
            break;
        case A_FLOAT:
            atom_setfloat(element, atom_getfloat(argv + i) + atom_getfloat(element));
            break;
        default:
            break;
        }
    }
    object_setvalueof(x->target_object, count, value);
    sysmem_freeptr(value);
}
