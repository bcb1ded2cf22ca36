// int N (i) and float N (f): a number kept and sent. A number into the left
// inlet is kept and sent, into the right one only kept; bang sends the kept
// number, set keeps one without sending it, send NAME hands it to every
// receive of that name instead of the outlet. int keeps a 32-bit integer
// (a float is cut to its whole part), float a float.
#include "headless/names_api.h"
#include "numbers.h"

#ifndef STORED_CLASS_NAME
#define STORED_CLASS_NAME "int"
#define STORED_IS_FLOAT false
#endif

namespace {

struct t_stored {
    t_jbox box;
    void* outlet;
    void* proxy;
    t_host_long inlet;
    t_number value;
};

t_class* stored_class = nullptr;

t_number stored_from(const t_atom* a) {
    if (atom_gettype(a) == A_LONG) {
        return STORED_IS_FLOAT ? number_float(static_cast<double>(atom_getlong(a))) : number_int(wrap32(atom_getlong(a)));
    }
    t_number n = number_as(STORED_IS_FLOAT, atom_getfloat(a));
    n.l = wrap32(n.l);
    return n;
}

// The lock is held.
void stored_keep(t_stored* x, t_host_long, t_host_long, t_atom* argv) { x->value = stored_from(argv); }

void stored_out(t_stored* x) {
    t_number out;
    {
        number_guard hold(number_lock());
        out = x->value;
    }
    number_send(x->outlet, out);
}

void stored_set(t_stored* x, t_symbol*, t_host_long argc, t_atom* argv) {
    if (argc >= 1 && atom_is_number(argv)) {
        number_guard hold(number_lock());
        x->value = stored_from(argv);
    }
}

void stored_send(t_stored* x, t_symbol* name) {
    t_number value;
    {
        number_guard hold(number_lock());
        value = x->value;
    }
    t_atom a;
    number_atom(&a, value);
    t_common_symbols_table* cs = common_symbols_gettable();
    headless_name_send(&x->box.b_ob, name, value.is_float ? cs->s_float : cs->s_int, 1, &a);
}

void* stored_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_stored* x = stock_box_alloc<t_stored>(stored_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->value = STORED_IS_FLOAT ? number_float(0) : number_int(0);
    if (flow_arg_count(argc, argv) > 0 && atom_is_number(argv)) {
        x->value = stored_from(argv);
    }
    x->outlet = outlet_new(x, nullptr);
    x->proxy = proxy_new(x, 1, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void stored_free(t_stored* x) {
    object_free(x->proxy);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c =
        stock_class_new(STORED_CLASS_NAME, stock_method(stored_new), stock_method(stored_free), sizeof(t_stored));
    number_methods<t_stored, number_message<t_stored, stored_keep, stored_out>>(c, true, true);
    class_addmethod(c, stock_method(stored_set), "set", A_GIMME, 0);
    class_addmethod(c, stock_method(stored_send), "send", A_SYM, 0);
    stock_class_register(c);
    stored_class = c;
}
