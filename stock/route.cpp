// route A B ...: a message whose first element matches an argument leaves
// by that argument's outlet without it; anything else leaves by the last
// outlet as it came.
#include "flow_helpers.h"

namespace {

struct t_route {
    t_jbox box;
    t_stock_list keys;
    void** outlets;  // one per key, then the one for the rest
};

t_class* route_class = nullptr;

void route_message(t_route* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    t_flow_row row;
    if (!flow_elements(&row, s, argc, argv, false, 0)) {
        return;
    }
    if (row.count > 0) {
        for (t_host_long i = 0; i < x->keys.count; ++i) {
            if (flow_match(row.atoms, x->keys.atoms + i)) {
                flow_send_atoms(x->outlets[i], row.count - 1, row.atoms + 1);
                return;
            }
        }
    }
    flow_send(x->outlets[x->keys.count], s, argc, argv);
}

void* route_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_route* x = stock_box_alloc<t_route>(route_class, 0, argc, argv);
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

void route_free(t_route* x) {
    jbox_free(&x->box);
    stock_list_free(&x->keys);
    sysmem_freeptr(x->outlets);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("route", stock_method(route_new), stock_method(route_free), sizeof(t_route));
    t_flow_entry<t_route, route_message>::add(c);
    stock_class_register(c);
    route_class = c;
}
