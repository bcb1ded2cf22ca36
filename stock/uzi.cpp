// uzi [N] [BASE]: a bang fires N bangs at once, each out of the left outlet
// after its number (BASE, BASE + 1, ...) out of the right one, then a bang
// out of the middle outlet; a number fires that many. pause (or break)
// inside the run stops it, resume (or continue) goes on from there; the
// right inlet keeps a new N. N is 1 and BASE 1 without arguments.
#include "numbers.h"

namespace {

struct t_uzi {
    t_jbox box;
    void* each;
    void* done;
    void* index;
    void* proxy;
    t_host_long inlet;
    t_atom_long count;
    t_atom_long base;
    t_atom_long next;  // the next bang's place in the run
    bool paused;
    bool running;
};

t_class* uzi_class = nullptr;

// The bangs from `next` on, until the run ends or a bang's patch pauses it.
void uzi_run(t_uzi* x) {
    {
        number_guard hold(number_lock());
        x->paused = false;
        x->running = true;
    }
    for (;;) {
        t_atom_long index = 0;
        {
            number_guard hold(number_lock());
            if (x->next >= x->count || x->paused) {
                x->running = false;
                if (x->paused) {
                    return;
                }
                break;
            }
            index = x->base + x->next++;
        }
        outlet_int(x->index, wrap32(index));
        outlet_bang(x->each);
    }
    outlet_bang(x->done);
}

void uzi_message(t_uzi* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    const bool bang = s == common_symbols_gettable()->s_bang;
    if (!bang && (argc < 1 || !atom_is_number(argv))) {
        number_refuse(&x->box.b_ob, s, inlet);
        return;
    }
    {
        number_guard hold(number_lock());
        if (!bang) {
            const t_atom_long n = number_as(false, atom_getfloat(argv)).l;
            x->count = n < 0 ? 0 : n;
        }
        if (inlet != 0 || x->running) {
            return;
        }
        x->next = 0;
    }
    uzi_run(x);
}

void uzi_pause(t_uzi* x) {
    number_guard hold(number_lock());
    x->paused = x->running || x->paused;
}

void uzi_resume(t_uzi* x) {
    bool go = false;
    {
        number_guard hold(number_lock());
        go = x->paused && !x->running;
    }
    if (go) {
        uzi_run(x);
    }
}

void uzi_offset(t_uzi* x, t_atom_long n) {
    number_guard hold(number_lock());
    x->base = n;
}

void* uzi_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_uzi* x = stock_box_alloc<t_uzi>(uzi_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    const t_atom_long asked = args > 0 && atom_is_number(argv) ? atom_getlong(argv) : 1;
    x->count = asked < 0 ? 0 : asked;
    x->base = args > 1 && atom_is_number(argv + 1) ? atom_getlong(argv + 1) : 1;
    x->next = 0;
    x->paused = false;
    x->running = false;
    x->index = outlet_new(x, nullptr);
    x->done = outlet_new(x, nullptr);
    x->each = outlet_new(x, nullptr);
    x->proxy = proxy_new(x, 1, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void uzi_free(t_uzi* x) {
    object_free(x->proxy);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("uzi", stock_method(uzi_new), stock_method(uzi_free), sizeof(t_uzi));
    number_methods<t_uzi, uzi_message>(c, true, false);
    class_addmethod(c, stock_method(uzi_pause), "pause", 0);
    class_addmethod(c, stock_method(uzi_pause), "break", 0);
    class_addmethod(c, stock_method(uzi_resume), "resume", 0);
    class_addmethod(c, stock_method(uzi_resume), "continue", 0);
    class_addmethod(c, stock_method(uzi_offset), "offset", A_LONG, 0);
    stock_class_register(c);
    uzi_class = c;
}
