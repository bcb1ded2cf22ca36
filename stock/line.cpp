// line [START] [GRAIN]: a ramp on the host's clock. A number into the left
// inlet goes there in the time the middle inlet gave last (that time is
// used once), sending a value every GRAIN ms on the scheduler thread and the
// target itself at the end, then a bang out of the right outlet; without a
// time it jumps there and sends it at once. "TARGET TIME [GRAIN]" ramps at
// once; four or more numbers are TARGET TIME pairs, ramped one after the
// other. stop holds the ramp where it is; set V goes to V without sending.
// An int START (0 without it) sends ints, cut toward zero; a float floats.
#include "headless/clock_api.h"
#include "numbers.h"

namespace {

constexpr t_host_long most_segments = 128;

struct t_line {
    t_jbox box;
    void* value_out;
    void* done_out;
    void* proxies[2];
    t_host_long inlet;
    void* clock;
    bool floats;
    bool running;
    double from;     // the running segment's start value
    double to;       // its target; the value when none runs
    double start;    // the clock's time at its start
    double length;   // its time, ms
    double grain;
    double time;     // from the middle inlet, for the next target
    t_host_long segments;  // still to come after the running one
    t_host_long next;
    double targets[most_segments];
    double times[most_segments];
};

t_class* line_class = nullptr;

double line_now() {
    double now = 0;
    clock_getftime(&now);
    return now;
}

double line_grain(double g) { return g == g && g >= 1 ? g : 20; }

double line_ms(double ms) { return ms == ms && ms > 0 ? ms : 0; }

// Where the ramp stands now; the lock is held.
double line_value(const t_line* x, double now) {
    if (!x->running || x->length <= 0) {
        return x->to;
    }
    const double elapsed = now - x->start;
    if (elapsed >= x->length) {
        return x->to;
    }
    return elapsed <= 0 ? x->from : x->from + (x->to - x->from) * elapsed / x->length;
}

void line_send(t_line* x, double v) {
    number_send(x->value_out, number_as(x->floats, v));
}

// Starts a segment toward `to` from where the ramp stands; the lock is held.
void line_begin(t_line* x, double to, double ms, double now) {
    x->from = line_value(x, now);
    x->to = to;
    x->start = now;
    x->length = ms;
    x->running = true;
    clock_fdelay(x->clock, ms < x->grain ? ms : x->grain);
}

void line_tick(t_line* x) {
    double value = 0;
    bool done = false;
    {
        number_guard hold(number_lock());
        if (!x->running) {
            return;
        }
        const double now = line_now();
        const double left = x->start + x->length - now;
        value = line_value(x, now);
        if (left > 0) {
            clock_fdelay(x->clock, left < x->grain ? left : x->grain);
        } else if (x->next < x->segments) {
            const t_host_long i = x->next++;
            line_begin(x, x->targets[i], x->times[i], now);
        } else {
            x->running = false;
            done = true;
        }
    }
    line_send(x, value);
    if (done) {
        outlet_bang(x->done_out);
    }
}

// A target alone: ramped in the kept time, or a jump.
void line_target(t_line* x, double to) {
    bool jump = false;
    {
        number_guard hold(number_lock());
        const double ms = x->time;
        x->time = 0;
        x->segments = 0;
        x->next = 0;
        if (ms > 0) {
            line_begin(x, to, ms, line_now());
        } else {
            clock_unset(x->clock);
            x->running = false;
            x->to = to;
            jump = true;
        }
    }
    if (jump) {
        line_send(x, to);
    }
}

void line_list(t_line* x, t_host_long argc, t_atom* argv) {
    t_host_long n = 0;
    while (n < argc && atom_is_number(argv + n)) {
        ++n;
    }
    if (n == 1) {
        line_target(x, atom_getfloat(argv));
        return;
    }
    if (n == 0) {
        return;
    }
    if (n == 3) {
        number_guard hold(number_lock());
        x->grain = line_grain(atom_getfloat(argv + 2));
        n = 2;
    }
    if (n == 2 && line_ms(atom_getfloat(argv + 1)) <= 0) {
        {
            number_guard hold(number_lock());
            x->time = 0;
        }
        line_target(x, atom_getfloat(argv));
        return;
    }
    const t_host_long pairs = n / 2 > most_segments + 1 ? most_segments + 1 : n / 2;
    if (n / 2 > pairs) {
        object_error(&x->box.b_ob, "more than %ld segments: the rest dropped", static_cast<long>(pairs));
    }
    number_guard hold(number_lock());
    x->time = 0;
    for (t_host_long i = 1; i < pairs; ++i) {
        x->targets[i - 1] = atom_getfloat(argv + 2 * i);
        x->times[i - 1] = line_ms(atom_getfloat(argv + 2 * i + 1));
    }
    x->segments = pairs - 1;
    x->next = 0;
    line_begin(x, atom_getfloat(argv), line_ms(atom_getfloat(argv + 1)), line_now());
}

void line_message(t_line* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    if (argc < 1 || !atom_is_number(argv)) {
        number_refuse(&x->box.b_ob, s, inlet);
        return;
    }
    if (inlet == 1) {
        number_guard hold(number_lock());
        x->time = line_ms(atom_getfloat(argv));
    } else if (inlet == 2) {
        number_guard hold(number_lock());
        x->grain = line_grain(atom_getfloat(argv));
    } else if (s == common_symbols_gettable()->s_list) {
        line_list(x, argc, argv);
    } else {
        line_target(x, atom_getfloat(argv));
    }
}

// Holds the ramp where it stands (at `v` when given), sending nothing.
void line_halt(t_line* x, const double* v) {
    number_guard hold(number_lock());
    x->to = v ? *v : line_value(x, line_now());
    x->running = false;
    x->segments = 0;
    clock_unset(x->clock);
}

void line_stop(t_line* x) { line_halt(x, nullptr); }

void line_set(t_line* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    if (argc < 1 || !atom_is_number(argv)) {
        object_error(&x->box.b_ob, "%s takes a number", s->s_name);
        return;
    }
    const double v = atom_getfloat(argv);
    line_halt(x, &v);
}

void* line_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_line* x = stock_box_alloc<t_line>(line_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    const bool first = args > 0 && atom_is_number(argv);
    x->floats = first && atom_gettype(argv) == A_FLOAT;
    x->to = first ? atom_getfloat(argv) : 0;
    x->from = x->to;
    x->grain = args > 1 && atom_is_number(argv + 1) ? line_grain(atom_getfloat(argv + 1)) : 20;
    x->running = false;
    x->start = 0;
    x->length = 0;
    x->time = 0;
    x->segments = 0;
    x->next = 0;
    x->done_out = outlet_new(x, nullptr);
    x->value_out = outlet_new(x, nullptr);
    number_inlets(x, x->proxies, 2, &x->inlet);
    x->clock = clock_new(x, stock_method(line_tick));
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void line_free(t_line* x) {
    object_free(x->clock);
    number_inlets_free(x->proxies, 2);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("line", stock_method(line_new), stock_method(line_free), sizeof(t_line));
    number_methods<t_line, line_message>(c, false, true);
    class_addmethod(c, stock_method(line_stop), "stop", 0);
    class_addmethod(c, stock_method(line_set), "set", A_GIMME, 0);
    stock_class_register(c);
    line_class = c;
}
