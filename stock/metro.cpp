// metro [MS]: while on, a bang at once and then one every MS (at least
// 1 ms) of the host's clock; a bang or a number other than 0 starts it
// (again), 0 or stop stops it.
#include "timing.h"

namespace {

using t_metro = t_timing;

t_class* metro_class = nullptr;

double metro_interval(const t_metro* x) {
    const double ms = timing_get(x);
    return ms < 1 ? 1 : ms;
}

void metro_tick(t_metro* x) {
    clock_fdelay(x->clock, metro_interval(x));
    outlet_bang(x->outlet);
}

void metro_start(t_metro* x) {
    clock_fdelay(x->clock, metro_interval(x));
    outlet_bang(x->outlet);
}

void metro_message(t_metro* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    if (timing_right(x, s, argc, argv)) {
        return;
    }
    t_common_symbols_table* cs = common_symbols_gettable();
    if ((s == cs->s_int || s == cs->s_float) && argc >= 1) {
        if (atom_getfloat(argv) != 0) {
            metro_start(x);
        } else {
            clock_unset(x->clock);
        }
    } else if (s == cs->s_bang) {
        metro_start(x);
    } else if (s == gensym("stop")) {
        clock_unset(x->clock);
    } else {
        object_error(&x->box.b_ob, "doesn't understand \"%s\"", s->s_name);
    }
}

void* metro_new(t_symbol*, t_host_long argc, t_atom* argv) {
    return timing_new<t_metro>(metro_class, stock_method(metro_tick), argc, argv, 5);
}

void metro_free(t_metro* x) { timing_free(x); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("metro", stock_method(metro_new), stock_method(metro_free), sizeof(t_metro));
    t_flow_entry<t_metro, metro_message>::add(c);
    stock_class_register(c);
    metro_class = c;
}
