// split MIN MAX: a number from MIN to MAX, both included, goes out of the
// left outlet, any other out of the right; the middle and right inlets
// keep a new MIN and MAX. An int MIN makes the object cut floats to ints.
#include "numbers.h"

namespace {

struct t_split {
    t_jbox box;
    void* inside;
    void* outside;
    void* proxies[2];
    t_host_long inlet;
    bool ints;
    double low;
    double high;
};

t_class* split_class = nullptr;

void split_message(t_split* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    if (argc < 1 || !atom_is_number(argv)) {
        number_refuse(&x->box.b_ob, s, inlet);
        return;
    }
    const t_number n = x->ints ? number_as(false, atom_getfloat(argv)) : number_of_atom(argv);
    bool inside = false;
    {
        number_guard hold(number_lock());
        if (inlet == 1 || inlet == 2) {
            (inlet == 1 ? x->low : x->high) = atom_getfloat(argv);
            return;
        }
        inside = number_value(n) >= x->low && number_value(n) <= x->high;
    }
    number_send(inside ? x->inside : x->outside, n);
}

void* split_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_split* x = stock_box_alloc<t_split>(split_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    x->ints = args > 0 && atom_gettype(argv) == A_LONG;
    x->low = args > 0 ? atom_getfloat(argv) : 0;
    x->high = args > 1 ? atom_getfloat(argv + 1) : 0;
    x->outside = outlet_new(x, nullptr);
    x->inside = outlet_new(x, nullptr);
    number_inlets(x, x->proxies, 2, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void split_free(t_split* x) {
    number_inlets_free(x->proxies, 2);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("split", stock_method(split_new), stock_method(split_free), sizeof(t_split));
    number_methods<t_split, split_message>(c, false, false);
    stock_class_register(c);
    split_class = c;
}
