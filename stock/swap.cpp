// swap [N]: a number into the left inlet goes out of the right outlet
// (always an int), then the number the right inlet keeps (N at first)
// goes out of the left one, a float there when N is a float. bang sends
// both again; "a b" into the left inlet is a into the left and b into the
// right.
#include "numbers.h"

namespace {

struct t_swap {
    t_jbox box;
    void* left_out;
    void* right_out;
    void* proxy;
    t_host_long inlet;
    bool floats;
    t_number left;   // what the left inlet took last
    t_number right;  // what the right inlet keeps
};

t_class* swap_class = nullptr;

t_number swap_right(const t_swap* x, const t_atom* a) {
    return x->floats ? number_float(atom_getfloat(a))
                     : (atom_gettype(a) == A_LONG ? number_int(wrap32(atom_getlong(a))) : number_as(false, atom_getfloat(a)));
}

void swap_out(t_swap* x) {
    t_number left;
    t_number right;
    {
        number_guard hold(number_lock());
        left = x->left;
        right = x->right;
    }
    outlet_int(x->right_out, wrap32(number_as(false, number_value(left)).l));
    number_send(x->left_out, right);
}

// The lock is held.
void swap_keep(t_swap* x, t_host_long inlet, t_host_long argc, t_atom* argv) {
    if (inlet != 0) {
        x->right = swap_right(x, argv);
        return;
    }
    x->left = number_of_atom(argv);
    if (argc >= 2 && atom_is_number(argv + 1)) {
        x->right = swap_right(x, argv + 1);
    }
}

void* swap_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_swap* x = stock_box_alloc<t_swap>(swap_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const bool argument = flow_arg_count(argc, argv) > 0 && atom_is_number(argv);
    x->floats = argument && atom_gettype(argv) == A_FLOAT;
    x->left = number_int(0);
    x->right = argument ? swap_right(x, argv) : number_int(0);
    x->right_out = outlet_new(x, nullptr);
    x->left_out = outlet_new(x, nullptr);
    x->proxy = proxy_new(x, 1, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void swap_free(t_swap* x) {
    object_free(x->proxy);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("swap", stock_method(swap_new), stock_method(swap_free), sizeof(t_swap));
    number_methods<t_swap, number_message<t_swap, swap_keep, swap_out>>(c, true, true);
    stock_class_register(c);
    swap_class = c;
}
