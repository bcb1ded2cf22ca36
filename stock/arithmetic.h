// The arithmetic operators + - * / %: a number into the left inlet is
// combined with the right operand (the argument, or what the right inlet
// last took) and the result sent; bang sends it again with what is kept;
// "a b" into the left inlet takes both operands; set keeps a left operand
// without sending. A float argument makes the object work in floats;
// otherwise it works in 32-bit integers, floats cut to their whole part.
// Dividing an integer by zero gives no result and says so.
#include <cmath>

#include "numbers.h"

namespace {

struct t_arith {
    t_jbox box;
    void* outlet;
    void* proxy;
    t_host_long inlet;
    bool floats;
    t_number left;
    t_number right;
};

t_class* arith_class = nullptr;

t_number arith_take(const t_arith* x, const t_atom* a) {
    if (x->floats) {
        return number_float(atom_getfloat(a));
    }
    return atom_gettype(a) == A_LONG ? number_int(wrap32(atom_getlong(a))) : number_as(false, atom_getfloat(a));
}

// Reads the operands under the lock, sends after it.
void arith_out(t_arith* x) {
    t_number left;
    t_number right;
    {
        number_guard hold(number_lock());
        left = x->left;
        right = x->right;
    }
    if (x->floats) {
        outlet_float(x->outlet, ARITH_FLOAT(left.f, right.f));
        return;
    }
    if (ARITH_DIVIDES && right.l == 0) {
        object_error(&x->box.b_ob, "division by zero: no result");
        return;
    }
    const auto a = static_cast<int32_t>(left.l);
    const auto b = static_cast<int32_t>(right.l);
    outlet_int(x->outlet, wrap32(ARITH_INT(a, b)));
}

// The lock is held.
void arith_keep(t_arith* x, t_host_long inlet, t_host_long argc, t_atom* argv) {
    if (inlet != 0) {
        x->right = arith_take(x, argv);
        return;
    }
    x->left = arith_take(x, argv);
    if (argc >= 2 && atom_is_number(argv + 1)) {
        x->right = arith_take(x, argv + 1);
    }
}

void arith_set(t_arith* x, t_symbol*, t_host_long argc, t_atom* argv) {
    if (argc >= 1 && atom_is_number(argv)) {
        number_guard hold(number_lock());
        x->left = arith_take(x, argv);
    }
}

void* arith_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_arith* x = stock_box_alloc<t_arith>(arith_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const bool argument = flow_arg_count(argc, argv) > 0 && atom_is_number(argv);
    x->floats = argument && atom_gettype(argv) == A_FLOAT;
    x->left = x->floats ? number_float(0) : number_int(0);
    x->right = argument ? arith_take(x, argv) : x->left;
    x->outlet = outlet_new(x, nullptr);
    x->proxy = proxy_new(x, 1, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void arith_free(t_arith* x) {
    object_free(x->proxy);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new(ARITH_CLASS_NAME, stock_method(arith_new), stock_method(arith_free), sizeof(t_arith));
    number_methods<t_arith, number_message<t_arith, arith_keep, arith_out>>(c, true, true);
    class_addmethod(c, stock_method(arith_set), "set", A_GIMME, 0);
    stock_class_register(c);
    arith_class = c;
}
