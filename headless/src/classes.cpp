// Classes: creation, methods, registration in a name space, and the
// registration as tests read it back.
#include <algorithm>
#include <cstring>

#include "classes.h"
#include "console.h"
#include "host_impl.h"
#include "objects.h"

namespace headless {
namespace {

// Class records are kept here from creation through registration to the view that tests read.
// class_new makes a record and hands out the t_class inside it, class_addmethod adds to it, and
// class_register checks its attributes before the name can be found through find_class. Attributes
// therefore have to be added before registration to be checked. Host::class_info copies a record's
// present state into plain public structures.
template <typename T>
const T* named(const std::vector<T>& list, std::string_view n) {
    for (const T& entry : list) {
        if (entry.name == n) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

// Appends the forms up to the closing 0, which is not stored. The 0 has to be among the first
// max_forms values; the bound stops a list without one from being read endlessly, and false
// reports that.
bool read_forms(std::vector<short>& form, va_list ap) {
    for (int i = 0; i < max_forms; ++i) {
        // A short passed through an ellipsis is promoted to int, so int is the type to read.
        int f = va_arg(ap, int);
        if (f == 0) {
            return true;
        }
        form.push_back((short)f);
    }
    return false;
}

// The caller starts and ends the va_list. When the forms have no end, the violation is logged here
// and the caller gets nothing to add, so its method table stays unchanged.
std::optional<MethodRec> read_method(method m, const char* name, va_list ap, const std::string& call) {
    MethodRec rec;
    rec.name = gensym(name);
    rec.fn = m;
    if (!read_forms(rec.form, ap)) {
        if (Host::Impl* h = current_impl()) {
            h->console.violate("unterminated-forms", call + " \"" + name + "\": no 0 after " +
                                                         std::to_string(max_forms) + " argument forms");
        }
        return std::nullopt;
    }
    return rec;
}

// Lookup is by symbol, so a caller holding text has to pass it through gensym first.
AttrRec* ClassRec::attr(const t_symbol* key) const {
    auto it = attr_index.find(key);
    return it == attr_index.end() ? nullptr : it->second;
}

ClassRec* Classes::new_class(const std::string& name, method mnew, method mfree, t_host_long size) {
    auto cls = std::make_unique<ClassRec>();
    cls->name = name;
    cls->sym = gensym(name.c_str());
    cls->pub.c_sym = cls->sym;
    cls->pub.c_flags = 0;
    ClassRec* own = cls.get();
    // The record's address and the same address XORed with class_check are stored side by side in
    // the public struct. Code handed a t_class can compare the two before it follows the pointer.
    uint64_t check = class_check ^ (uint64_t)(uintptr_t)own;
    std::memcpy(cls->pub.c_host_a, &own, sizeof own);
    std::memcpy(cls->pub.c_host_a + sizeof own, &check, sizeof check);
    cls->mnew = mnew;
    cls->mfree = mfree;
    cls->size = size;
    // Moving the unique_ptr does not move the record, so the address stored above stays true. The
    // class is owned from here on but cannot be found by find_class until it is registered.
    classes_.push_back(std::move(cls));
    return classes_.back().get();
}

ClassRec* Classes::make_host_class(const char* name, t_host_long size) {
    ClassRec* cls = new_class(name, nullptr, nullptr, size);
    // Keeps the host's own classes out of the search in Host::class_info.
    cls->host_class = true;
    cls->name_space = "nobox";
    return cls;
}

void Classes::add_host_method(ClassRec* cls, const char* name, method fn) {
    // A_CANT is the form for untyped methods, which are not to be called with a message's atoms.
    cls->methods.add({gensym(name), fn, {A_CANT}});
}

// The host's end: the records go, after every object of them.
void Classes::clear() {
    classes_.clear();
}

ClassRec* Classes::find_class(std::string_view name) const {
    auto it = registered_.find(std::string(name));
    return it == registered_.end() ? nullptr : it->second;
}

t_max_err Classes::register_class(t_symbol* name_space, ClassRec* cls) {
    // Every field the host reads or writes for an attribute lies in the
    // object's own part of its record, past the header the host owns.
    const t_host_long header = cls->ui ? (t_host_long)sizeof(t_jbox) : (t_host_long)sizeof(t_object);
    for (const AttrRec* a : cls->attrs) {
        // The standard attributes lie inside the box header on purpose and would fail the test
        // below.
        if (a->box_standard) {
            continue;
        }
        // In a 200-byte record an 8-byte field at 192 ends exactly at 200 and passes; at 196 it
        // would end at 204 and is refused. An attribute without a size is refused too.
        if (a->offset < header || a->size() <= 0 || a->offset + a->size() > cls->size) {
            host_.console.violate("attribute-outside-record",
                       "class_register " + cls->name + ": attribute \"" + a->name->s_name + "\" at offset " +
                           std::to_string(a->offset) + ", " + std::to_string(a->size()) +
                           " byte(s), outside bytes " + std::to_string(header) + " to " + std::to_string(cls->size));
            return MAX_ERR_GENERIC;
        }
    }
    cls->name_space = name_space && name_space->s_name ? name_space->s_name : "";
    // A box class wins its name over a class of another space.
    auto it = registered_.find(cls->name);
    // A "box" class replaces whatever holds the name; another class does so only if the holder is
    // not a "box" class. So a "nobox" class registered after a box of the same name leaves the box
    // in place, and the call still succeeds.
    if (it == registered_.end() || cls->name_space == "box" || it->second->name_space != "box") {
        registered_[cls->name] = cls;
    }
    return MAX_ERR_NONE;
}

const AttrProperty* AttrRec::property(std::string_view n) const {
    return named(properties, n);
}

// ---- public views of a registration ----

const AttrProperty* AttrInfo::property(std::string_view n) const {
    return named(properties, n);
}

const AttrInfo* ClassInfo::attribute(std::string_view n) const {
    return named(attributes, n);
}

const MethodInfo* ClassInfo::method(std::string_view n) const {
    return named(methods, n);
}

// Looks among registered classes first, then among all the host did not make itself, so a class
// can be examined before registration. If several unregistered ones share the name, the newest is
// taken.
const ClassInfo* Host::class_info(std::string_view class_name) const {
    ClassRec* cls = impl_->classes.find_class(class_name);
    if (!cls) {
        for (auto& c : impl_->classes.all()) {
            if (!c->host_class && c->name == class_name) {
                cls = c.get();
            }
        }
    }
    if (!cls) {
        return nullptr;
    }
    // The view is stored in the class record, so the pointer lasts as long as the class does, and
    // the next call for that class rewrites what it points to.
    ClassInfo& info = cls->info;
    info.name = cls->name;
    info.name_space = cls->name_space;
    info.flags = cls->pub.c_flags;
    info.box_flags = cls->box_flags;
    info.instance_size = cls->size;
    // Emptied first, or a second call would list everything twice.
    info.methods.clear();
    for (const MethodRec& m : cls->methods.list()) {
        info.methods.push_back({m.name->s_name, m.form});
    }
    info.attributes.clear();
    for (const AttrRec* a : cls->attrs) {
        AttrInfo ai;
        ai.name = a->name->s_name;
        ai.type = a->type ? a->type->s_name : "";
        ai.offset = a->offset;
        ai.size = a->size();
        ai.count = a->count;
        ai.flags = a->flags;
        ai.box_standard = a->box_standard;
        ai.custom_getter = a->getter != nullptr;
        ai.custom_setter = a->setter != nullptr;
        ai.properties = a->properties;
        info.attributes.push_back(std::move(ai));
    }
    return &info;
}

}  // namespace headless

using namespace headless;

extern "C" {

t_class* class_new(const char* name, method mnew, method mfree, t_host_long size, method mmenu, short type, ...) {
    (void)mmenu;
    Host::Impl* h = current_impl();
    if (!h || !name) {
        return nullptr;
    }
    ClassRec* cls = h->classes.new_class(name, mnew, mfree, size);
    // The constructor's argument forms, ended by 0.
    if (type != 0) {
        // The first form is a named parameter, so it is stored by hand and read_forms collects
        // only those after it.
        cls->new_form.push_back(type);
        va_list ap;
        // The host's own signature ends its named arguments on a short; on
        // every ABI it runs on the short travels in a full register or slot.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
        va_start(ap, type);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
        bool ended = read_forms(cls->new_form, ap);
        va_end(ap);
        if (!ended) {
            h->console.violate("unterminated-forms", std::string("class_new \"") + name + "\": no 0 after " +
                                                 std::to_string(max_forms) + " argument forms");
            return nullptr;
        }
    }
    return &cls->pub;
}

t_max_err class_addmethod(t_class* c, method m, const char* name, ...) {
    ClassRec* cls = class_of(c);
    if (!cls || !name) {
        return MAX_ERR_INVALID_PTR;
    }
    va_list ap;
    va_start(ap, name);
    std::optional<MethodRec> rec = read_method(m, name, ap, "class_addmethod " + cls->name);
    va_end(ap);
    if (!rec) {
        return MAX_ERR_GENERIC;
    }
    // Reached only with a complete form list, so a rejected method leaves the class as it was.
    cls->methods.add(std::move(*rec));
    return MAX_ERR_NONE;
}

t_max_err class_register(t_symbol* name_space, t_class* c) {
    Host::Impl* h = current_impl();
    ClassRec* cls = class_of(c);
    if (!h || !cls) {
        return MAX_ERR_INVALID_PTR;
    }
    return h->classes.register_class(name_space, cls);
}

// An object's own methods, found before its class's.
t_max_err object_addmethod(t_object* x, method m, const char* name, ...) {
    Host::Impl* h = current_impl();
    if (!h) {
        return MAX_ERR_INVALID_PTR;
    }
    // The method table is read by the UI's dispatch: changing it is a UI call.
    h->console.ui_call("object_addmethod");
    // The lookup and the null name test come before va_start, so no argument is read for a call
    // that is going to fail.
    ObjectRec* rec = h->objects.object(x, "object_addmethod");
    if (!rec || !name) {
        return MAX_ERR_INVALID_PTR;
    }
    va_list ap;
    va_start(ap, name);
    std::optional<MethodRec> mr = read_method(m, name, ap, "object_addmethod");
    va_end(ap);
    if (!mr) {
        return MAX_ERR_GENERIC;
    }
    // The table is made with the first method an object gets of its own, so other objects carry
    // only a null pointer.
    if (!rec->own_methods) {
        rec->own_methods = std::make_unique<MethodTable>();
    }
    rec->own_methods->add(std::move(*mr));
    return MAX_ERR_NONE;
}

t_max_err object_deletemethod(t_object* x, t_symbol* s) {
    Host::Impl* h = current_impl();
    if (!h) {
        return MAX_ERR_INVALID_PTR;
    }
    h->console.ui_call("object_deletemethod");
    ObjectRec* rec = h->objects.object(x, "object_deletemethod");
    if (!rec) {
        return MAX_ERR_INVALID_PTR;
    }
    // Removes only what object_addmethod put there. A name found just in the class gives an error
    // and the class keeps its method.
    return rec->own_methods && rec->own_methods->remove(s) ? MAX_ERR_NONE : MAX_ERR_GENERIC;
}

}  // extern "C"
