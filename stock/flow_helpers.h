// What the objects that steer messages share: a message seen as a row of
// atoms (its selector first when it has its own), atoms sent on as the
// message they spell, and the comparison by which route and sel match.
#pragma once

#include <climits>

#include "box_helpers.h"
#include "report_helpers.h"

// The creation arguments: the atoms before the box's dictionary.
inline t_host_long flow_arg_count(t_host_long argc, const t_atom* argv) {
    t_host_long n = 0;
    while (n < argc && atom_gettype(argv + n) != A_OBJ) {
        ++n;
    }
    return n;
}

// A row of atoms on the stack when it is short, else in host memory; a
// message comes out of it whole even when the patch below changes what it
// was copied from.
struct t_flow_row {
    t_atom small[16];
    t_atom* atoms;
    t_host_long count;

    t_flow_row() : atoms(small), count(0) {}
    ~t_flow_row() {
        if (atoms != small) {
            sysmem_freeptr(atoms);
        }
    }
    t_flow_row(const t_flow_row&) = delete;
    t_flow_row& operator=(const t_flow_row&) = delete;

    // Room for n atoms; false when no memory was to be had.
    bool reserve(t_host_long n) {
        if (n > SHRT_MAX) {
            return false;
        }
        if (n > 16) {
            atoms = static_cast<t_atom*>(sysmem_newptr(n * static_cast<t_host_long>(sizeof(t_atom))));
            if (!atoms) {
                atoms = small;
                return false;
            }
        }
        return true;
    }
    void push(const t_atom& a) { atoms[count++] = a; }
    void push_all(t_host_long argc, const t_atom* argv) {
        for (t_host_long i = 0; i < argc; ++i) {
            push(argv[i]);
        }
    }
};

inline bool flow_is_plain(t_symbol* s) {
    t_common_symbols_table* cs = common_symbols_gettable();
    return s == cs->s_int || s == cs->s_float || s == cs->s_list;
}

// The message's elements: a number or a list as its atoms, "symbol foo" as
// foo, any other message as its selector and then its arguments; a bang is
// the symbol bang unless `bang_is_empty`.
inline bool flow_elements(t_flow_row* row, t_symbol* s, t_host_long argc, const t_atom* argv, bool bang_is_empty,
                          t_host_long extra) {
    t_common_symbols_table* cs = common_symbols_gettable();
    if (argc < 0 || !argv) {
        argc = 0;
    }
    const bool own_selector = !flow_is_plain(s) && s != cs->s_symbol && !(bang_is_empty && s == cs->s_bang);
    if (!row->reserve(argc + (own_selector ? 1 : 0) + extra)) {
        return false;
    }
    if (own_selector) {
        t_atom head;
        atom_setsym(&head, s);
        row->push(head);
    }
    row->push_all(argc, argv);
    return true;
}

// Atoms out as the message they spell: nothing is a bang, a symbol first is
// the selector, one number goes out as int or float, more as a list.
inline void flow_send_atoms(void* outlet, t_host_long n, t_atom* av) {
    t_common_symbols_table* cs = common_symbols_gettable();
    if (n <= 0) {
        outlet_bang(outlet);
    } else if (atom_gettype(av) == A_SYM) {
        t_symbol* s = atom_getsym(av);
        if (s == cs->s_bang && n == 1) {
            outlet_bang(outlet);
        } else {
            outlet_anything(outlet, s, static_cast<short>(n - 1), av + 1);
        }
    } else if (n == 1 && atom_gettype(av) == A_LONG) {
        outlet_int(outlet, atom_getlong(av));
    } else if (n == 1 && atom_gettype(av) == A_FLOAT) {
        outlet_float(outlet, atom_getfloat(av));
    } else {
        outlet_list(outlet, cs->s_list, static_cast<short>(n), av);
    }
}

// A message sent on as it came.
inline void flow_send(void* outlet, t_symbol* s, t_host_long argc, t_atom* argv) {
    t_common_symbols_table* cs = common_symbols_gettable();
    if (s == cs->s_bang) {
        outlet_bang(outlet);
    } else if (s == cs->s_int && argc >= 1) {
        outlet_int(outlet, atom_getlong(argv));
    } else if (s == cs->s_float && argc >= 1) {
        outlet_float(outlet, atom_getfloat(argv));
    } else if (s == cs->s_list) {
        outlet_list(outlet, s, static_cast<short>(argc), argv);
    } else {
        outlet_anything(outlet, s, static_cast<short>(argc), argv);
    }
}

// Symbols by identity, numbers by value whatever their type.
inline bool flow_match(const t_atom* a, const t_atom* b) {
    const t_host_long ta = atom_gettype(a);
    const t_host_long tb = atom_gettype(b);
    if (ta == A_SYM || tb == A_SYM) {
        return ta == tb && atom_getsym(a) == atom_getsym(b);
    }
    if (ta == A_LONG && tb == A_LONG) {
        return atom_getlong(a) == atom_getlong(b);
    }
    const bool numbers = (ta == A_LONG || ta == A_FLOAT) && (tb == A_LONG || tb == A_FLOAT);
    return numbers && atom_getfloat(a) == atom_getfloat(b);
}

// Every way a message reaches a steering object ends in one function of
// the form (x, selector, argc, argv): bang, int, float, list, anything.
template <typename T, void (*F)(T*, t_symbol*, t_host_long, t_atom*)>
struct t_flow_entry {
    static void bang(T* x) { F(x, common_symbols_gettable()->s_bang, 0, nullptr); }
    static void integer(T* x, t_atom_long n) {
        t_atom a;
        atom_setlong(&a, n);
        F(x, common_symbols_gettable()->s_int, 1, &a);
    }
    static void real(T* x, double f) {
        t_atom a;
        atom_setfloat(&a, f);
        F(x, common_symbols_gettable()->s_float, 1, &a);
    }
    static void add(t_class* c) {
        class_addmethod(c, stock_method(&bang), "bang", 0);
        class_addmethod(c, stock_method(&integer), "int", A_LONG, 0);
        class_addmethod(c, stock_method(&real), "float", A_FLOAT, 0);
        class_addmethod(c, stock_method(F), "list", A_GIMME, 0);
        class_addmethod(c, stock_method(F), "anything", A_GIMME, 0);
    }
};
