// defer and deferlow: whatever comes in goes out unchanged, later, through
// the host's queues. defer goes through the main-thread queue (at once
// when already on the main thread), deferlow always through the
// low-priority queue, behind whatever waits there.
#pragma once

#include "flow_helpers.h"
#include "pending.h"

struct t_deferring {
    t_jbox box;
    void* outlet;
    t_pending* pending;
};

using t_defer_call = void* (*)(void*, method, t_symbol*, short, t_atom*);

template <t_defer_call Queue>
struct t_deferring_class {
    static inline t_class* cls = nullptr;

    static void later(t_pending* p, t_symbol* s, short argc, t_atom* argv) {
        if (auto* x = static_cast<t_deferring*>(pending_take(p))) {
            flow_send(x->outlet, s, argc, argv);
        }
    }

    static void message(t_deferring* x, t_symbol* s, t_host_long argc, t_atom* argv) {
        if (argc > SHRT_MAX) {
            argc = SHRT_MAX;
        }
        t_pending* p = pending_push(&x->pending, x);
        if (!p) {
            return;
        }
        // On the main thread defer runs the call at once.
        Queue(p, stock_method(&later), s, static_cast<short>(argc), argv);
    }

    static void* make(t_symbol*, t_host_long argc, t_atom* argv) {
        t_deferring* x = stock_box_alloc<t_deferring>(cls, 0, argc, argv);
        if (!x) {
            return nullptr;
        }
        x->outlet = outlet_new(x, nullptr);
        x->pending = nullptr;
        stock_box_ready(&x->box, argc, argv);
        return x;
    }

    static void destroy(t_deferring* x) {
        pending_orphan(x->pending);
        jbox_free(&x->box);
    }

    static void main(const char* name) {
        t_class* c = stock_class_new(name, stock_method(&make), stock_method(&destroy), sizeof(t_deferring));
        t_flow_entry<t_deferring, &message>::add(c);
        stock_class_register(c);
        cls = c;
    }
};
