// The host's private machine: a composition of modules, each owning its
// part of the state behind its own header. A module reaches another through
// the reference held here, and only when it includes that module's header.
// Nothing outside headless/src sees this.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "common.h"

namespace headless {

class Classes;
class Console;
class Cursors;
class Files;
class Objects;
class Patchers;
class Queues;
class Symbols;
class Views;

struct Host::Impl {
    explicit Impl(Host* host);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    Host* const self;
    const std::thread::id main_thread;
    bool closed = false;

    bool on_main_thread() const { return std::this_thread::get_id() == main_thread; }
    void close();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;  // first: the references below lead into it

public:
    Files& files;
    Symbols& symbols;
    Console& console;
    Objects& objects;
    Classes& classes;
    Queues& queues;
    Cursors& cursors;
    Patchers& patchers;
    Views& views;
};

// The current host, read on every call of the API: kept inline.
extern std::atomic<Host::Impl*> current_host_impl;
// A host made becomes current; when it goes, the newest left before it.
void make_current(Host::Impl* h);
void drop_current(Host::Impl* h);
inline Host::Impl* current_impl() {
    return current_host_impl.load(std::memory_order_acquire);
}

}  // namespace headless
