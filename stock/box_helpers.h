// What every stock box class does the same way: registration, the first
// steps of creation, and lists of atoms kept in host memory.
#pragma once

#include <cstring>

#include "host/host.h"

// The host stores every method in one pointer type and calls it back with
// the signature its argument form implies; the detour through void(*)()
// says the cast is meant.
template <typename F>
method stock_method(F* f) {
    return reinterpret_cast<method>(reinterpret_cast<void (*)()>(f));
}

// A class of the box name space whose constructor gets the box's dictionary.
inline t_class* stock_class_new(const char* name, method mnew, method mfree, t_host_long size, t_host_long box_flags = 0) {
    t_class* c = class_new(name, mnew, mfree, size, nullptr, A_GIMME, 0);
    c->c_flags |= CLASS_FLAG_NEWDICTIONARY;
    jbox_initclass(c, box_flags);
    return c;
}

inline void stock_class_register(t_class* c) {
    class_register(common_symbols_gettable()->s_box, c);
}

// An attribute stored in its field and saved with the patcher.
inline void stock_attr_saved(t_class* c, const char* name, t_symbol* type, t_host_long offset, const char* style,
                             const char* label) {
    class_addattr(c, attr_offset_new(name, type, 0, nullptr, nullptr, offset));
    if (style) {
        class_attr_addattr_parse(c, name, "style", gensym("symbol"), 0, style);
    }
    class_attr_addattr_format(c, name, "label", gensym("symbol"), 0, "s", gensym(label));
    class_attr_addattr_parse(c, name, "save", gensym("long"), 0, "1");
}

// Installs a setter of its own on an attribute, keeping the host's getter.
inline void stock_attr_setter(t_class* c, const char* name, method setter) {
    t_common_symbols_table* cs = common_symbols_gettable();
    void* attr = class_attr_get(c, gensym(name));
    object_method(attr, cs->s_setmethod, cs->s_set, setter);
}

inline void stock_attr_getter(t_class* c, const char* name, method getter) {
    t_common_symbols_table* cs = common_symbols_gettable();
    void* attr = class_attr_get(c, gensym(name));
    object_method(attr, cs->s_setmethod, cs->s_get, getter);
}

// The first steps of a constructor: no dictionary, no object. The record
// comes from the host filled with a poison pattern, so the caller writes
// every field of its own before anything reads it.
template <typename T>
T* stock_box_alloc(t_class* c, t_host_long flags, t_host_long argc, t_atom* argv) {
    t_dictionary* d = object_dictionaryarg(argc, argv);
    if (!d) {
        return nullptr;
    }
    T* x = static_cast<T*>(object_alloc(c));
    if (!x) {
        return nullptr;
    }
    jbox_new(&x->box, flags, argc, argv);
    x->box.b_firstin = &x->box.b_ob;
    return x;
}

// The last steps: the box is whole, then the saved attributes apply.
inline void stock_box_ready(t_jbox* box, t_host_long argc, t_atom* argv) {
    jbox_ready(box);
    attr_dictionary_process(box, object_dictionaryarg(argc, argv));
}

// A list of atoms in host memory; it grows and never shrinks, so replacing
// a list by one no longer than the largest so far takes no memory.
struct t_stock_list {
    t_atom* atoms;
    t_host_long count;
    t_host_long capacity;
};

inline void stock_list_init(t_stock_list* list) {
    list->atoms = nullptr;
    list->count = 0;
    list->capacity = 0;
}

// The list becomes `lead` atoms the caller then writes, followed by a copy
// of argv; false, and the list unchanged, when no memory was to be had.
inline bool stock_list_fill(t_stock_list* list, t_host_long lead, t_host_long argc, const t_atom* argv) {
    if (argc < 0 || !argv) {
        argc = 0;
    }
    const t_host_long count = lead + argc;
    if (count > list->capacity) {
        t_atom* grown = static_cast<t_atom*>(sysmem_newptr(count * static_cast<t_host_long>(sizeof(t_atom))));
        if (!grown) {
            return false;
        }
        // Copied before the old block goes: the atoms may come from it.
        if (argc > 0) {
            std::memcpy(grown + lead, argv, static_cast<size_t>(argc) * sizeof(t_atom));
        }
        if (list->atoms) {
            sysmem_freeptr(list->atoms);
        }
        list->atoms = grown;
        list->capacity = count;
    } else if (argc > 0) {
        std::memmove(list->atoms + lead, argv, static_cast<size_t>(argc) * sizeof(t_atom));
    }
    list->count = count;
    return true;
}

inline void stock_list_set(t_stock_list* list, t_host_long argc, const t_atom* argv) {
    stock_list_fill(list, 0, argc, argv);
}

// The list with one more atom in front (a message's selector, say).
inline void stock_list_set_prefixed(t_stock_list* list, const t_atom* first, t_host_long argc, const t_atom* argv) {
    // Read before the fill: it may lie in the list.
    t_atom head = *first;
    if (stock_list_fill(list, 1, argc, argv)) {
        list->atoms[0] = head;
    }
}

inline void stock_list_free(t_stock_list* list) {
    if (list->atoms) {
        sysmem_freeptr(list->atoms);
    }
    stock_list_init(list);
}

// Hands atoms to a caller of the value interface or of an attribute getter:
// a fresh block of host memory (the caller's to free) when it brings no
// array, else its own array filled up to the count it brings. No atoms, no
// block.
inline t_max_err stock_hand_back(t_host_long* argc, t_atom** argv, t_host_long count, const t_atom* atoms) {
    if (!argc || !argv) {
        return MAX_ERR_INVALID_PTR;
    }
    if (!*argv) {
        if (count == 0) {
            *argc = 0;
            return MAX_ERR_NONE;
        }
        t_atom* block = static_cast<t_atom*>(sysmem_newptr(count * static_cast<t_host_long>(sizeof(t_atom))));
        if (!block) {
            *argc = 0;
            return MAX_ERR_GENERIC;
        }
        std::memcpy(block, atoms, static_cast<size_t>(count) * sizeof(t_atom));
        *argv = block;
        *argc = count;
        return MAX_ERR_NONE;
    }
    t_host_long n = *argc < count ? *argc : count;
    if (n > 0) {
        std::memcpy(*argv, atoms, static_cast<size_t>(n) * sizeof(t_atom));
    }
    *argc = n;
    return MAX_ERR_NONE;
}
