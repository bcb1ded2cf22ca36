// switch [N] [OPEN]: N data inlets right of the left one (2 without an
// argument), one outlet. A number into the left inlet opens that data
// inlet and closes the others (0 closes them all, a negative number is
// taken without its sign, one beyond N is the last); whatever comes into
// the open inlet goes out as it came, the others' messages go nowhere. A
// bang into the left inlet sends the open inlet's number (0 when closed).
#include <cmath>

#include "numbers.h"

namespace {

constexpr t_host_long most_inlets = 256;

struct t_switch {
    t_jbox box;
    void* outlet;
    t_host_long inlet;
    t_host_long count;
    t_host_long open;  // 0 closed, else the data inlet from 1
    void* proxies[most_inlets];
};

t_class* switch_class = nullptr;

t_host_long switch_pick(const t_switch* x, double n) {
    if (n != n) {
        return 0;
    }
    const double a = std::fabs(n);
    return a >= static_cast<double>(x->count) ? x->count : static_cast<t_host_long>(a);
}

void switch_message(t_switch* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    t_host_long open;
    {
        number_guard hold(number_lock());
        open = x->open;
    }
    if (inlet != 0) {
        if (inlet == open) {
            flow_send(x->outlet, s, argc, argv);
        }
        return;
    }
    if (s == common_symbols_gettable()->s_bang) {
        outlet_int(x->outlet, open);
        return;
    }
    if (argc < 1 || !atom_is_number(argv)) {
        number_refuse(&x->box.b_ob, s, inlet);
        return;
    }
    number_guard hold(number_lock());
    x->open = switch_pick(x, atom_getfloat(argv));
}

void* switch_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_switch* x = stock_box_alloc<t_switch>(switch_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    // clamped at full width, so a count past 32 bits is not wrapped first
    const t_atom_long asked = args > 0 && atom_is_number(argv) ? atom_getlong(argv) : 2;
    x->count = asked < 1 ? 1 : asked > most_inlets - 1 ? most_inlets - 1 : static_cast<t_host_long>(asked);
    x->open = args > 1 && atom_is_number(argv + 1) ? switch_pick(x, atom_getfloat(argv + 1)) : 0;
    x->outlet = outlet_new(x, nullptr);
    number_inlets(x, x->proxies, x->count, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void switch_free(t_switch* x) {
    number_inlets_free(x->proxies, x->count);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("switch", stock_method(switch_new), stock_method(switch_free), sizeof(t_switch));
    t_flow_entry<t_switch, switch_message>::add(c);
    stock_class_register(c);
    switch_class = c;
}
