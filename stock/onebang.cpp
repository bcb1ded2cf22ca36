// onebang [1]: a bang into the left inlet goes out of the left outlet once,
// then the gate shuts and later bangs go out of the right outlet, until a
// bang into the right inlet opens it again. With 1 it starts open.
#include "numbers.h"

namespace {

struct t_onebang {
    t_jbox box;
    void* passed;
    void* refused;
    void* proxy;
    t_host_long inlet;
    bool open;
};

t_class* onebang_class = nullptr;

void onebang_message(t_onebang* x, t_symbol* s, t_host_long, t_atom*) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    if (s != common_symbols_gettable()->s_bang) {
        number_refuse(&x->box.b_ob, s, inlet);
        return;
    }
    bool was_open = false;
    {
        number_guard hold(number_lock());
        if (inlet != 0) {
            x->open = true;
            return;
        }
        was_open = x->open;
        x->open = false;
    }
    outlet_bang(was_open ? x->passed : x->refused);
}

void onebang_stop(t_onebang* x) {
    number_guard hold(number_lock());
    x->open = false;
}

void* onebang_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_onebang* x = stock_box_alloc<t_onebang>(onebang_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->open = flow_arg_count(argc, argv) > 0 && atom_is_number(argv) && atom_getfloat(argv) != 0;
    x->refused = outlet_new(x, nullptr);
    x->passed = outlet_new(x, nullptr);
    x->proxy = proxy_new(x, 1, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void onebang_free(t_onebang* x) {
    object_free(x->proxy);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("onebang", stock_method(onebang_new), stock_method(onebang_free), sizeof(t_onebang));
    using entry = t_flow_entry<t_onebang, onebang_message>;
    class_addmethod(c, stock_method(&entry::bang), "bang", 0);
    class_addmethod(c, stock_method(onebang_stop), "stop", 0);
    stock_class_register(c);
    onebang_class = c;
}
