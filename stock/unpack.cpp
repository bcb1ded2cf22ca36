// unpack A B ...: one outlet per argument, each sending one item of a list
// that comes in, rightmost first, as the argument's kind (an int outlet
// cuts a float, a symbol outlet turns a number into the empty symbol);
// items beyond the outlets are dropped. A number goes out of the left
// outlet; bang sends the last items again. Two int outlets without
// arguments.
#include <algorithm>

#include "numbers.h"

namespace {

constexpr t_host_long most_items = 256;

struct t_unpack {
    t_jbox box;
    t_host_long count;
    t_host_long held;  // how many items the last list had, up to count
    void* outlets[most_items];
    t_atom kinds[most_items];
    t_atom items[most_items];
};

t_class* unpack_class = nullptr;

void unpack_out(t_unpack* x, t_host_long i, const t_atom* in) {
    const t_atom* kind = x->kinds + i;
    if (atom_gettype(kind) == A_SYM) {
        t_atom word;
        atom_setsym(&word, atom_gettype(in) == A_SYM ? atom_getsym(in) : common_symbols_gettable()->s_nothing);
        outlet_anything(x->outlets[i], common_symbols_gettable()->s_symbol, 1, &word);
        return;
    }
    if (!atom_is_number(in)) {
        return;
    }
    if (atom_gettype(kind) == A_FLOAT) {
        outlet_float(x->outlets[i], atom_getfloat(in));
    } else {
        outlet_int(x->outlets[i], atom_gettype(in) == A_LONG ? atom_getlong(in) : number_as(false, atom_getfloat(in)).l);
    }
}

// From a copy: what an item reaches may send into the unpack again.
void unpack_send(t_unpack* x) {
    t_atom items[most_items];
    t_host_long held = 0;
    {
        number_guard hold(number_lock());
        held = x->held;
        std::copy(x->items, x->items + held, items);
    }
    for (t_host_long i = held - 1; i >= 0; --i) {
        unpack_out(x, i, items + i);
    }
}

void unpack_message(t_unpack* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    if (s == common_symbols_gettable()->s_bang) {
        unpack_send(x);
        return;
    }
    t_flow_row row;
    if (!flow_elements(&row, s, argc, argv, false, 0)) {
        return;
    }
    {
        number_guard hold(number_lock());
        x->held = row.count < x->count ? row.count : x->count;
        std::copy(row.atoms, row.atoms + x->held, x->items);
    }
    unpack_send(x);
}

void* unpack_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_unpack* x = stock_box_alloc<t_unpack>(unpack_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    x->count = args == 0 ? 2 : args > most_items ? most_items : args;
    x->held = 0;
    for (t_host_long i = 0; i < x->count; ++i) {
        if (i >= args) {
            atom_setlong(x->kinds + i, 0);
        } else {
            x->kinds[i] = number_slot(argv + i);
        }
        atom_setlong(x->items + i, 0);
    }
    for (t_host_long i = x->count - 1; i >= 0; --i) {
        x->outlets[i] = outlet_new(x, nullptr);
    }
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void unpack_free(t_unpack* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("unpack", stock_method(unpack_new), stock_method(unpack_free), sizeof(t_unpack));
    t_flow_entry<t_unpack, unpack_message>::add(c);
    stock_class_register(c);
    unpack_class = c;
}
