// send NAME (s): whatever comes in goes to every receive NAME (and every
// other object bound to the name), in any patcher, at once; no outlets.
#include "headless/names_api.h"
#include "flow_helpers.h"

namespace {

struct t_send {
    t_jbox box;
    t_symbol* name;  // the empty symbol: sends nowhere
};

t_class* send_class = nullptr;

void send_message(t_send* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    if (x->name == common_symbols_gettable()->s_nothing) {
        object_error(&x->box.b_ob, "no name to send to");
        return;
    }
    headless_name_send(&x->box.b_ob, x->name, s, argc, argv);
}

void* send_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_send* x = stock_box_alloc<t_send>(send_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const bool named = flow_arg_count(argc, argv) > 0 && atom_gettype(argv) == A_SYM;
    x->name = named ? atom_getsym(argv) : common_symbols_gettable()->s_nothing;
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void send_free(t_send* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("send", stock_method(send_new), stock_method(send_free), sizeof(t_send));
    t_flow_entry<t_send, send_message>::add(c);
    stock_class_register(c);
    send_class = c;
}
