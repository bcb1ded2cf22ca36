// gate N [OPEN]: N outlets (1 without an argument); a number into the left
// inlet picks the outlet (1 to N, larger ones the last; 0 or less closes
// the gate), and whatever comes into the right inlet leaves by the
// picked outlet as it came, or nowhere while closed.
#include <atomic>

#include "flow_helpers.h"
#include "headless/inlet_api.h"

namespace {

struct t_gate {
    t_jbox box;
    t_host_long inlet;
    void* proxy;
    t_host_long open;  // 0 closed, else the outlet from 1
    t_host_long count;
    void** outlets;
};

t_class* gate_class = nullptr;

// The left inlet may pick on one thread while the right sends on the other.
void gate_pick(t_gate* x, double n) {
    const t_host_long open =
        n <= 0 || n != n ? 0 : n >= static_cast<double>(x->count) ? x->count : static_cast<t_host_long>(n);
    std::atomic_ref<t_host_long>(x->open).store(open, std::memory_order_relaxed);
}

void gate_message(t_gate* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    t_common_symbols_table* cs = common_symbols_gettable();
    if (proxy_getinlet(&x->box.b_ob) == 1) {
        const t_host_long open = std::atomic_ref<t_host_long>(x->open).load(std::memory_order_relaxed);
        if (open > 0) {
            flow_send(x->outlets[open - 1], s, argc, argv);
        }
        return;
    }
    if ((s == cs->s_int || s == cs->s_float) && argc >= 1) {
        gate_pick(x, atom_getfloat(argv));
    } else {
        object_error(&x->box.b_ob, "doesn't understand \"%s\" in the left inlet", s->s_name);
    }
}

void* gate_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_gate* x = stock_box_alloc<t_gate>(gate_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    // clamped at full width, so a count past 32 bits is not wrapped first
    const t_atom_long asked = args > 0 ? atom_getlong(argv) : 1;
    x->count = asked < 1 ? 1 : asked > 256 ? 256 : static_cast<t_host_long>(asked);
    x->open = 0;
    x->outlets = static_cast<void**>(sysmem_newptrclear(x->count * static_cast<t_host_long>(sizeof(void*))));
    for (t_host_long i = x->count - 1; i >= 0; --i) {
        x->outlets[i] = outlet_new(x, nullptr);
    }
    x->proxy = proxy_new(x, 1, &x->inlet);
    if (args > 1) {
        gate_pick(x, atom_getfloat(argv + 1));
    }
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void gate_free(t_gate* x) {
    object_free(x->proxy);
    jbox_free(&x->box);
    sysmem_freeptr(x->outlets);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("gate", stock_method(gate_new), stock_method(gate_free), sizeof(t_gate));
    t_flow_entry<t_gate, gate_message>::add(c);
    stock_class_register(c);
    gate_class = c;
}
