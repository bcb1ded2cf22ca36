// route and sel: one outlet for each argument of the box, then one for the
// rest; what a match sends is each one's own.
#pragma once

#include "flow_helpers.h"

struct t_matcher {
    t_jbox box;
    t_stock_list keys;
    void** outlets;  // one per key, then the one for the rest
};

// Matched(x, outlet, row): sends what a match on the key of `outlet` sends.
// Takes part in the match when the message has `elements` (0: any number).
template <void (*Matched)(t_matcher*, void*, const t_flow_row&), t_host_long Elements>
struct t_matcher_class {
    static inline t_class* cls = nullptr;

    static void message(t_matcher* x, t_symbol* s, t_host_long argc, t_atom* argv) {
        t_flow_row row;
        if (!flow_elements(&row, s, argc, argv, false, 0)) {
            return;
        }
        if (Elements == 0 ? row.count > 0 : row.count == Elements) {
            for (t_host_long i = 0; i < x->keys.count; ++i) {
                if (flow_match(row.atoms, x->keys.atoms + i)) {
                    Matched(x, x->outlets[i], row);
                    return;
                }
            }
        }
        flow_send(x->outlets[x->keys.count], s, argc, argv);
    }

    static void* make(t_symbol*, t_host_long argc, t_atom* argv) {
        t_matcher* x = stock_box_alloc<t_matcher>(cls, 0, argc, argv);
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

    static void destroy(t_matcher* x) {
        jbox_free(&x->box);
        stock_list_free(&x->keys);
        sysmem_freeptr(x->outlets);
    }

    static void main(const char* name) {
        t_class* c = stock_class_new(name, stock_method(&make), stock_method(&destroy), sizeof(t_matcher));
        t_flow_entry<t_matcher, &message>::add(c);
        stock_class_register(c);
        cls = c;
    }
};
