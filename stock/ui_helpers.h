// What the interface boxes without a box text share: colour attributes of
// four numbers, and text kept as one symbol, as the file holds it.
#pragma once

#include <mutex>
#include <string>

#include "box_helpers.h"
#include "headless/graphics_api.h"

// A colour attribute, red green blue alpha, each from 0 to 1. The host's
// attribute field is one number wide, so the four ride on accessors of their
// own; missing numbers keep their value.
template <typename T, t_jrgba T::*Field>
t_max_err stock_colour_get(T* x, t_object*, t_host_long* argc, t_atom** argv) {
    const t_jrgba& c = x->*Field;
    t_atom a[4];
    atom_setfloat(a + 0, c.red);
    atom_setfloat(a + 1, c.green);
    atom_setfloat(a + 2, c.blue);
    atom_setfloat(a + 3, c.alpha);
    return stock_hand_back(argc, argv, 4, a);
}

inline double stock_unit(const t_atom* a) {
    const double v = atom_getfloat(a);
    return v > 0 ? (v < 1 ? v : 1) : 0;  // a NaN becomes 0
}

template <typename T, t_jrgba T::*Field>
t_max_err stock_colour_set(T* x, t_object*, t_host_long argc, t_atom* argv) {
    if (!argv || argc <= 0) {
        return MAX_ERR_NONE;
    }
    t_jrgba& c = x->*Field;
    double* parts[4] = {&c.red, &c.green, &c.blue, &c.alpha};
    for (t_host_long i = 0; i < argc && i < 4; ++i) {
        *parts[i] = stock_unit(argv + i);
    }
    return MAX_ERR_NONE;
}

template <typename T, t_jrgba T::*Field>
void stock_attr_colour(t_class* c, const char* name, t_host_long offset, const char* label) {
    stock_attr_saved(c, name, gensym("float64"), offset, "rgba", label);
    stock_attr_getter(c, name, stock_method(stock_colour_get<T, Field>));
    stock_attr_setter(c, name, stock_method(stock_colour_set<T, Field>));
}

// Atoms as one line of text, numbers as the host writes them, on the stack.
inline std::string stock_atoms_text(t_host_long argc, t_atom* argv) {
    if (argc <= 0 || !argv) {
        return {};
    }
    char buffer[4096];
    char* at = buffer;
    t_host_long size = sizeof(buffer);
    if (atom_gettext(argc, argv, &size, &at, 0) != MAX_ERR_NONE) {
        return {};
    }
    return std::string(buffer);
}
