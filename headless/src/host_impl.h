// The host's private machine: a composition of modules, each owning its
// part of the state behind its own header. A module reaches another through
// the reference held here, and only when it includes that module's header.
// Nothing outside headless/src sees this.
#pragma once

#include <atomic>
#include <memory>
#include <shared_mutex>
#include <thread>

#include "common.h"

namespace headless {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// One thread (a page without the browser's shared memory): the scheduler's
// work runs on it in turn, and "off the main thread" means "inside the
// scheduler's work or work handed to another thread" there.
#define HEADLESS_ONE_THREAD 1
inline int one_thread_off_main = 0;
struct OffMainThread {
    OffMainThread() { ++one_thread_off_main; }
    ~OffMainThread() { --one_thread_off_main; }
    OffMainThread(const OffMainThread&) = delete;
    OffMainThread& operator=(const OffMainThread&) = delete;
};
#endif

class Classes;
class Console;
class Cursors;
class Files;
class Objects;
class Patchers;
class Queues;
class Symbols;
class Views;

// The patch (its boxes, their lines, names and inlets) changes on the main
// thread alone, while another thread may be reading it as it fires a clock
// or sends: a change waits until no such reading is under way, and a
// reading waits for the change. Only the outermost reading of a thread
// other than the main one holds the lock; the main thread's own readings
// need none, and its changes nest.
class PatchLock {
public:
    class Reading {
    public:
        Reading(PatchLock& lock, bool on_main);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        std::shared_mutex* held_ = nullptr;
        bool counted_ = false;
    };
    class Editing {
    public:
        Editing(PatchLock& lock, bool on_main);
        ~Editing();
        Editing(const Editing&) = delete;
        Editing& operator=(const Editing&) = delete;

    private:
        std::shared_mutex* held_ = nullptr;
        bool counted_ = false;
    };

private:
    std::shared_mutex mutex_;
    static inline thread_local int readings_ = 0;
    static inline thread_local int edits_ = 0;
};

inline PatchLock::Reading::Reading(PatchLock& lock, bool on_main) {
    if (on_main) {
        return;
    }
    counted_ = true;
    if (readings_++ == 0) {
        lock.mutex_.lock_shared();
        held_ = &lock.mutex_;
    }
}

inline PatchLock::Reading::~Reading() {
    if (counted_) {
        --readings_;
    }
    if (held_) {
        held_->unlock_shared();
    }
}

// Off the main thread a change is a violation the host records; it takes
// no lock, which the thread may hold for its reading.
inline PatchLock::Editing::Editing(PatchLock& lock, bool on_main) {
    if (!on_main) {
        return;
    }
    counted_ = true;
    if (edits_++ == 0) {
        lock.mutex_.lock();
        held_ = &lock.mutex_;
    }
}

inline PatchLock::Editing::~Editing() {
    if (counted_) {
        --edits_;
    }
    if (held_) {
        held_->unlock();
    }
}

struct Host::Impl {
    explicit Impl(Host* host);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    Host* const self;
    const std::thread::id main_thread;
    bool closed = false;

#if defined(HEADLESS_ONE_THREAD)
    bool on_main_thread() const { return one_thread_off_main == 0; }
#else
    bool on_main_thread() const { return std::this_thread::get_id() == main_thread; }
#endif
    void close();

    PatchLock patch_lock;
    PatchLock::Reading reading_patch() { return PatchLock::Reading(patch_lock, on_main_thread()); }
    PatchLock::Editing editing_patch() { return PatchLock::Editing(patch_lock, on_main_thread()); }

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
