// What the number-handling objects share: a value that is an int or a
// float as the host's are, read from a message or an argument, and sent
// out as what it is.
#pragma once

#include <cmath>
#include <cstdint>
#include <mutex>

#include "flow_helpers.h"
#include "headless/inlet_api.h"

// Either thread may send into a number object (a metro's bang on the
// scheduler thread, a person's number on the main thread): what it keeps is
// read and written under its module's lock, never held while it sends,
// since what it sends may come back into it.
inline std::mutex& number_lock() {
    static std::mutex lock;
    return lock;
}
using number_guard = std::lock_guard<std::mutex>;

struct t_number {
    bool is_float;
    t_atom_long l;
    double f;
};

inline t_number number_int(t_atom_long v) { return {false, v, static_cast<double>(v)}; }
inline t_number number_float(double v) { return {true, 0, v}; }

// As the given kind: an int slot truncates a float.
inline t_number number_as(bool is_float, double v) {
    if (is_float) {
        return number_float(v);
    }
    // What no 64-bit integer holds becomes 0, as a NaN would.
    const bool fits = v == v && v > -9.2e18 && v < 9.2e18;
    return number_int(fits ? static_cast<t_atom_long>(v) : 0);
}

inline double number_value(const t_number& n) { return n.is_float ? n.f : static_cast<double>(n.l); }

inline bool atom_is_number(const t_atom* a) {
    const t_host_long t = atom_gettype(a);
    return t == A_LONG || t == A_FLOAT;
}

inline t_number number_of_atom(const t_atom* a) {
    return atom_gettype(a) == A_FLOAT ? number_float(atom_getfloat(a)) : number_int(atom_getlong(a));
}

// The 32-bit integers of the host's number objects wrap as the host's do.
inline t_atom_long wrap32(t_atom_long v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

inline void number_send(void* outlet, const t_number& n) {
    if (n.is_float) {
        outlet_float(outlet, n.f);
    } else {
        outlet_int(outlet, n.l);
    }
}

inline void number_atom(t_atom* a, const t_number& n) {
    if (n.is_float) {
        atom_setfloat(a, n.f);
    } else {
        atom_setlong(a, n.l);
    }
}

// A message any number object refuses, said as the host says it.
inline void number_refuse(t_object* x, t_symbol* s, t_host_long inlet) {
    object_error(x, "doesn't understand \"%s\" in inlet %ld", s->s_name, static_cast<long>(inlet));
}

// Inlets 1 to n, a proxy each, all telling the owner's one inlet field.
inline void number_inlets(void* owner, void** proxies, t_host_long n, t_host_long* inlet) {
    for (t_host_long i = 0; i < n; ++i) {
        proxies[i] = proxy_new(owner, i + 1, inlet);
    }
}

inline void number_inlets_free(void** proxies, t_host_long n) {
    for (t_host_long i = 0; i < n; ++i) {
        object_free(proxies[i]);
    }
}

// The messages a number object takes, every one into its one handler.
template <typename T, void (*F)(T*, t_symbol*, t_host_long, t_atom*)>
void number_methods(t_class* c, bool bang, bool list) {
    using entry = t_flow_entry<T, F>;
    if (bang) {
        class_addmethod(c, stock_method(&entry::bang), "bang", 0);
    }
    class_addmethod(c, stock_method(&entry::integer), "int", A_LONG, 0);
    class_addmethod(c, stock_method(&entry::real), "float", A_FLOAT, 0);
    if (list) {
        class_addmethod(c, stock_method(F), "list", A_GIMME, 0);
    }
}

// The one shape of a number object's messages: a bang into the left inlet
// sends what is kept (into another inlet it does nothing); a message with no
// number where the object reads one (its first atom, or its last with
// `LAST`) is refused; otherwise `KEEP` stores what came, under the module's
// lock, and a message into the left inlet then sends, the lock let go.
template <typename T, void (*KEEP)(T*, t_host_long inlet, t_host_long argc, t_atom* argv), void (*SEND)(T*),
          bool LAST = false>
void number_message(T* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    if (s == common_symbols_gettable()->s_bang) {
        if (inlet == 0) {
            SEND(x);
        }
        return;
    }
    if (argc < 1 || !atom_is_number(LAST ? argv + argc - 1 : argv)) {
        number_refuse(&x->box.b_ob, s, inlet);
        return;
    }
    {
        number_guard hold(number_lock());
        KEEP(x, inlet, argc, argv);
    }
    if (inlet == 0) {
        SEND(x);
    }
}

// An item of a list object's arguments (pack, unpack): i, f and s name a
// kind with its empty value (0, 0., the empty symbol); any other argument is
// the item itself, its kind and its first value.
inline t_atom number_slot(const t_atom* arg) {
    t_atom item = *arg;
    if (atom_gettype(arg) == A_SYM) {
        const char* name = atom_getsym(arg)->s_name;
        if (name[0] == 'i' && name[1] == 0) {
            atom_setlong(&item, 0);
        } else if (name[0] == 'f' && name[1] == 0) {
            atom_setfloat(&item, 0);
        } else if (name[0] == 's' && name[1] == 0) {
            atom_setsym(&item, common_symbols_gettable()->s_nothing);
        }
    }
    return item;
}
