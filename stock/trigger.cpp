// trigger (or t) b i f s l ...: one outlet per argument, fired right to
// left, each sending the input converted: b a bang, i an int, f a float,
// s a symbol, l the input as a list (a message keeps its selector); any
// other argument is sent as it is, whatever came in. Without arguments,
// one bang outlet.
#include "flow_helpers.h"

#ifndef TRIGGER_CLASS_NAME
#define TRIGGER_CLASS_NAME "trigger"
#endif

namespace {

struct t_trigger {
    t_jbox box;
    t_stock_list kinds;
    void** outlets;
};

t_class* trigger_class = nullptr;

// The input's first element as a number, converted as the host converts
// atoms; 0 for a symbol or nothing.
bool trigger_has_number(const t_flow_row& row) { return row.count > 0 && atom_gettype(row.atoms) != A_SYM; }

bool trigger_kind_is(const t_atom* kind, const char* letter) {
    return atom_gettype(kind) == A_SYM && atom_getsym(kind) == gensym(letter);
}

void trigger_fire(t_trigger* x, t_host_long i, const t_flow_row& row) {
    const t_atom* kind = x->kinds.atoms + i;
    void* out = x->outlets[i];
    if (trigger_kind_is(kind, "b")) {
        outlet_bang(out);
    } else if (trigger_kind_is(kind, "i")) {
        outlet_int(out, trigger_has_number(row) ? atom_getlong(row.atoms) : 0);
    } else if (trigger_kind_is(kind, "f")) {
        outlet_float(out, trigger_has_number(row) ? atom_getfloat(row.atoms) : 0.0);
    } else if (trigger_kind_is(kind, "s")) {
        t_atom a;
        atom_setsym(&a, row.count > 0 && atom_gettype(row.atoms) == A_SYM ? atom_getsym(row.atoms)
                                                                           : common_symbols_gettable()->s_nothing);
        outlet_anything(out, common_symbols_gettable()->s_symbol, 1, &a);
    } else if (trigger_kind_is(kind, "l")) {
        if (row.count > 1 && atom_gettype(row.atoms) != A_SYM) {
            outlet_list(out, common_symbols_gettable()->s_list, static_cast<short>(row.count), row.atoms);
        } else {
            flow_send_atoms(out, row.count, row.atoms);
        }
    } else {
        t_atom fixed = *kind;
        flow_send_atoms(out, 1, &fixed);
    }
}

void trigger_message(t_trigger* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    // A copy: the patch below the first outlet may send this trigger more.
    t_flow_row row;
    if (!flow_elements(&row, s, argc, argv, true, 0)) {
        return;
    }
    for (t_host_long i = x->kinds.count - 1; i >= 0; --i) {
        trigger_fire(x, i, row);
    }
}

void* trigger_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_trigger* x = stock_box_alloc<t_trigger>(trigger_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    stock_list_init(&x->kinds);
    const t_host_long n = flow_arg_count(argc, argv);
    if (n > 0) {
        stock_list_set(&x->kinds, n, argv);
    } else {
        t_atom bang;
        atom_setsym(&bang, gensym("b"));
        stock_list_set(&x->kinds, 1, &bang);
    }
    x->outlets = static_cast<void**>(sysmem_newptrclear(x->kinds.count * static_cast<t_host_long>(sizeof(void*))));
    for (t_host_long i = x->kinds.count - 1; i >= 0; --i) {
        x->outlets[i] = outlet_new(x, nullptr);
    }
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void trigger_free(t_trigger* x) {
    jbox_free(&x->box);
    stock_list_free(&x->kinds);
    sysmem_freeptr(x->outlets);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new(TRIGGER_CLASS_NAME, stock_method(trigger_new), stock_method(trigger_free),
                                 sizeof(t_trigger));
    t_flow_entry<t_trigger, trigger_message>::add(c);
    stock_class_register(c);
    trigger_class = c;
}
