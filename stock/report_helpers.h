// How stock objects tell the host what they received. Every call is written
// as atoms in one fixed way, so a trace reads the same whichever object got
// it: the view first as an object atom, points as two floats, modifiers and
// key values as longs. The atoms live on the stack: a report never takes
// host memory, so a stock target adds nothing to an event path's allocations.
#pragma once

#include <cstring>

#include "headless/stock_report.h"
#include "host/host.h"

inline void stock_report_mouse(t_object* x, const char* name, t_object* view, t_pt pt, int32_t modifiers) {
    t_atom av[4];
    atom_setobj(av + 0, view);
    atom_setfloat(av + 1, pt.x);
    atom_setfloat(av + 2, pt.y);
    atom_setlong(av + 3, modifiers);
    headless_report(x, name, 4, av);
}

inline void stock_report_wheel(t_object* x, const char* name, t_object* view, t_pt pt, int32_t modifiers, double dx,
                               double dy) {
    t_atom av[6];
    atom_setobj(av + 0, view);
    atom_setfloat(av + 1, pt.x);
    atom_setfloat(av + 2, pt.y);
    atom_setlong(av + 3, modifiers);
    atom_setfloat(av + 4, dx);
    atom_setfloat(av + 5, dy);
    headless_report(x, name, 6, av);
}

// Focus calls, the context menu: the view alone.
inline void stock_report_view(t_object* x, const char* name, t_object* view) {
    t_atom av[1];
    atom_setobj(av, view);
    headless_report(x, name, 1, av);
}

// In the host's argument order, which is not the order of a layer's outlets.
inline void stock_report_key(t_object* x, const char* name, t_object* view, int32_t keycode, int32_t modifiers,
                             int32_t textchar) {
    t_atom av[4];
    atom_setobj(av + 0, view);
    atom_setlong(av + 1, keycode);
    atom_setlong(av + 2, modifiers);
    atom_setlong(av + 3, textchar);
    headless_report(x, name, 4, av);
}

// Whoever builds a pointer record must zero what follows the modifiers; the
// last atom says whether this one did, so a test sees stale memory there.
inline bool stock_pointer_tail_is_zero(const t_mouseevent* event) {
    constexpr size_t tail = offsetof(t_mouseevent, modifiers) + sizeof(event->modifiers);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(event);
    for (size_t i = tail; i < sizeof(t_mouseevent); ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

inline void stock_report_pointer(t_object* x, const char* name, t_object* view, const t_mouseevent* event) {
    t_atom av[7];
    atom_setobj(av + 0, view);
    if (!event) {
        // Nothing to read; the bare view still shows that the call came.
        headless_report(x, name, 1, av);
        return;
    }
    atom_setlong(av + 1, event->type);
    atom_setlong(av + 2, event->index);
    atom_setfloat(av + 3, event->position.x);
    atom_setfloat(av + 4, event->position.y);
    atom_setlong(av + 5, event->modifiers);
    atom_setlong(av + 6, stock_pointer_tail_is_zero(event) ? 1 : 0);
    headless_report(x, name, 7, av);
}

inline void stock_report_long(t_object* x, const char* name, t_atom_long n) {
    t_atom av[1];
    atom_setlong(av, n);
    headless_report(x, name, 1, av);
}

inline void stock_report_float(t_object* x, const char* name, double f) {
    t_atom av[1];
    atom_setfloat(av, f);
    headless_report(x, name, 1, av);
}

// Patch messages: under their own selector, so "set 1 2" reads as set {1, 2}.
inline void stock_report_message(t_object* x, t_symbol* s, t_host_long argc, const t_atom* argv) {
    headless_report(x, s ? s->s_name : "", argc, argv);
}
