// delay and metro: bangs on the host's scheduler thread, when the host's
// clock reaches them. A number into the right inlet sets the time in ms.
#pragma once

#include <atomic>

#include "flow_helpers.h"
#include "headless/clock_api.h"
#include "headless/inlet_api.h"

struct t_timing {
    t_jbox box;
    t_host_long inlet;
    void* proxy;
    void* clock;
    void* outlet;
    double ms;
};

inline double timing_ms(const t_atom* a) {
    const double ms = atom_getfloat(a);
    return ms == ms && ms > 0 ? ms : 0;
}

// The time is set on whichever thread a number comes and read by the ticks
// on the scheduler thread.
inline double timing_get(const t_timing* x) {
    return std::atomic_ref<double>(const_cast<double&>(x->ms)).load(std::memory_order_relaxed);
}
inline void timing_set(t_timing* x, double ms) { std::atomic_ref<double>(x->ms).store(ms, std::memory_order_relaxed); }

template <typename T>
T* timing_new(t_class* c, method tick, t_host_long argc, t_atom* argv, double fallback) {
    T* x = stock_box_alloc<T>(c, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->outlet = outlet_new(x, nullptr);
    x->proxy = proxy_new(x, 1, &x->inlet);
    x->clock = clock_new(x, tick);
    timing_set(x, flow_arg_count(argc, argv) > 0 ? timing_ms(argv) : fallback);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

inline void timing_free(t_timing* x) {
    object_free(x->clock);
    object_free(x->proxy);
    jbox_free(&x->box);
}

// A number into the right inlet: the new time, and true.
inline bool timing_right(t_timing* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    if (proxy_getinlet(&x->box.b_ob) != 1) {
        return false;
    }
    t_common_symbols_table* cs = common_symbols_gettable();
    if ((s == cs->s_int || s == cs->s_float) && argc >= 1) {
        timing_set(x, timing_ms(argv));
    } else {
        object_error(&x->box.b_ob, "doesn't understand \"%s\" in the right inlet", s->s_name);
    }
    return true;
}
