// prepend and append: the words of the box put in front of or behind
// whatever comes in, sent as the message they spell together. A bang adds
// nothing of its own: the words go out alone.
#pragma once

#include "flow_helpers.h"

struct t_affix {
    t_jbox box;
    t_stock_list words;
    void* outlet;
};

template <bool Front>
struct t_affix_class {
    static inline t_class* cls = nullptr;

    static void message(t_affix* x, t_symbol* s, t_host_long argc, t_atom* argv) {
        t_flow_row input;
        if (!flow_elements(&input, s, argc, argv, true, 0)) {
            return;
        }
        t_flow_row row;
        if (!row.reserve(input.count + x->words.count)) {
            return;
        }
        if (Front) {
            row.push_all(x->words.count, x->words.atoms);
            row.push_all(input.count, input.atoms);
        } else {
            row.push_all(input.count, input.atoms);
            row.push_all(x->words.count, x->words.atoms);
        }
        flow_send_atoms(x->outlet, row.count, row.atoms);
    }

    static void* make(t_symbol*, t_host_long argc, t_atom* argv) {
        t_affix* x = stock_box_alloc<t_affix>(cls, 0, argc, argv);
        if (!x) {
            return nullptr;
        }
        stock_list_init(&x->words);
        stock_list_set(&x->words, flow_arg_count(argc, argv), argv);
        x->outlet = outlet_new(x, nullptr);
        stock_box_ready(&x->box, argc, argv);
        return x;
    }

    static void destroy(t_affix* x) {
        jbox_free(&x->box);
        stock_list_free(&x->words);
    }

    static void main(const char* name) {
        t_class* c = stock_class_new(name, stock_method(&make), stock_method(&destroy), sizeof(t_affix));
        t_flow_entry<t_affix, &message>::add(c);
        stock_class_register(c);
        cls = c;
    }
};
