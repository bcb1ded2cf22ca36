// delay [MS]: a bang MS later (a new bang starts over); a number sets the
// time and starts; stop cancels.
#include "timing.h"

namespace {

using t_delay = t_timing;

// Drives one clock per box: delay_message starts or cancels it, and when the time is up delay_tick
// sends the bang.
t_class* delay_class = nullptr;

void delay_tick(t_delay* x) { outlet_bang(x->outlet); }

void delay_message(t_delay* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    // A message timing_right takes ends here and never reaches the clock calls below.
    if (timing_right(x, s, argc, argv)) {
        return;
    }
    t_common_symbols_table* cs = common_symbols_gettable();
    if ((s == cs->s_int || s == cs->s_float) && argc >= 1) {
        const double ms = timing_ms(argv);
        // The time is kept as well as used, so a later bang waits just as long.
        timing_set(x, ms);
        clock_fdelay(x->clock, ms);
    } else if (s == cs->s_bang) {
        // Setting a clock that is already waiting replaces its time, so starting over needs no
        // clock_unset first.
        clock_fdelay(x->clock, timing_get(x));
    } else if (s == gensym("stop")) {
        clock_unset(x->clock);
    } else {
        object_error(&x->box.b_ob, "doesn't understand \"%s\"", s->s_name);
    }
}

void* delay_new(t_symbol*, t_host_long argc, t_atom* argv) {
    return timing_new<t_delay>(delay_class, stock_method(delay_tick), argc, argv, 0);
}

void delay_free(t_delay* x) { timing_free(x); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("delay", stock_method(delay_new), stock_method(delay_free), sizeof(t_delay));
    t_flow_entry<t_delay, delay_message>::add(c);
    stock_class_register(c);
    delay_class = c;
}
