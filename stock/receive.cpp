// receive NAME (r): sends out what any send NAME (or a message box's
// "; NAME message") sends, as it came. Without a name it hears nothing
// until "set NAME"; "set" with another name moves it there.
#include "headless/names_api.h"
#include "numbers.h"

namespace {

struct t_receive {
    t_jbox box;
    void* outlet;
    t_symbol* name;  // the empty symbol: bound to nothing
};

t_class* receive_class = nullptr;

void receive_message(t_receive* x, t_symbol* s, t_host_long argc, t_atom* argv) { flow_send(x->outlet, s, argc, argv); }

void receive_bind(t_receive* x, t_symbol* name) {
    // A set on one thread while another sets or frees.
    number_guard hold(number_lock());
    t_symbol* nothing = common_symbols_gettable()->s_nothing;
    if (x->name != nothing) {
        headless_name_unbind(x->name, &x->box.b_ob);
    }
    x->name = name ? name : nothing;
    if (x->name != nothing) {
        headless_name_bind(x->name, &x->box.b_ob);
    }
}

void receive_set(t_receive* x, t_symbol* name) { receive_bind(x, name); }

void* receive_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_receive* x = stock_box_alloc<t_receive>(receive_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->outlet = outlet_new(x, nullptr);
    x->name = common_symbols_gettable()->s_nothing;
    if (flow_arg_count(argc, argv) > 0 && atom_gettype(argv) == A_SYM) {
        receive_bind(x, atom_getsym(argv));
    }
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void receive_free(t_receive* x) {
    receive_bind(x, nullptr);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("receive", stock_method(receive_new), stock_method(receive_free), sizeof(t_receive));
    // What comes by name arrives as any message would; what comes into the
    // inlet is the same, and set is the one message it keeps for itself.
    t_flow_entry<t_receive, receive_message>::add(c);
    class_addmethod(c, stock_method(receive_set), "set", A_SYM, 0);
    stock_class_register(c);
    receive_class = c;
}
