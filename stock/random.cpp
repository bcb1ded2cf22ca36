// random [N] [SEED]: a bang sends a number from 0 to N - 1 (N is 1 without
// an argument, so always 0); a float N gives floats from 0 up to N. The
// numbers follow from the seed, the argument's or "seed S", so that a run
// gives the same ones every time; without one the seed is 1, where the
// host would take the time. The right inlet keeps a new N.
#include <cstdint>

#include "numbers.h"

namespace {

struct t_random {
    t_jbox box;
    void* outlet;
    void* proxy;
    t_host_long inlet;
    bool floats;
    double range;
    uint64_t state;
};

t_class* random_class = nullptr;

void random_seed_with(t_random* x, t_atom_long seed) {
    // A seed of 0 would stay 0 under the generator's shifts.
    x->state = static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
}

// xorshift64*: small, fast and the same on every platform.
uint64_t random_next(t_random* x) {
    x->state ^= x->state >> 12;
    x->state ^= x->state << 25;
    x->state ^= x->state >> 27;
    return x->state * 0x2545F4914F6CDD1Dull;
}

void random_message(t_random* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    if (s == common_symbols_gettable()->s_bang) {
        if (inlet != 0) {
            return;
        }
        t_number out;
        {
            number_guard hold(number_lock());
            const double unit = static_cast<double>(random_next(x) >> 11) * 0x1.0p-53;
            const auto n = static_cast<t_atom_long>(x->range);
            out = x->floats ? number_float(unit * x->range)
                            : number_int(n <= 1 ? 0 : static_cast<t_atom_long>(random_next(x) % static_cast<uint64_t>(n)));
        }
        number_send(x->outlet, out);
        return;
    }
    if (argc < 1 || !atom_is_number(argv)) {
        number_refuse(&x->box.b_ob, s, inlet);
        return;
    }
    if (inlet != 0) {
        number_guard hold(number_lock());
        x->range = atom_getfloat(argv);
    } else {
        // A number into the left inlet is a bang, as the host's object takes it.
        random_message(x, common_symbols_gettable()->s_bang, 0, nullptr);
    }
}

void random_seed(t_random* x, t_atom_long seed) {
    number_guard hold(number_lock());
    random_seed_with(x, seed == 0 ? 1 : seed);
}

void* random_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_random* x = stock_box_alloc<t_random>(random_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    x->floats = args > 0 && atom_gettype(argv) == A_FLOAT;
    x->range = args > 0 && atom_is_number(argv) ? atom_getfloat(argv) : 1;
    random_seed(x, args > 1 && atom_is_number(argv + 1) ? atom_getlong(argv + 1) : 1);
    x->outlet = outlet_new(x, nullptr);
    x->proxy = proxy_new(x, 1, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void random_free(t_random* x) {
    object_free(x->proxy);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("random", stock_method(random_new), stock_method(random_free), sizeof(t_random));
    number_methods<t_random, random_message>(c, true, false);
    class_addmethod(c, stock_method(random_seed), "seed", A_LONG, 0);
    stock_class_register(c);
    random_class = c;
}
