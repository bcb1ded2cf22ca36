// sel A B ...: a number or a symbol that matches an argument bangs that
// argument's outlet; anything else (lists, messages with arguments
// included) leaves by the last outlet as it came.
#include "flow_helpers.h"

namespace {

struct t_sel {
    t_jbox box;
    t_stock_list keys;
    void** outlets;
};

t_class* sel_class = nullptr;

void sel_message(t_sel* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    t_flow_row row;
    if (!flow_elements(&row, s, argc, argv, false, 0)) {
        return;
    }
    if (row.count == 1) {
        for (t_host_long i = 0; i < x->keys.count; ++i) {
            if (flow_match(row.atoms, x->keys.atoms + i)) {
                outlet_bang(x->outlets[i]);
                return;
            }
        }
    }
    flow_send(x->outlets[x->keys.count], s, argc, argv);
}

void* sel_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_sel* x = stock_box_alloc<t_sel>(sel_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    stock_list_init(&x->keys);
    stock_list_set(&x->keys, flow_arg_count(argc, argv), argv);
    const t_host_long n = x->keys.count + 1;
    x->outlets = static_cast<void**>(sysmem_newptrclear(n * static_cast<t_host_long>(sizeof(void*))));
    for (t_host_long i = n - 1; i >= 0; --i) {
        x->outlets[i] = outlet_new(x, nullptr);
    }
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void sel_free(t_sel* x) {
    jbox_free(&x->box);
    stock_list_free(&x->keys);
    sysmem_freeptr(x->outlets);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("sel", stock_method(sel_new), stock_method(sel_free), sizeof(t_sel));
    t_flow_entry<t_sel, sel_message>::add(c);
    stock_class_register(c);
    sel_class = c;
}
