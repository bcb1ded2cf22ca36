// pipe [V...] [DELAY]: numbers sent again DELAY ms later on the host's
// clock, as many waiting at once as come. The last argument is the delay;
// those before it give one inlet and outlet each, an int or a float as they
// are (one int 0 without them). A number or list into the left inlet is
// kept (a list spreads over the inlets, the delay's included) and sent
// later; a bang sends the kept numbers later; the other inlets only keep.
// clear and stop drop what waits, flush sends it all at once.
#include <cstring>

#include "headless/clock_api.h"
#include "numbers.h"

namespace {

constexpr t_host_long most_slots = 64;
constexpr t_host_long most_waiting = 1024;

struct t_pipe {
    t_jbox box;
    void* clock;
    t_host_long inlet;
    t_host_long slots;
    void* proxies[most_slots];  // the last is the delay's
    void* outlets[most_slots];
    t_atom kept[most_slots];
    double delay;
    // What waits, soonest first (those due together in the order they came).
    t_host_long waiting;
    t_host_long capacity;  // 0 when no memory was to be had
    t_atom_long sequence;
    double* due;
    t_atom_long* order;
    t_atom* values;  // `slots` atoms per waiting entry
};

t_class* pipe_class = nullptr;

double pipe_now() {
    double now = 0;
    clock_getftime(&now);
    return now;
}

double pipe_ms(const t_atom* a) {
    const double ms = atom_getfloat(a);
    return ms == ms && ms > 0 ? ms : 0;
}

// What a number becomes in a slot of the slot's kind.
void pipe_keep(t_pipe* x, t_host_long slot, const t_atom* in) {
    if (atom_gettype(x->kept + slot) == A_FLOAT) {
        atom_setfloat(x->kept + slot, atom_getfloat(in));
    } else {
        atom_setlong(x->kept + slot, atom_gettype(in) == A_LONG ? atom_getlong(in) : number_as(false, atom_getfloat(in)).l);
    }
}

// Sets the clock for the soonest; the lock is held.
void pipe_arm(t_pipe* x) {
    if (x->waiting > 0) {
        clock_fdelay(x->clock, x->due[0] - pipe_now());
    } else {
        clock_unset(x->clock);
    }
}

// The kept numbers wait; the lock is held. False when too many wait.
bool pipe_schedule(t_pipe* x) {
    if (x->waiting >= x->capacity) {
        return false;
    }
    const double due = pipe_now() + x->delay;
    t_host_long at = x->waiting;
    while (at > 0 && x->due[at - 1] > due) {
        --at;
    }
    const t_host_long after = x->waiting - at;
    const size_t row = static_cast<size_t>(x->slots) * sizeof(t_atom);
    std::memmove(x->due + at + 1, x->due + at, static_cast<size_t>(after) * sizeof(double));
    std::memmove(x->order + at + 1, x->order + at, static_cast<size_t>(after) * sizeof(t_atom_long));
    std::memmove(x->values + (at + 1) * x->slots, x->values + at * x->slots, static_cast<size_t>(after) * row);
    x->due[at] = due;
    x->order[at] = x->sequence++;
    std::memcpy(x->values + at * x->slots, x->kept, row);
    ++x->waiting;
    pipe_arm(x);
    return true;
}

// Takes the soonest entry if it is due by `until` and came before `before`.
bool pipe_take(t_pipe* x, double until, t_atom_long before, t_atom* out) {
    number_guard hold(number_lock());
    if (x->waiting == 0 || x->due[0] > until || x->order[0] >= before) {
        pipe_arm(x);
        return false;
    }
    const size_t row = static_cast<size_t>(x->slots) * sizeof(t_atom);
    std::memcpy(out, x->values, row);
    --x->waiting;
    std::memmove(x->due, x->due + 1, static_cast<size_t>(x->waiting) * sizeof(double));
    std::memmove(x->order, x->order + 1, static_cast<size_t>(x->waiting) * sizeof(t_atom_long));
    std::memmove(x->values, x->values + x->slots, static_cast<size_t>(x->waiting) * row);
    return true;
}

void pipe_out(t_pipe* x, const t_atom* values) {
    for (t_host_long i = x->slots - 1; i >= 0; --i) {
        number_send(x->outlets[i], number_of_atom(values + i));
    }
}

// Sends what is due by `until`, one entry at a time with the lock let go:
// what they reach may send into the pipe again, and what comes then waits
// for the next time, even with no delay.
void pipe_release(t_pipe* x, double until) {
    t_atom_long before;
    {
        number_guard hold(number_lock());
        before = x->sequence;
    }
    t_atom values[most_slots];
    while (pipe_take(x, until, before, values)) {
        pipe_out(x, values);
    }
}

void pipe_tick(t_pipe* x) { pipe_release(x, pipe_now()); }

void pipe_message(t_pipe* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    const bool bang = s == common_symbols_gettable()->s_bang;
    if (!bang && (argc < 1 || !atom_is_number(argv))) {
        number_refuse(&x->box.b_ob, s, inlet);
        return;
    }
    bool full = false;
    {
        number_guard hold(number_lock());
        for (t_host_long i = 0; !bang && i < argc && inlet + i <= x->slots; ++i) {
            if (!atom_is_number(argv + i)) {
                continue;
            }
            if (inlet + i == x->slots) {
                x->delay = pipe_ms(argv + i);
            } else {
                pipe_keep(x, inlet + i, argv + i);
            }
        }
        if (inlet == 0) {
            full = !pipe_schedule(x);
        }
    }
    if (full) {
        object_error(&x->box.b_ob, "%ld already wait: dropped", static_cast<long>(x->capacity));
    }
}

void pipe_clear(t_pipe* x) {
    number_guard hold(number_lock());
    x->waiting = 0;
    clock_unset(x->clock);
}

void pipe_flush(t_pipe* x) {
    constexpr double always = 1.0e300;
    pipe_release(x, always);
}

void* pipe_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_pipe* x = stock_box_alloc<t_pipe>(pipe_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    t_host_long args = flow_arg_count(argc, argv);
    x->delay = args > 0 && atom_is_number(argv + args - 1) ? pipe_ms(argv + args - 1) : 0;
    const t_host_long values = args > 1 ? args - 1 : 0;
    x->slots = values == 0 ? 1 : values > most_slots - 1 ? most_slots - 1 : values;
    for (t_host_long i = 0; i < x->slots; ++i) {
        if (i < values && atom_gettype(argv + i) == A_FLOAT) {
            atom_setfloat(x->kept + i, atom_getfloat(argv + i));
        } else {
            atom_setlong(x->kept + i, i < values && atom_gettype(argv + i) == A_LONG ? atom_getlong(argv + i) : 0);
        }
    }
    x->waiting = 0;
    x->sequence = 0;
    x->due = static_cast<double*>(sysmem_newptr(most_waiting * static_cast<t_host_long>(sizeof(double))));
    x->order = static_cast<t_atom_long*>(sysmem_newptr(most_waiting * static_cast<t_host_long>(sizeof(t_atom_long))));
    x->values = static_cast<t_atom*>(sysmem_newptr(most_waiting * x->slots * static_cast<t_host_long>(sizeof(t_atom))));
    for (t_host_long i = x->slots - 1; i >= 0; --i) {
        x->outlets[i] = outlet_new(x, nullptr);
    }
    number_inlets(x, x->proxies, x->slots, &x->inlet);
    x->clock = clock_new(x, stock_method(pipe_tick));
    x->capacity = x->due && x->order && x->values ? most_waiting : 0;
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void pipe_free(t_pipe* x) {
    object_free(x->clock);
    number_inlets_free(x->proxies, x->slots);
    jbox_free(&x->box);
    for (void* p : {static_cast<void*>(x->due), static_cast<void*>(x->order), static_cast<void*>(x->values)}) {
        if (p) {
            sysmem_freeptr(p);
        }
    }
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("pipe", stock_method(pipe_new), stock_method(pipe_free), sizeof(t_pipe));
    number_methods<t_pipe, pipe_message>(c, true, true);
    class_addmethod(c, stock_method(pipe_clear), "clear", 0);
    class_addmethod(c, stock_method(pipe_clear), "stop", 0);
    class_addmethod(c, stock_method(pipe_flush), "flush", 0);
    stock_class_register(c);
    pipe_class = c;
}
