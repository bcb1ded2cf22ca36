// counter [DIRECTION] [MIN] MAX: a bang (or a number) into the left inlet
// sends the count and moves it on, up, down or up and down between MIN
// and MAX, wrapping at the ends. Reaching MAX counting up raises the
// overflow flag (outlet 2) and the carry count (outlet 3); reaching MIN
// counting down raises the underflow flag (outlet 1); the next count lowers
// a raised flag with a 0. Outlets fire right to left.
#include "numbers.h"

namespace {

// Runs a counter that moves between two limits. Each message that steps it ends in counter_step,
// which holds the number lock while counter_advance reads and changes the state, then lets go and
// has counter_send put out the result. The t_count_step handed between them is a copy, so sending
// reads none of the fields other messages may be changing. Messages that only set a limit, the
// direction or the next count change the fields under the same lock and send nothing.
enum t_direction { dir_up = 0, dir_down = 1, dir_updown = 2 };

struct t_counter {
    t_jbox box;
    void* count_out;
    void* under_out;
    void* over_out;
    void* carries_out;
    void* proxies[4];
    t_host_long inlet;
    t_atom_long min;
    t_atom_long max;
    t_atom_long next;  // what the next bang sends
    t_atom_long carries;
    t_host_long direction;
    bool rising;  // up and down: the way it goes now
    bool carrybang;
    // Both flags remember how the last step ended, so a raised flag is lowered once, by the first
    // later step that does not hit the same end.
    bool over;
    bool under;
};

t_class* counter_class = nullptr;

// What one step sends, worked out under the lock and sent after it.
struct t_count_step {
    t_atom_long value;
    t_atom_long carries;
    bool carried;
    int over;   // -1 nothing, 0 lowered, 1 raised
    int under;  // the same
    bool bangs;
};

// Limits and counts pass through here on their way in, so an integer atom and a float atom are
// both brought to the same 32-bit range.
t_atom_long counter_int(const t_atom* a) {
    return atom_gettype(a) == A_LONG ? wrap32(atom_getlong(a)) : wrap32(number_as(false, atom_getfloat(a)).l);
}

// One step; `way` forces a direction for inc and dec (-1 follows the mode).
t_count_step counter_advance(t_counter* x, int way) {
    // The value sent is taken before the move: a step sends the old next and leaves the new one
    // for the following step.
    t_count_step step{x->next, 0, false, -1, -1, x->carrybang};
    const t_atom_long v = x->next;
    // A forced way beats the mode and leaves direction and rising alone, so inc goes up by one
    // even while the mode is down.
    const bool up = way >= 0 ? way == dir_up : x->direction == dir_up || (x->direction == dir_updown && x->rising);
    // The limits are compared with >= and <= because next can be set outside them. With max 5 and
    // next 9, counting up sends 9, counts as reaching the top, and goes on to min.
    const bool top = up && v >= x->max;
    const bool bottom = !up && v <= x->min;
    if (top || bottom) {
        // Both ends add to this one count.
        x->carries = wrap32(x->carries + 1);
        step.carried = true;
        step.carries = x->carries;
    }
    if (top) {
        step.over = 1;
    } else if (x->over) {
        step.over = 0;
    }
    x->over = top;
    if (bottom) {
        step.under = 1;
    } else if (x->under) {
        step.under = 0;
    }
    x->under = bottom;
    // Up and down turns at an end without sending it twice: 0 to 3 gives 0 1 2 3 2 1 0 1. When min
    // equals max the guards keep next where it is, and only rising flips.
    if (way < 0 && x->direction == dir_updown) {
        if (top) {
            x->rising = false;
            x->next = v - 1 < x->min ? v : v - 1;
        } else if (bottom) {
            x->rising = true;
            x->next = v + 1 > x->max ? v : v + 1;
        } else {
            x->next = x->rising ? v + 1 : v - 1;
        }
    } else if (up) {
        // A forced step in up and down mode also lands here, so at an end it wraps to the other
        // one instead of turning.
        x->next = top ? x->min : v + 1;
    } else {
        x->next = bottom ? x->max : v - 1;
    }
    x->next = wrap32(x->next);
    return step;
}

// The count goes last, so whatever it sets off in the patch already has the carry and the flags.
void counter_send(t_counter* x, const t_count_step& step) {
    if (step.carried) {
        outlet_int(x->carries_out, step.carries);
    }
    void* flags[2] = {x->over_out, x->under_out};
    const int states[2] = {step.over, step.under};
    for (int i = 0; i < 2; ++i) {
        // In bang mode a raised flag is a bang and a lowered one sends nothing; otherwise the flag
        // goes out as 1 or 0.
        if (states[i] == 1 && step.bangs) {
            outlet_bang(flags[i]);
        } else if (states[i] >= 0 && !step.bangs) {
            outlet_int(flags[i], states[i]);
        }
    }
    outlet_int(x->count_out, step.value);
}

// Sets the next count (when `to` is given) and takes a step at once.
void counter_step(t_counter* x, const t_atom_long* to, int way) {
    t_count_step step;
    {
        // Setting next and stepping share one hold, so no other step can slip between them. The
        // hold ends before sending, since the patch below may send back into this counter.
        number_guard hold(number_lock());
        if (to) {
            x->next = *to;
        }
        step = counter_advance(x, way);
    }
    counter_send(x, step);
}

t_atom_long counter_first(const t_counter* x) { return x->direction == dir_down ? x->max : x->min; }

// Numbers outside the range go to the nearest mode: -3 is up, 7 is up and down. Choosing up and
// down always starts it rising.
void counter_set_direction(t_counter* x, t_atom_long d) {
    x->direction = d <= dir_up ? dir_up : d >= dir_updown ? dir_updown : dir_down;
    x->rising = x->direction != dir_down;
}

void counter_message(t_counter* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    const bool bang = s == common_symbols_gettable()->s_bang;
    if (!bang && (argc < 1 || !atom_is_number(argv))) {
        number_refuse(&x->box.b_ob, s, inlet);
        return;
    }
    const t_atom_long n = bang ? 0 : counter_int(argv);
    switch (inlet) {
    // A number here steps just as a bang does; its value is not used.
    case 0: counter_step(x, nullptr, -1); return;
    case 1: {
        number_guard hold(number_lock());
        if (bang) {
            // In up and down mode this flip alone turns the count around. In the other modes
            // counter_set_direction overwrites it.
            x->rising = !x->rising;
            if (x->direction != dir_updown) {
                counter_set_direction(x, x->direction == dir_up ? dir_down : dir_up);
            }
        } else {
            counter_set_direction(x, n);
        }
        return;
    }
    case 2: {
        number_guard hold(number_lock());
        x->next = bang ? x->min : n;
        return;
    }
    case 3: {
        t_atom_long to = n;
        if (bang) {
            number_guard hold(number_lock());
            to = x->min;
        }
        // The limit is copied under its own short hold, released before counter_step takes the
        // lock itself.
        counter_step(x, &to, -1);
        return;
    }
    default:
        if (bang) {
            t_atom_long to;
            {
                number_guard hold(number_lock());
                to = x->max;
            }
            counter_step(x, &to, -1);
        } else {
            number_guard hold(number_lock());
            // Next is left alone. If max drops to 5 while next is 8, counting up still sends 8,
            // raises overflow and then wraps to min.
            x->max = n;
        }
        return;
    }
}

// The messages with a number: which field, or a step.
enum t_counter_word { word_min, word_max, word_set, word_jam };

template <t_counter_word W>
void counter_word(t_counter* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    if (argc < 1 || !atom_is_number(argv)) {
        object_error(&x->box.b_ob, "%s takes a number", s->s_name);
        return;
    }
    const t_atom_long n = counter_int(argv);
    // Jam leaves before the lock below is taken, because counter_step takes it.
    if (W == word_jam) {
        counter_step(x, &n, -1);
        return;
    }
    number_guard hold(number_lock());
    if (W == word_min) {
        x->min = n;
    } else if (W == word_max) {
        x->max = n;
    } else {
        x->next = n;
    }
}

void counter_next(t_counter* x) { counter_step(x, nullptr, -1); }
void counter_inc(t_counter* x) { counter_step(x, nullptr, dir_up); }
void counter_dec(t_counter* x) { counter_step(x, nullptr, dir_down); }

template <t_host_long D>
void counter_way(t_counter* x) {
    number_guard hold(number_lock());
    counter_set_direction(x, D);
}

template <bool B>
void counter_carry(t_counter* x) {
    number_guard hold(number_lock());
    x->carrybang = B;
}

void* counter_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_counter* x = stock_box_alloc<t_counter>(counter_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    t_host_long args = flow_arg_count(argc, argv);
    // Trailing atoms that are not numbers are dropped, so they do not alter which number is read
    // as which limit.
    while (args > 0 && !atom_is_number(argv + args - 1)) {
        --args;
    }
    x->min = 0;
    x->max = 2147483647;
    counter_set_direction(x, dir_up);
    // One number is max, two are min and max, three put the direction first: 1 2 5 counts down
    // from 5 to 2.
    if (args == 1) {
        x->max = counter_int(argv);
    } else if (args == 2) {
        x->min = counter_int(argv);
        x->max = counter_int(argv + 1);
    } else if (args >= 3) {
        counter_set_direction(x, counter_int(argv));
        x->min = counter_int(argv + 1);
        x->max = counter_int(argv + 2);
    }
    // Must follow the arguments, since the start depends on the direction and both limits.
    x->next = counter_first(x);
    x->carries = 0;
    x->carrybang = false;
    x->over = false;
    x->under = false;
    // Outlets are made from right to left, so the count, made last, is the leftmost.
    x->carries_out = outlet_new(x, nullptr);
    x->over_out = outlet_new(x, nullptr);
    x->under_out = outlet_new(x, nullptr);
    x->count_out = outlet_new(x, nullptr);
    number_inlets(x, x->proxies, 4, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void counter_free(t_counter* x) {
    number_inlets_free(x->proxies, 4);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("counter", stock_method(counter_new), stock_method(counter_free), sizeof(t_counter));
    number_methods<t_counter, counter_message>(c, true, true);
    class_addmethod(c, stock_method(counter_word<word_min>), "min", A_GIMME, 0);
    class_addmethod(c, stock_method(counter_word<word_max>), "max", A_GIMME, 0);
    class_addmethod(c, stock_method(counter_word<word_set>), "set", A_GIMME, 0);
    class_addmethod(c, stock_method(counter_word<word_set>), "goto", A_GIMME, 0);
    class_addmethod(c, stock_method(counter_word<word_jam>), "jam", A_GIMME, 0);
    class_addmethod(c, stock_method(counter_next), "next", 0);
    class_addmethod(c, stock_method(counter_inc), "inc", 0);
    class_addmethod(c, stock_method(counter_dec), "dec", 0);
    class_addmethod(c, stock_method(counter_way<dir_up>), "up", 0);
    class_addmethod(c, stock_method(counter_way<dir_down>), "down", 0);
    class_addmethod(c, stock_method(counter_way<dir_updown>), "updown", 0);
    class_addmethod(c, stock_method(counter_carry<true>), "carrybang", 0);
    class_addmethod(c, stock_method(counter_carry<false>), "carryint", 0);
    stock_class_register(c);
    counter_class = c;
}
