// Deferral. defer runs at once on the main thread and queues from any other;
// defer_low always queues. idle drains the main queue before each
// low-priority call, until both are empty. Queued calls are never cancelled:
// one whose object was freed since it was queued is recorded and still runs.
#include <thread>

#include "host_impl.h"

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
    if (ObjectRec* rec = h->peek(ob)) {
        d.known = true;
        d.generation = rec->generation;
    }
    return d;
}

// The host, after recording a deferral through a freed object: the call
// still goes ahead.
Host::Impl* deferring(void* ob, const char* call) {
    Host::Impl* h = current_impl();
    if (h && ob && h->was_freed(ob)) {
        h->object(ob, call);
    }
    return h;
}

void enqueue(Host::Impl* h, std::deque<Deferred>& q, void* ob, method fn, t_symbol* sym, short argc, t_atom* argv) {
    Deferred d = make_deferred(h, ob, fn, sym, argc, argv);
    std::lock_guard lock(h->queue_mutex);
    q.push_back(std::move(d));
}

}  // namespace

void Host::Impl::run(Deferred& d) {
    if (d.known) {
        ObjectRec* rec = peek(d.ob);
        if (!rec || rec->generation != d.generation) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "deferred call on %p", d.ob);
            violate("freed-object-use", std::string(buf) + ", freed since it was queued" +
                                            (rec ? " (the address now holds another object)" : ""));
        }
    }
    if (!d.fn) {
        return;
    }
    t_atom* argv = d.atoms.empty() ? nullptr : d.atoms.data();
    method_as<t_deferred_method>(d.fn)((t_object*)d.ob, d.sym, (short)d.atoms.size(), argv);
}

bool Host::Impl::run_one(std::deque<Deferred>& q) {
    Deferred d;
    {
        std::lock_guard lock(queue_mutex);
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
        impl_->violate("idle-off-main-thread", "Host::idle called off the main thread; nothing ran");
        return;
    }
    for (;;) {
        if (impl_->run_one(impl_->main_queue)) {
            continue;
        }
        if (impl_->run_one(impl_->low_queue)) {
            continue;
        }
        break;
    }
    impl_->poll_display_counter();
}

bool Host::run_low_once() {
    return impl_->run_one(impl_->low_queue);
}

size_t Host::pending() const {
    std::lock_guard lock(impl_->queue_mutex);
    return impl_->main_queue.size() + impl_->low_queue.size();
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
    enqueue(h, h->main_queue, ob, fn, sym, argc, argv);
    return nullptr;
}

void* defer_low(void* ob, method fn, t_symbol* sym, short argc, t_atom* argv) {
    if (Host::Impl* h = deferring(ob, "defer_low")) {
        enqueue(h, h->low_queue, ob, fn, sym, argc, argv);
    }
    return nullptr;
}

}  // extern "C"
