// Classes: creation, methods, registration in a name space, and the
// registration as tests read it back.
#include <algorithm>

#include "host_impl.h"

namespace headless {
namespace {

template <typename T>
const T* named(const std::vector<T>& list, std::string_view n) {
    for (const T& entry : list) {
        if (entry.name == n) {
            return &entry;
        }
    }
    return nullptr;
}

// Argument forms as class_new and class_addmethod take them: ended by 0.
void read_forms(std::vector<short>& form, va_list ap) {
    for (int i = 0; i < 16; ++i) {
        int f = va_arg(ap, int);
        if (f == 0) {
            break;
        }
        form.push_back((short)f);
    }
}

}  // namespace

ClassRec* class_of(const t_class* c) {
    return c ? (ClassRec*)c->c_host : nullptr;
}

AttrRec* ClassRec::attr(const t_symbol* key) const {
    auto it = attr_index.find(key);
    return it == attr_index.end() ? nullptr : it->second;
}

ClassRec* Host::Impl::new_class(const std::string& name, method mnew, method mfree, long size) {
    auto cls = std::make_unique<ClassRec>();
    cls->name = name;
    cls->sym = gensym(name.c_str());
    cls->pub.c_sym = cls->sym;
    cls->pub.c_flags = 0;
    cls->pub.c_host = cls.get();
    cls->mnew = mnew;
    cls->mfree = mfree;
    cls->size = size;
    classes.push_back(std::move(cls));
    return classes.back().get();
}

ClassRec* Host::Impl::make_host_class(const char* name, long size) {
    ClassRec* cls = new_class(name, nullptr, nullptr, size);
    cls->host_class = true;
    cls->name_space = "nobox";
    return cls;
}

void Host::Impl::add_host_method(ClassRec* cls, const char* name, method fn) {
    cls->methods.add({gensym(name), fn, {A_CANT}});
}

ClassRec* Host::Impl::find_class(std::string_view name) const {
    auto it = registered.find(std::string(name));
    return it == registered.end() ? nullptr : it->second;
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

const ClassInfo* Host::class_info(std::string_view class_name) const {
    ClassRec* cls = impl_->find_class(class_name);
    if (!cls) {
        for (auto& c : impl_->classes) {
            if (!c->host_class && c->name == class_name) {
                cls = c.get();
            }
        }
    }
    if (!cls) {
        return nullptr;
    }
    ClassInfo& info = cls->info;
    info.name = cls->name;
    info.name_space = cls->name_space;
    info.flags = cls->pub.c_flags;
    info.instance_size = cls->size;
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

t_class* class_new(const char* name, method mnew, method mfree, long size, method mmenu, short type, ...) {
    (void)mmenu;
    Host::Impl* h = current_impl();
    if (!h || !name) {
        return nullptr;
    }
    ClassRec* cls = h->new_class(name, mnew, mfree, size);
    // The constructor's argument forms, ended by 0.
    if (type != 0) {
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
        read_forms(cls->new_form, ap);
        va_end(ap);
    }
    return &cls->pub;
}

t_max_err class_addmethod(t_class* c, method m, const char* name, ...) {
    ClassRec* cls = class_of(c);
    if (!cls || !name) {
        return MAX_ERR_INVALID_PTR;
    }
    MethodRec rec;
    rec.name = gensym(name);
    rec.fn = m;
    va_list ap;
    va_start(ap, name);
    read_forms(rec.form, ap);
    va_end(ap);
    cls->methods.add(std::move(rec));
    return MAX_ERR_NONE;
}

t_max_err class_register(t_symbol* name_space, t_class* c) {
    Host::Impl* h = current_impl();
    ClassRec* cls = class_of(c);
    if (!h || !cls) {
        return MAX_ERR_INVALID_PTR;
    }
    cls->name_space = name_space && name_space->s_name ? name_space->s_name : "";
    // A box class wins its name over a class of another space.
    auto it = h->registered.find(cls->name);
    if (it == h->registered.end() || cls->name_space == "box" || it->second->name_space != "box") {
        h->registered[cls->name] = cls;
    }
    return MAX_ERR_NONE;
}

}  // extern "C"
