// Attributes: fields at offsets with the host's default accessors, custom
// accessors installed by "setmethod", properties, and setting by message or
// from a dictionary.
#include <algorithm>
#include <cstring>

#include "classes.h"
#include "host_impl.h"
#include "objects.h"
#include "symbols.h"

namespace headless {
namespace {

// Attributes are typed fields at byte offsets inside an object's record, and this code carries
// values between those fields and atoms. new_attr builds an attribute's record, works out its
// width from the type and pairs it with a host object that C callers hold; class_addattr then puts
// it on a class. Later sets and gets go through a custom accessor when one is installed, else
// through default_set and default_get. Classes::start has to run before new_attr is used
// elsewhere, because every attribute object is allocated from the class it makes.
t_host_long element_size(const t_symbol* type, t_host_long* count) {
    const t_common_symbols_table& c = common();
    *count = 1;
    if (type == c.s_char) {
        return 1;
    }
    // The default accessors copy sizeof the matching C type, so these widths must agree with a
    // 64-bit long, double and pointer.
    if (type == c.s_long || type == c.s_float64 || type == c.s_symbol || type == c.s_object) {
        return 8;
    }
    if (type == c.s_float32) {
        return 4;
    }
    if (type == c.s_atom) {
        return (t_host_long)sizeof(t_atom);
    }
    // A rectangle is four doubles: count 4 at 8 bytes each, 32 bytes in all.
    if (type == c.s_rect) {
        *count = 4;
        return 8;
    }
    // Zero stands for an unknown type: default_get then answers 0 for the element and default_set
    // writes nothing.
    return 0;
}

// Fills the caller's buffer when there is one, cutting the count to its room: a four-element field
// read into two atoms writes two and leaves *ac at 2. With *ac at 0 or a null *av it allocates the
// atoms, and the caller must release them with sysmem_freeptr.
t_max_err default_get(t_object* x, const AttrRec* a, t_host_long* ac, t_atom** av) {
    if (!ac || !av) {
        return MAX_ERR_INVALID_PTR;
    }
    t_host_long n = a->count;
    if (*ac == 0 || !*av) {
        *av = (t_atom*)sysmem_newptr((t_host_long)sizeof(t_atom) * n);
        *ac = n;
    } else {
        n = std::min(n, *ac);
        *ac = n;
    }
    const t_common_symbols_table& c = common();
    const char* base = (const char*)x + a->offset;
    for (t_host_long i = 0; i < n; ++i) {
        // Element 2 of a rectangle at offset 100 is read at 100 + 2 * 8 = 116.
        const char* p = base + i * a->elem_size;
        t_atom* out = *av + i;
        if (a->type == c.s_char) {
            char v;
            std::memcpy(&v, p, 1);
            atom_setlong(out, v);
        } else if (a->type == c.s_long) {
            t_atom_long v;
            std::memcpy(&v, p, sizeof v);
            atom_setlong(out, v);
        } else if (a->type == c.s_float32) {
            float v;
            std::memcpy(&v, p, sizeof v);
            atom_setfloat(out, v);
        } else if (a->type == c.s_float64 || a->type == c.s_rect) {
            double v;
            std::memcpy(&v, p, sizeof v);
            atom_setfloat(out, v);
        } else if (a->type == c.s_symbol) {
            t_symbol* v;
            std::memcpy(&v, p, sizeof v);
            atom_setsym(out, v);
        } else if (a->type == c.s_object) {
            void* v;
            std::memcpy(&v, p, sizeof v);
            atom_setobj(out, v);
        } else if (a->type == c.s_atom) {
            // An atom field is copied whole, so it keeps its own type tag.
            std::memcpy(out, p, sizeof(t_atom));
        } else {
            atom_setlong(out, 0);
        }
    }
    return MAX_ERR_NONE;
}

// A one-byte attribute (an object's switch) written by the host. The real
// host writes these bytes from whichever thread set the attribute, with no
// lock, while the object reads them on its own; the thread sanitizer's
// suppression names this function, and nothing else.
__attribute__((noinline)) void host_writes_switch_byte(char* field, char value) {
    // Being noinline, the function keeps a stack frame of its own, which a suppression by function
    // name needs in order to match.
    std::memcpy(field, &value, 1);
}

// Writes exactly the field's width; with no argument the field stays.
t_max_err default_set(t_object* x, const AttrRec* a, t_host_long ac, const t_atom* av) {
    if (ac <= 0 || !av) {
        return MAX_ERR_NONE;
    }
    const t_common_symbols_table& c = common();
    // Surplus atoms are ignored, and missing ones leave their elements alone: two atoms sent to a
    // four-element rectangle change only the first two.
    t_host_long n = std::min(a->count, ac);
    char* base = (char*)x + a->offset;
    for (t_host_long i = 0; i < n; ++i) {
        char* p = base + i * a->elem_size;
        const t_atom* in = av + i;
        if (a->type == c.s_char) {
            // Only the low eight bits are kept, so 257 stores 1 and 256 stores 0.
            host_writes_switch_byte(p, (char)(unsigned char)(atom_getlong(in) & 0xFF));
        } else if (a->type == c.s_long) {
            t_atom_long v = atom_getlong(in);
            std::memcpy(p, &v, sizeof v);
        } else if (a->type == c.s_float32) {
            float v = (float)atom_getfloat(in);
            std::memcpy(p, &v, sizeof v);
        } else if (a->type == c.s_float64 || a->type == c.s_rect) {
            double v = atom_getfloat(in);
            std::memcpy(p, &v, sizeof v);
        } else if (a->type == c.s_symbol) {
            t_symbol* v = atom_getsym(in);
            std::memcpy(p, &v, sizeof v);
        } else if (a->type == c.s_object) {
            void* v = atom_getobj(in);
            std::memcpy(p, &v, sizeof v);
        } else if (a->type == c.s_atom) {
            std::memcpy(p, in, sizeof(t_atom));
        }
    }
    return MAX_ERR_NONE;
}

// Turns an attribute object back into its record. The class test must come before the cast, since
// another kind of host object has no rec field to read; callers have to handle null.
AttrRec* attr_of(const void* attr_object) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(attr_object, "attribute message") : nullptr;
    if (!rec || rec->cls != h->classes.attr_class()) {
        return nullptr;
    }
    return ((AttrObject*)attr_object)->rec;
}

// The attribute object's own messages.
void* attr_getname(t_object* attr) {
    AttrRec* a = attr_of(attr);
    return a ? a->name : nullptr;
}

void* attr_gettype(t_object* attr) {
    AttrRec* a = attr_of(attr);
    return a ? a->type : nullptr;
}

// The message result is pointer-sized, so the error code travels in it as a cast integer and null
// means success. A change made here takes effect at the next get_attr or set_attr, which read the
// accessor anew.
void* attr_setmethod(t_object* attr, t_symbol* which, method fn) {
    AttrRec* a = attr_of(attr);
    if (!a || !which) {
        return (void*)(t_ptr_int)MAX_ERR_GENERIC;
    }
    if (which == common().s_get) {
        a->getter = fn;  // null: the default getter
    } else if (which == common().s_set) {
        // Null brings back default_set.
        a->setter = fn;
    } else {
        return (void*)(t_ptr_int)MAX_ERR_GENERIC;
    }
    return nullptr;
}

// Finds the named property or appends it, giving a found one the new type and leaving its value
// for the caller to write. The pointer goes into the properties vector, so it must be used before
// another property is added.
AttrProperty* property_slot(ClassRec* cls, const char* attrname, const char* propname, t_symbol* type) {
    if (!cls || !attrname || !propname) {
        return nullptr;
    }
    AttrRec* a = cls->attr(gensym(attrname));
    if (!a) {
        return nullptr;
    }
    for (AttrProperty& p : a->properties) {
        if (p.name == propname) {
            p.type = type ? type->s_name : "";
            return &p;
        }
    }
    a->properties.push_back({propname, type ? type->s_name : "", ""});
    return &a->properties.back();
}

}  // namespace

void Classes::start() {
    attr_class_ = make_host_class("attribute", (t_host_long)sizeof(AttrObject));
    add_host_method(attr_class_, "getname", as_method(attr_getname));
    add_host_method(attr_class_, "gettype", as_method(attr_gettype));
    add_host_method(attr_class_, "setmethod", as_method(attr_setmethod));
    // Box::set_varname sends this attribute's object with its notification when the box's class
    // has no varname attribute.
    loose_varname_ = new_attr("varname", common().s_symbol, 0, nullptr, nullptr, 0);
}

// The record is owned by attributes_ through a unique_ptr, so the raw pointer returned here stays
// good while that vector grows.
AttrRec* Classes::new_attr(const char* name, t_symbol* type, t_host_long flags, method get, method set, t_host_long offset) {
    auto a = std::make_unique<AttrRec>();
    a->name = gensym(name);
    a->type = type;
    a->flags = flags;
    a->offset = offset;
    a->elem_size = element_size(type, &a->count);
    a->getter = get;
    a->setter = set;
    auto* ob = (AttrObject*)host_.objects.alloc_object(attr_class_, true);
    // Record and object point at each other: messages go from object to record, notifications from
    // record to object.
    ob->rec = a.get();
    a->object = &ob->ob;
    attributes_.push_back(std::move(a));
    return attributes_.back().get();
}

// Does not look at the object's disabled list; Box::set_attr does that before it calls. The hook
// and the notification follow even when the setter returns an error.
t_max_err Classes::set_attr(ObjectRec* rec, AttrRec* attr, t_host_long ac, t_atom* av, bool notify) {
    t_object* x = rec->obj;
    // Taken before the setter runs, because a setter may free the object and a new one may then
    // sit at the same address. A differing generation tells the two apart.
    uint64_t generation = rec->generation;
    t_max_err err = attr->setter ? method_as<t_attr_setter>(attr->setter)(x, attr->object, ac, av)
                                 : default_set(x, attr, ac, av);
    ObjectRec* now = host_.objects.peek(x);
    if (!now || now->generation != generation) {
        return err;  // the setter freed its own object
    }
    // The hook comes before the notification, so clients that react find the box's host side
    // already up to date.
    if (attr->after_set) {
        attr->after_set(now, attr);
    }
    if (notify) {
        host_.objects.notify_clients(now, common().s_attr_modified, attr->object);
    }
    return err;
}

Atoms Classes::get_attr(ObjectRec* rec, AttrRec* attr) {
    // Zero and null ask the getter to allocate; the atoms are copied into the result and then
    // freed here, so a custom getter must hand over sysmem memory.
    t_host_long ac = 0;
    t_atom* av = nullptr;
    if (attr->getter) {
        method_as<t_attr_getter>(attr->getter)(rec->obj, attr->object, &ac, &av);
    } else {
        default_get(rec->obj, attr, &ac, &av);
    }
    Atoms out = from_host_atoms(ac, av);
    if (av) {
        sysmem_freeptr(av);
    }
    return out;
}

// Writes the field with no setter, hook or notification, as jbox_new needs while it fills a new
// box.
void Classes::write_field(ObjectRec* rec, AttrRec* attr, t_host_long ac, const t_atom* av) {
    default_set(rec->obj, attr, ac, av);
}

void Classes::write_default_text(ObjectRec* rec, AttrRec* attr, const std::string& text) {
    std::vector<t_atom> atoms = to_host_atoms(parse_atoms(text));
    default_set(rec->obj, attr, (t_host_long)atoms.size(), atoms.data());
}

}  // namespace headless

using namespace headless;

extern "C" {

// The attribute belongs to no class until class_addattr is called with the object returned.
t_object* attr_offset_new(const char* name, t_symbol* type, t_host_long flags, method mget, method mset, t_host_long offset) {
    Host::Impl* h = current_impl();
    if (!h || !name) {
        return nullptr;
    }
    return h->classes.new_attr(name, type, flags, mget, mset, offset)->object;
}

t_max_err class_addattr(t_class* c, t_object* attr) {
    ClassRec* cls = class_of(c);
    AttrRec* a = attr_of(attr);
    if (!cls || !a) {
        return MAX_ERR_INVALID_PTR;
    }
    if (AttrRec* old = cls->attr(a->name)) {
        // The same name again replaces the attribute in its place.
        std::replace(cls->attrs.begin(), cls->attrs.end(), old, a);
    } else {
        cls->attrs.push_back(a);
    }
    // attrs keeps the order and attr_index serves lookup by name, so both must change together.
    cls->attr_index[a->name] = a;
    a->owner = cls;
    return MAX_ERR_NONE;
}

void* class_attr_get(t_class* c, t_symbol* attrname) {
    ClassRec* cls = class_of(c);
    AttrRec* a = cls ? cls->attr(attrname) : nullptr;
    return a ? a->object : nullptr;
}

// The attribute must already be on the class, as it is looked up there by name. The text is stored
// unparsed, with null kept as empty.
t_max_err class_attr_addattr_parse(t_class* c, const char* attrname, const char* attrname2, t_symbol* type,
                                   t_host_long flags, const char* parsestr) {
    (void)flags;
    AttrProperty* p = property_slot(class_of(c), attrname, attrname2, type);
    if (!p) {
        return MAX_ERR_GENERIC;
    }
    p->value = parsestr ? parsestr : "";
    return MAX_ERR_NONE;
}

t_max_err class_attr_addattr_format(t_class* c, const char* attrname, const char* attrname2, t_symbol* type,
                                    t_host_long flags, const char* fmt, ...) {
    (void)flags;
    AttrProperty* p = property_slot(class_of(c), attrname, attrname2, type);
    if (!p) {
        return MAX_ERR_GENERIC;
    }
    std::string text;
    va_list ap;
    va_start(ap, fmt);
    // Each known letter takes one argument, so letters and arguments must agree in order and type:
    // "sl" with the symbol foo and 3 gives "foo 3". The letter s takes a t_symbol pointer, not a C
    // string.
    for (const char* f = fmt ? fmt : ""; *f; ++f) {
        std::string part;
        switch (*f) {
        case 's': {
            t_symbol* s = va_arg(ap, t_symbol*);
            part = s && s->s_name ? s->s_name : "";
            break;
        }
        case 'l':
            part = std::to_string(va_arg(ap, t_atom_long));
            break;
        case 'i':
            part = std::to_string(va_arg(ap, int));
            break;
        case 'f':
        // A float passed through the ellipsis arrives as a double, so both letters read one.
        case 'd':
            part = float_text(va_arg(ap, double));
            break;
        default:
            // Continues the for loop, so an unknown letter takes no argument and adds no space.
            continue;
        }
        if (!text.empty()) {
            text += ' ';
        }
        text += part;
    }
    va_end(ap);
    p->value = text;
    return MAX_ERR_NONE;
}

t_max_err object_attr_setdisabled(t_object* o, t_symbol* attrname, t_host_long way) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(o, "object_attr_setdisabled") : nullptr;
    AttrRec* a = rec && rec->cls ? rec->cls->attr(attrname) : nullptr;
    if (!a) {
        return MAX_ERR_GENERIC;
    }
    auto& d = rec->disabled;
    // Removing first keeps the attribute in the list at most once, however often it is disabled.
    d.erase(std::remove(d.begin(), d.end(), a), d.end());
    if (way) {
        d.push_back(a);
    }
    return MAX_ERR_NONE;
}

}  // extern "C"
