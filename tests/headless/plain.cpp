/*
 * Registers two classes that share the t_plain record and writes their destructor and notify calls
 * to one shared log. register_plain_classes has to run before new_plain or alloc_plain, because
 * both allocate from the class pointers it sets.
 */
#include "headless/plain.h"

namespace {

t_class* plain_class = nullptr;
t_class* watcher_class = nullptr;

void plain_free(t_plain* x) {
    plain_log().push_back("destructor " + std::to_string(x->a));
}

void watcher_notify(t_plain* x, t_symbol*, t_symbol* msg, void* sender, void*) {
    // The cast of the sender holds only for a t_plain record, so a watcher may be attached to
    // nothing else.
    plain_log().push_back("watcher " + std::to_string(x->a) + " " + msg->s_name + " " +
                          std::to_string(((t_plain*)sender)->a));
    if (x->detach_from) {
        object_detach_byptr(x, x->detach_from);
    }
}

}  // namespace

std::vector<std::string>& plain_log() {
    static std::vector<std::string> log;
    return log;
}

void register_plain_classes() {
    plain_log().clear();
    plain_class = class_new("plain", nullptr, as_method(plain_free), (long)sizeof(t_plain), nullptr, 0, 0);
    class_register(gensym("nobox"), plain_class);
    watcher_class = class_new("watcher", nullptr, nullptr, (long)sizeof(t_plain), nullptr, 0, 0);
    class_addmethod(watcher_class, as_method(watcher_notify), "notify", A_CANT, 0);
    class_register(gensym("nobox"), watcher_class);
}

t_plain* new_plain(const char* cls, t_atom_long a) {
    auto* x = (t_plain*)object_alloc(std::string(cls) == "watcher" ? watcher_class : plain_class);
    x->a = a;
    // watcher_notify tests this field, so it must be null before the first notification.
    x->detach_from = nullptr;
    return x;
}

t_plain* alloc_plain() {
    return (t_plain*)object_alloc(plain_class);
}
