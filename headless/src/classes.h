// Classes and dispatch: the classes modules made and the host's own, their
// registration by name, attributes, the messages delivered to objects with
// the host's fallbacks, inlets' proxies and outlets, and the modules loaded
// to find a class.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common.h"
#include "headless/keyboard_api.h"

namespace headless {

struct AttrRec {
    t_symbol* name = nullptr;
    t_symbol* type = nullptr;
    t_host_long flags = 0;
    t_host_long offset = 0;
    t_host_long count = 1;       // fixed arrays: elements at the offset
    t_host_long elem_size = 0;   // bytes of one element
    method getter = nullptr;
    method setter = nullptr;
    std::vector<AttrProperty> properties;
    t_object* object = nullptr;  // the attribute object modules see
    ClassRec* owner = nullptr;
    // Host work after a set, for the box attributes the host itself keeps.
    void (*after_set)(ObjectRec* rec, AttrRec* attr) = nullptr;
    bool box_standard = false;  // one of the attributes jbox_initclass adds

    t_host_long size() const { return count * elem_size; }
    const AttrProperty* property(std::string_view key) const;
};

struct AttrObject {
    t_object ob;
    AttrRec* rec;
};

// Argument forms as class_new, class_addmethod and object_addmethod take
// them, ended by 0; false when no 0 came within max_forms.
constexpr int max_forms = 16;
bool read_forms(std::vector<short>& form, va_list ap);
// A method as class_addmethod and object_addmethod are given it; without
// the ending 0 it is refused and the violation names `call`.
std::optional<MethodRec> read_method(method m, const char* name, va_list ap, const std::string& call);

struct Connection {
    BoxEnd* to = nullptr;  // the box's, which the patchers module keeps
    int inlet = 0;
};

struct OutletRec {
    enum class Kind { Int, Float, Any };
    t_object* owner = nullptr;
    Kind kind = Kind::Any;
    bool dead = false;
    SmallList<Connection> connections;  // most outlets hold one line or none
};

class Classes {
public:
    explicit Classes(Host::Impl& host) : host_(host) {}
    // The host's own attribute class, and the varname of boxes without a header.
    void start();
    void clear();

    ClassRec* new_class(const std::string& name, method mnew, method mfree, t_host_long size);
    ClassRec* find_class(std::string_view name) const;
    ClassRec* make_host_class(const char* name, t_host_long size);
    void add_host_method(ClassRec* cls, const char* name, method fn);
    t_max_err register_class(t_symbol* name_space, ClassRec* cls);  // class_register's work
    const std::vector<std::unique_ptr<ClassRec>>& all() const { return classes_; }

    // attributes
    AttrRec* new_attr(const char* name, t_symbol* type, t_host_long flags, method get, method set, t_host_long offset);
    ClassRec* attr_class() const { return attr_class_; }
    AttrRec* loose_varname() const { return loose_varname_; }  // varname of boxes whose class has no box header
    t_max_err set_attr(ObjectRec* rec, AttrRec* attr, t_host_long ac, t_atom* av, bool notify);
    Atoms get_attr(ObjectRec* rec, AttrRec* attr);
    void write_default_text(ObjectRec* rec, AttrRec* attr, const std::string& text);
    // The default setter's work: exactly the field's width at its offset.
    void write_field(ObjectRec* rec, AttrRec* attr, t_host_long ac, const t_atom* av);

    // Messages from the patch, with the host's fallbacks; false when nobody
    // took it (the error is posted then).
    bool deliver(t_object* x, t_symbol* s, t_host_long ac, t_atom* av, t_atom* rv);
    // The same through one of its inlets: beyond the first, through the
    // proxy the object made for it (inlets.cpp).
    bool deliver_to_inlet(t_object* x, int inlet, t_symbol* s, t_host_long ac, t_atom* av);
    // The object a line's message is going into on this thread, innermost
    // first; null outside one. The queues name a call by it when the call's
    // own object is not one of the host's.
    static const void* receiving();

    // inlets
    void add_proxy(const void* owner, t_object* proxy) { proxies_[owner].push_back(proxy); }
    void drop_proxy(const void* owner, t_object* proxy);
    const std::vector<t_object*>* proxies_of(const void* owner) const {
        auto it = proxies_.find(owner);
        return it == proxies_.end() ? nullptr : &it->second;
    }

    // outlets
    OutletRec* keep_outlet(std::unique_ptr<OutletRec> o) {
        outlets_.push_back(std::move(o));
        return outlets_.back().get();
    }
    // What an outlet with several lines sends goes down them in the order
    // of the places of the boxes they lead to, which the patchers module
    // keeps.
    Hook<void(const OutletRec*, t_symbol*, t_host_long, t_atom*)> fire_lines;
    // bringtofront, for an object in a box.
    Hook<void(Box*)> bring_to_front;
    // Each thread nests its own sends: the depth is the calling thread's.
    int outlet_depth() const { return outlet_depth_; }
    // A freed object's outlets stay, dead and without lines.
    void drop_outlets(ObjectRec* rec);
    void enter_outlet() { ++outlet_depth_; }
    void leave_outlet() { --outlet_depth_; }

    // modules
    bool load_class(std::string_view name);
    void unload_modules();

    // Global names and the objects bound to them, in order of binding.
    void bind_name(const t_symbol* name, t_object* x);
    void unbind_name(const t_symbol* name, t_object* x);
    size_t send_to_name(t_object* sender, const t_symbol* name, t_symbol* s, t_host_long ac, t_atom* av);
    // The keyboard's listeners, in the order they began; each key a person
    // presses or lets go goes to every one. Returns how many there were.
    void listen_keys(t_object* x, t_keyboard_fn fn);
    void unlisten_keys(t_object* x);
    size_t hand_key(bool up, int32_t keycode, int32_t modifiers, int32_t textchar);
    // An object freed while still bound or listening is let go of, and told
    // as a violation.
    void object_freed(t_object* x) {
        if (bound_.load(std::memory_order_relaxed) != 0) {
            forget_names(x);
        }
    }

private:
    void forget_names(t_object* x);
    bool forget_listener(t_object* x);

    struct Module {
        std::string name;
        std::filesystem::path path;
        void* handle = nullptr;
    };

    Host::Impl& host_;
    std::vector<std::unique_ptr<ClassRec>> classes_;
    std::unordered_map<std::string, ClassRec*> registered_;  // by name, box space first
    ClassRec* attr_class_ = nullptr;
    std::vector<std::unique_ptr<AttrRec>> attributes_;
    AttrRec* loose_varname_ = nullptr;
    std::vector<std::unique_ptr<OutletRec>> outlets_;
    static inline thread_local int outlet_depth_ = 0;
    std::unordered_map<const void*, std::vector<t_object*>> proxies_;  // by owner, in order made
    std::vector<Module> modules_;
    std::unordered_set<std::string> tried_modules_;
    std::mutex names_mutex_;
    std::unordered_map<const t_symbol*, std::vector<t_object*>> names_;
    std::vector<std::pair<t_object*, t_keyboard_fn>> key_listeners_;
    std::atomic<size_t> bound_{0};  // names bound and keyboard listeners
};

}  // namespace headless
