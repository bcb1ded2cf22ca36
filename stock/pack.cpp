// pack A B ...: one inlet per argument, each keeping an item of the list
// it makes (an int 0, a float 0., a symbol; i, f and s name the kind with
// its empty value); a number or bang into the left inlet sends the list,
// the other inlets only keep. A list spreads over the inlets from the one
// it comes into. Each item keeps its kind: an int item cuts a float, a
// symbol item turns a number into the empty symbol. Two int items without
// arguments. pak is the same with every inlet sending.
#include <algorithm>

#include "numbers.h"

#ifndef PACK_CLASS_NAME
#define PACK_CLASS_NAME "pack"
#define PACK_EVERY_INLET_SENDS false
#endif

namespace {

constexpr t_host_long most_items = 256;

struct t_pack {
    t_jbox box;
    void* outlet;
    t_host_long inlet;
    t_host_long count;
    void* proxies[most_items];
    t_atom items[most_items];
};

t_class* pack_class = nullptr;

// What an atom becomes in the item it lands in.
t_atom pack_fit(const t_atom* slot, const t_atom* in) {
    t_atom out = *slot;
    const t_host_long kind = atom_gettype(slot);
    if (kind == A_SYM) {
        atom_setsym(&out, atom_gettype(in) == A_SYM ? atom_getsym(in) : common_symbols_gettable()->s_nothing);
    } else if (atom_is_number(in)) {
        number_atom(&out, kind == A_FLOAT ? number_float(atom_getfloat(in))
                                          : (atom_gettype(in) == A_LONG ? number_int(atom_getlong(in))
                                                                        : number_as(false, atom_getfloat(in))));
    }
    return out;
}

// A copy goes out: what the list reaches may send into the pack again.
void pack_send(t_pack* x) {
    t_atom items[most_items];
    {
        number_guard hold(number_lock());
        std::copy(x->items, x->items + x->count, items);
    }
    outlet_list(x->outlet, common_symbols_gettable()->s_list, static_cast<short>(x->count), items);
}

void pack_message(t_pack* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    t_common_symbols_table* cs = common_symbols_gettable();
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    if (s == cs->s_bang) {
        if (inlet == 0 || PACK_EVERY_INLET_SENDS) {
            pack_send(x);
        }
        return;
    }
    // A message of its own spreads as its selector, then its arguments.
    t_flow_row row;
    if (!flow_elements(&row, s, argc, argv, false, 0)) {
        return;
    }
    {
        number_guard hold(number_lock());
        for (t_host_long i = 0; i < row.count && inlet + i < x->count; ++i) {
            x->items[inlet + i] = pack_fit(x->items + inlet + i, row.atoms + i);
        }
    }
    if (inlet == 0 || PACK_EVERY_INLET_SENDS) {
        pack_send(x);
    }
}

void pack_set(t_pack* x, t_symbol*, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    number_guard hold(number_lock());
    for (t_host_long i = 0; i < argc && inlet + i < x->count; ++i) {
        x->items[inlet + i] = pack_fit(x->items + inlet + i, argv + i);
    }
}

void* pack_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_pack* x = stock_box_alloc<t_pack>(pack_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    x->count = args == 0 ? 2 : args > most_items ? most_items : args;
    for (t_host_long i = 0; i < x->count; ++i) {
        if (i >= args) {
            atom_setlong(x->items + i, 0);
        } else {
            x->items[i] = number_slot(argv + i);
        }
    }
    x->outlet = outlet_new(x, nullptr);
    for (t_host_long i = 1; i < x->count; ++i) {
        x->proxies[i] = proxy_new(x, i, &x->inlet);
    }
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void pack_free(t_pack* x) {
    for (t_host_long i = 1; i < x->count; ++i) {
        object_free(x->proxies[i]);
    }
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new(PACK_CLASS_NAME, stock_method(pack_new), stock_method(pack_free), sizeof(t_pack));
    t_flow_entry<t_pack, pack_message>::add(c);
    class_addmethod(c, stock_method(pack_set), "set", A_GIMME, 0);
    stock_class_register(c);
    pack_class = c;
}
