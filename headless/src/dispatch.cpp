// Dispatch: method look-up (instance methods first), the pointer-argument
// call, and typed messages dispatched by argument form.
#include <algorithm>

#include "classes.h"
#include "console.h"
#include "host_impl.h"
#include "objects.h"
#include "symbols.h"

namespace headless {
namespace {

struct TypedArg {
    bool is_float = false;
    t_ptr_int w = 0;
    double f = 0;
};

template <typename... Ts>
void* call_with(method m, void* x, Ts... args) {
    return method_as<void* (*)(void*, Ts...)>(m)(x, args...);
}

// Builds the exact signature the argument forms imply: integers, symbols and
// objects travel as pointer-sized words, floats as doubles.
template <typename... Acc>
void* invoke_typed(method m, void* x, const TypedArg* args, size_t n, Acc... acc) {
    constexpr size_t have = sizeof...(Acc);
    if constexpr (have >= 4) {
        return call_with(m, x, acc...);
    } else {
        if (have == n) {
            return call_with(m, x, acc...);
        }
        const TypedArg& a = args[have];
        if (a.is_float) {
            return invoke_typed(m, x, args, n, acc..., a.f);
        }
        return invoke_typed(m, x, args, n, acc..., a.w);
    }
}

const char* type_name(short type) {
    switch (type) {
    case A_LONG:
        return "an integer";
    case A_FLOAT:
        return "a float";
    case A_SYM:
        return "a symbol";
    case A_OBJ:
        return "an object";
    default:
        return "an atom of no known type";
    }
}

// What the form needs when the atom's type cannot become it, else null.
const char* unconvertible(short form, short type) {
    switch (form) {
    case A_LONG:
    case A_DEFLONG:
    case A_FLOAT:
    case A_DEFFLOAT:
        return type == A_LONG || type == A_FLOAT ? nullptr : "a number";
    case A_SYM:
    case A_DEFSYM:
        return type == A_SYM ? nullptr : "a symbol";
    case A_OBJ:
        return type == A_OBJ ? nullptr : "an object";
    default:
        return nullptr;
    }
}

void* dispatch_form(const MethodRec& m, t_object* x, t_symbol* s, t_host_long ac, t_atom* av, t_atom* rv,
                    bool* refused) {
    const t_common_symbols_table& c = common();
    if (!m.form.empty() && m.form[0] == A_GIMME) {
        method_as<t_gimme_method>(m.fn)(x, s, ac, av);
        return nullptr;
    }
    if (!m.form.empty() && m.form[0] == A_GIMMEBACK) {
        using gimmeback_method = t_max_err (*)(t_object*, t_symbol*, t_host_long, t_atom*, t_atom*);
        return (void*)(t_ptr_int)method_as<gimmeback_method>(m.fn)(x, s, ac, av, rv);
    }
    TypedArg args[4];
    size_t n = std::min<size_t>(m.form.size(), 4);
    for (size_t i = 0; i < n; ++i) {
        const t_atom* a = (t_host_long)i < ac && av ? av + i : nullptr;
        if (const char* due = a ? unconvertible(m.form[i], a->a_type) : nullptr) {
            if (Host::Impl* h = current_impl()) {
                h->console.post_text(Level::error, h->objects.sender(x),
                             std::string("\"") + (s ? s->s_name : "") + "\": argument " + std::to_string(i + 1) +
                                 " is " + type_name(a->a_type) + " where " + due + " is due; message not sent");
            }
            *refused = true;
            return nullptr;
        }
        switch (m.form[i]) {
        case A_LONG:
        case A_DEFLONG:
            args[i].w = (t_ptr_int)(a ? atom_getlong(a) : 0);
            break;
        case A_FLOAT:
        case A_DEFFLOAT:
            args[i].is_float = true;
            args[i].f = a ? atom_getfloat(a) : 0.0;
            break;
        case A_SYM:
        case A_DEFSYM:
            args[i].w = (t_ptr_int)(a ? atom_getsym(a) : c.s_nothing);
            break;
        case A_OBJ:
            args[i].w = (t_ptr_int)(a ? atom_getobj(a) : nullptr);
            break;
        default:
            args[i].w = 0;
            break;
        }
    }
    return invoke_typed(m.fn, x, args, n);
}

// False when the arguments did not fit the method's forms (the error is posted).
bool dispatch_typed(const MethodRec& m, t_object* x, t_symbol* s, t_host_long ac, t_atom* av, t_atom* rv) {
    bool refused = false;
    dispatch_form(m, x, s, ac, av, rv, &refused);
    return !refused;
}

// A method a patch message may reach: never one only the host calls.
const MethodRec* reachable(const ObjectRec* rec, const t_symbol* s) {
    const MethodRec* m = rec->find_method(s);
    return m && !m->cant() ? m : nullptr;
}

}  // namespace

// A message from the patch, dispatched as the host does: a method of that
// name (not A_CANT); for numbers, the other number method, then "list"; an
// attribute of that name is set through its setter and its clients hear
// attr_modified; then an "anything" method; else the error
// `doesn't understand "<selector>"` with the object as sender.
bool Classes::deliver(t_object* x, t_symbol* s, t_host_long ac, t_atom* av, t_atom* rv) {
    ObjectRec* rec = host_.objects.object(x, "message");
    if (!rec || !s) {
        return false;
    }
    const t_common_symbols_table& c = common();
    if (const MethodRec* m = reachable(rec, s)) {
        return dispatch_typed(*m, x, s, ac, av, rv);
    }
    if (s == c.s_int || s == c.s_float) {
        const t_symbol* other = s == c.s_int ? c.s_float : c.s_int;
        if (const MethodRec* m = reachable(rec, other)) {
            return dispatch_typed(*m, x, (t_symbol*)other, ac, av, rv);
        }
        if (const MethodRec* m = reachable(rec, c.s_list)) {
            return dispatch_typed(*m, x, c.s_list, ac, av, rv);
        }
    }
    if (rec->cls) {
        if (AttrRec* a = rec->cls->attr(s)) {
            // A disabled attribute is not set by messages, silently.
            if (!rec->is_disabled(a)) {
                set_attr(rec, a, ac, av, true);
            }
            return true;
        }
    }
    if (const MethodRec* m = reachable(rec, c.s_anything)) {
        if (!m->form.empty() && (m->form[0] == A_GIMME || m->form[0] == A_GIMMEBACK)) {
            return dispatch_typed(*m, x, s, ac, av, rv);
        }
    }
    host_.console.post_text(Level::error, host_.objects.sender(x), std::string("doesn't understand \"") + s->s_name + "\"");
    return false;
}

}  // namespace headless

using namespace headless;

namespace {

// Instance methods first, then the class the object's header names.
const MethodRec* direct_method(const ObjectRec* rec, const t_object* x, const t_symbol* s) {
    if (const MethodRec* m = rec->own_methods ? rec->own_methods->find(s) : nullptr) {
        return m;
    }
    const ClassRec* cls = class_of(x->o_class);
    return cls ? cls->methods.find(s) : nullptr;
}

// Out of the look-up's way: only a miss builds the message.
[[gnu::noinline, gnu::cold]] void note_no_method(Host::Impl* h, ObjectRec* rec, t_symbol* sym) {
    h->console.log_unheard({Unheard::Kind::no_method, rec->box, nullptr, std::string("has no ") + sym->s_name});
}

void* bring_to_front_message(Host::Impl* h, ObjectRec* rec) {
    h->console.ui_call("bringtofront");
    if (rec->box) {
        h->classes.bring_to_front(rec->box);
    }
    return nullptr;
}

}  // namespace

extern "C" {

method zgetfn(t_object* x, t_symbol* s) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.direct_object(x, "zgetfn") : nullptr;
    const MethodRec* m = rec ? direct_method(rec, x, s) : nullptr;
    return m ? m->fn : nullptr;
}

method object_method_direct_getmethod(t_object* x, t_symbol* sym) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.direct_object(x, "object_method_direct_getmethod") : nullptr;
    const MethodRec* m = rec ? direct_method(rec, x, sym) : nullptr;
    if (rec && !m && sym) {
        note_no_method(h, rec, sym);
    }
    return m ? m->fn : nullptr;
}

void* object_method_direct_getobject(t_object* x, t_symbol* sym) {
    (void)sym;
    Host::Impl* h = current_impl();
    // A user-interface box's record is its object: the method runs on it.
    return h && h->objects.direct_object(x, "object_method_direct_getobject") ? x : nullptr;
}

void* object_method_imp(void* x, void* s, void* p1, void* p2, void* p3, void* p4, void* p5, void* p6, void* p7,
                        void* p8) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(x, "object_method") : nullptr;
    if (!rec || !s) {
        return nullptr;
    }
    auto* sym = (t_symbol*)s;
    if (const MethodRec* m = rec->find_method(sym)) {
        using pointer_method = void* (*)(void*, void*, void*, void*, void*, void*, void*, void*, void*);
        return method_as<pointer_method>(m->fn)(x, p1, p2, p3, p4, p5, p6, p7, p8);
    }
    if (sym == common().s_bringtofront) {
        return bring_to_front_message(h, rec);
    }
    return nullptr;
}

t_max_err object_method_typed(void* x, t_symbol* s, t_host_long ac, t_atom* av, t_atom* rv) {
    Host::Impl* h = current_impl();
    if (!h) {
        return MAX_ERR_GENERIC;
    }
    return h->classes.deliver((t_object*)x, s, ac < 0 ? 0 : ac, av, rv) ? MAX_ERR_NONE : MAX_ERR_GENERIC;
}

}  // extern "C"
