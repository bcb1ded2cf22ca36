// A class without a box, made with object_alloc directly, and a watcher
// that logs the notifications it gets.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

struct t_plain {
    t_object ob;
    t_atom_long a;
    t_object* detach_from;  // a watcher detaches from this inside notify
};

// Registers "plain" (a destructor that logs) and "watcher" (a notify that
// logs the sender's field a, read while the sender is whole).
void register_plain_classes();
t_plain* new_plain(const char* cls = "plain", t_atom_long a = 0);
// As the allocator gives it, nothing written.
t_plain* alloc_plain();
std::vector<std::string>& plain_log();

template <typename F>
method as_method(F f) {
    return reinterpret_cast<method>(reinterpret_cast<void (*)()>(f));
}
