// Deferral. defer runs at once on the main thread and queues from any other;
// defer_low always queues. idle drains the main queue before each
// low-priority call, until both are empty. Queued calls are never cancelled:
// one whose object was freed since it was queued is recorded and still runs.
#include <thread>

#include "console.h"
#include "cursors.h"
#include "host_impl.h"
#include "objects.h"
#include "queues.h"

namespace headless {
namespace {

Deferred make_deferred(Host::Impl* h, void* ob, method fn, t_symbol* sym, short argc, t_atom* argv) {
    Deferred d;
    d.ob = ob;
    d.fn = fn;
    d.sym = sym;
    if (argc > 0 && argv) {
        d.atoms.assign(argv, argv + argc);
    }
    if (ObjectRec* rec = h->objects.peek(ob)) {
        d.known = true;
        d.generation = rec->generation;
    }
    return d;
}

// The host, after recording a deferral through a freed object: the call
// still goes ahead.
Host::Impl* deferring(void* ob, const char* call) {
    Host::Impl* h = current_impl();
    if (h && ob && h->objects.was_freed(ob)) {
        h->objects.object(ob, call);
    }
    return h;
}

}  // namespace

void Queues::enqueue(std::deque<Deferred>& q, Deferred d) {
    std::lock_guard lock(mutex_);
    q.push_back(std::move(d));
}

void Queues::run(Deferred& d) {
    if (d.known) {
        ObjectRec* rec = host_.objects.peek(d.ob);
        if (!rec || rec->generation != d.generation) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "deferred call on %p", d.ob);
            host_.console.violate("freed-object-use", std::string(buf) + ", freed since it was queued" +
                                                      (rec ? " (the address now holds another object)" : ""));
        }
    }
    if (!d.fn) {
        return;
    }
    t_atom* argv = d.atoms.empty() ? nullptr : d.atoms.data();
    method_as<t_deferred_method>(d.fn)((t_object*)d.ob, d.sym, (short)d.atoms.size(), argv);
}

bool Queues::run_one(std::deque<Deferred>& q) {
    Deferred d;
    {
        std::lock_guard lock(mutex_);
        if (q.empty()) {
            return false;
        }
        d = std::move(q.front());
        q.pop_front();
    }
    run(d);
    return true;
}

void Host::idle() {
    if (!impl_->on_main_thread()) {
        impl_->console.violate("idle-off-main-thread", "Host::idle called off the main thread; nothing ran");
        return;
    }
    for (;;) {
        if (impl_->queues.run_main()) {
            continue;
        }
        if (impl_->queues.run_low()) {
            continue;
        }
        break;
    }
    impl_->cursors.poll_display_counter();
}

bool Host::run_low_once() {
    return impl_->queues.run_low();
}

size_t Queues::pending() const {
    std::lock_guard lock(mutex_);
    return main_queue_.size() + low_queue_.size();
}

size_t Host::pending() const {
    return impl_->queues.pending();
}

void Host::on_other_thread(const std::function<void()>& work) {
    std::thread t(work);
    t.join();
}

}  // namespace headless

using namespace headless;

extern "C" {

void* defer(void* ob, method fn, t_symbol* sym, short argc, t_atom* argv) {
    Host::Impl* h = deferring(ob, "defer");
    if (!h) {
        return nullptr;
    }
    if (h->on_main_thread()) {
        if (fn) {
            method_as<t_deferred_method>(fn)((t_object*)ob, sym, argc, argv);
        }
        return nullptr;
    }
    h->queues.defer_main(make_deferred(h, ob, fn, sym, argc, argv));
    return nullptr;
}

void* defer_low(void* ob, method fn, t_symbol* sym, short argc, t_atom* argv) {
    if (Host::Impl* h = deferring(ob, "defer_low")) {
        h->queues.defer_low(make_deferred(h, ob, fn, sym, argc, argv));
    }
    return nullptr;
}

}  // extern "C"
