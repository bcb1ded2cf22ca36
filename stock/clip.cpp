// clip MIN MAX: a number is held between MIN and MAX and sent, a float as
// a float; a list has each number held; "set MIN MAX" and the middle and
// right inlets give new limits. One argument is both limits, none 0 0.
#include <algorithm>

#include "numbers.h"

namespace {

struct t_clip {
    t_jbox box;
    void* outlet;
    void* proxies[2];
    t_host_long inlet;
    // Limits are kept as doubles even for integer input, and are read and written under
    // number_lock() once the box is made.
    double low;
    double high;
};

t_class* clip_class = nullptr;

t_number clip_one(const t_clip* x, const t_atom* a) {
    const t_number n = number_of_atom(a);
    // The upper limit is applied last, so it wins when the limits are reversed: with low 5 and
    // high 2, a 3 is raised to 5, then cut to 2.
    const double v = std::min(std::max(number_value(n), x->low), x->high);
    return n.is_float ? number_float(v) : number_as(false, v);
}

void clip_message(t_clip* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    if (argc < 1 || !atom_is_number(argv)) {
        number_refuse(&x->box.b_ob, s, inlet);
        return;
    }
    t_flow_row row;
    // Room for the whole list is taken before the lock, and a failure drops the message.
    if (!row.reserve(argc)) {
        return;
    }
    {
        // One hold covers the whole list, so all its numbers meet the same limits; it ends before
        // anything is sent.
        number_guard hold(number_lock());
        // A side inlet stores its first number as a limit and sends nothing.
        if (inlet == 1 || inlet == 2) {
            (inlet == 1 ? x->low : x->high) = atom_getfloat(argv);
            return;
        }
        for (t_host_long i = 0; i < argc; ++i) {
            // Atoms that are not numbers keep their place in the list unchanged.
            t_atom a = argv[i];
            if (atom_is_number(argv + i)) {
                number_atom(&a, clip_one(x, argv + i));
            }
            row.push(a);
        }
    }
    // The first atom was checked above, so a lone result is a number.
    if (row.count == 1) {
        number_send(x->outlet, number_of_atom(row.atoms));
        return;
    }
    outlet_list(x->outlet, common_symbols_gettable()->s_list, static_cast<short>(row.count), row.atoms);
}

void clip_set(t_clip* x, t_symbol*, t_host_long argc, t_atom* argv) {
    if (argc >= 2 && atom_is_number(argv) && atom_is_number(argv + 1)) {
        // Both limits change under one hold, so no message sees a half-changed pair.
        number_guard hold(number_lock());
        x->low = atom_getfloat(argv);
        x->high = atom_getfloat(argv + 1);
    }
}

void* clip_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_clip* x = stock_box_alloc<t_clip>(clip_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    x->low = args > 0 ? atom_getfloat(argv) : 0;
    x->high = args > 1 ? atom_getfloat(argv + 1) : x->low;
    x->outlet = outlet_new(x, nullptr);
    number_inlets(x, x->proxies, 2, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void clip_free(t_clip* x) {
    number_inlets_free(x->proxies, 2);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("clip", stock_method(clip_new), stock_method(clip_free), sizeof(t_clip));
    number_methods<t_clip, clip_message>(c, false, true);
    class_addmethod(c, stock_method(clip_set), "set", A_GIMME, 0);
    stock_class_register(c);
    clip_class = c;
}
