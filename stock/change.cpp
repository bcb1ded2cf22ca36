// change [N] [+|-]: a number goes out only when it differs from the last
// one (N before the first, 0 without it); with + only a rise goes out,
// with - only a fall; "mode +", "mode -" and "mode 0" choose again; set
// keeps a number without sending it. Outlet 1 sends 1 when the value
// leaves zero, outlet 2 sends 0 when it comes back to zero.
#include "numbers.h"

namespace {

struct t_change {
    t_jbox box;
    void* outlet;
    void* from_zero;
    void* to_zero;
    t_number last;
    int direction;  // 0 any change, 1 rises only, -1 falls only
};

t_class* change_class = nullptr;

int change_direction(t_symbol* s) {
    if (s && s->s_name[0] == '+' && s->s_name[1] == 0) {
        return 1;
    }
    if (s && s->s_name[0] == '-' && s->s_name[1] == 0) {
        return -1;
    }
    return 0;
}

t_number change_take(const t_change* x, const t_atom* a) {
    if (x->last.is_float) {
        return number_float(atom_getfloat(a));
    }
    return atom_gettype(a) == A_LONG ? number_int(wrap32(atom_getlong(a))) : number_as(false, atom_getfloat(a));
}

void change_message(t_change* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    if (argc < 1 || !atom_is_number(argv)) {
        number_refuse(&x->box.b_ob, s, 0);
        return;
    }
    t_number now;
    double before = 0;
    bool passes = false;
    {
        number_guard hold(number_lock());
        now = change_take(x, argv);
        before = number_value(x->last);
        const double next = number_value(now);
        x->last = now;
        passes = x->direction == 0 ? next != before : x->direction > 0 ? next > before : next < before;
    }
    const double after = number_value(now);
    if (!passes) {
        return;
    }
    // Rightmost first, as the host's outlets go.
    if (before != 0 && after == 0) {
        outlet_int(x->to_zero, 0);
    }
    if (before == 0 && after != 0) {
        outlet_int(x->from_zero, 1);
    }
    number_send(x->outlet, now);
}

void change_set(t_change* x, t_symbol*, t_host_long argc, t_atom* argv) {
    if (argc >= 1 && atom_is_number(argv)) {
        number_guard hold(number_lock());
        x->last = change_take(x, argv);
    }
}

void change_mode(t_change* x, t_symbol*, t_host_long argc, t_atom* argv) {
    number_guard hold(number_lock());
    x->direction = argc >= 1 && atom_gettype(argv) == A_SYM ? change_direction(atom_getsym(argv)) : 0;
}

void* change_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_change* x = stock_box_alloc<t_change>(change_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    x->last = number_int(0);
    x->direction = 0;
    t_host_long next = 0;
    if (args > 0 && atom_is_number(argv)) {
        x->last = number_of_atom(argv);
        next = 1;
    }
    if (args > next && atom_gettype(argv + next) == A_SYM) {
        x->direction = change_direction(atom_getsym(argv + next));
    }
    x->to_zero = outlet_new(x, nullptr);
    x->from_zero = outlet_new(x, nullptr);
    x->outlet = outlet_new(x, nullptr);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void change_free(t_change* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("change", stock_method(change_new), stock_method(change_free), sizeof(t_change));
    number_methods<t_change, change_message>(c, false, true);
    class_addmethod(c, stock_method(change_set), "set", A_GIMME, 0);
    class_addmethod(c, stock_method(change_mode), "mode", A_GIMME, 0);
    stock_class_register(c);
    change_class = c;
}
