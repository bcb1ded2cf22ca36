// scale IN_LOW IN_HIGH OUT_LOW OUT_HIGH [EXPONENT]: a number is mapped from
// the input range to the output range, and not held inside either; with
// an exponent above 1 the mapping curves, the fraction of the input range
// raised to it (a fraction below zero mirrored). Four int arguments give
// int results, cut toward zero; any float gives floats. bang maps the last
// number again; a list maps its last number; inlets 1 to 5 keep new values
// of the five arguments.
#include <algorithm>
#include <cmath>

#include "numbers.h"

namespace {

struct t_scale {
    t_jbox box;
    void* outlet;
    void* proxies[5];
    t_host_long inlet;
    bool floats;
    double params[5];  // in low, in high, out low, out high, exponent
    double last;
};

t_class* scale_class = nullptr;

void scale_out(t_scale* x) {
    double p[5];
    double last = 0;
    {
        number_guard hold(number_lock());
        std::copy(x->params, x->params + 5, p);
        last = x->last;
    }
    const double span = p[1] - p[0];
    const double fraction = span == 0 ? 0 : (last - p[0]) / span;
    const double curved = p[4] > 1 ? (fraction < 0 ? -std::pow(-fraction, p[4]) : std::pow(fraction, p[4])) : fraction;
    const double v = p[2] + (p[3] - p[2]) * curved;
    number_send(x->outlet, x->floats ? number_float(v) : number_as(false, v));
}

// A list's last number counts; the lock is held.
void scale_keep(t_scale* x, t_host_long inlet, t_host_long argc, t_atom* argv) {
    const double v = atom_getfloat(argv + argc - 1);
    if (inlet > 0) {
        x->params[inlet - 1] = v;
    } else {
        x->last = v;
    }
}

void* scale_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_scale* x = stock_box_alloc<t_scale>(scale_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    const double defaults[5] = {0, 127, 0, 1, 1};
    x->floats = args < 4;
    for (t_host_long i = 0; i < 5; ++i) {
        const bool given = i < args && atom_is_number(argv + i);
        x->params[i] = given ? atom_getfloat(argv + i) : defaults[i];
        x->floats = x->floats || (given && i < 4 && atom_gettype(argv + i) == A_FLOAT);
    }
    x->last = 0;
    x->outlet = outlet_new(x, nullptr);
    number_inlets(x, x->proxies, 5, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void scale_free(t_scale* x) {
    number_inlets_free(x->proxies, 5);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("scale", stock_method(scale_new), stock_method(scale_free), sizeof(t_scale));
    number_methods<t_scale, number_message<t_scale, scale_keep, scale_out, true>>(c, true, true);
    stock_class_register(c);
    scale_class = c;
}
