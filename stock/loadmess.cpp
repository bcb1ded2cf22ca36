// loadmess MESSAGE...: sends its message once the patch is loaded (the
// runner tells every box that takes loadbang), and again on a bang; set
// gives it another message without sending.
#include "numbers.h"

namespace {

struct t_loadmess {
    t_jbox box;
    void* outlet;
    t_stock_list message;
};

t_class* loadmess_class = nullptr;

void loadmess_send(t_loadmess* x) {
    // A copy: what the message reaches may set another one meanwhile.
    t_flow_row row;
    {
        number_guard hold(number_lock());
        if (!row.reserve(x->message.count)) {
            return;
        }
        row.push_all(x->message.count, x->message.atoms);
    }
    flow_send_atoms(x->outlet, row.count, row.atoms);
}

void loadmess_set(t_loadmess* x, t_symbol*, t_host_long argc, t_atom* argv) {
    number_guard hold(number_lock());
    stock_list_set(&x->message, argc, argv);
}

void* loadmess_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_loadmess* x = stock_box_alloc<t_loadmess>(loadmess_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    stock_list_init(&x->message);
    stock_list_set(&x->message, flow_arg_count(argc, argv), argv);
    x->outlet = outlet_new(x, nullptr);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void loadmess_free(t_loadmess* x) {
    stock_list_free(&x->message);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("loadmess", stock_method(loadmess_new), stock_method(loadmess_free), sizeof(t_loadmess));
    class_addmethod(c, stock_method(loadmess_send), "loadbang", 0);
    class_addmethod(c, stock_method(loadmess_send), "bang", 0);
    class_addmethod(c, stock_method(loadmess_set), "set", A_GIMME, 0);
    stock_class_register(c);
    loadmess_class = c;
}
