// Deferral. defer runs at once on the main thread and queues from any other;
// defer_low always queues. idle drains the main queue before each
// low-priority call, until both are empty. Queued calls are never cancelled:
// one whose object was freed since it was queued is recorded and still runs.
#include <algorithm>
#include <thread>

#include "classes.h"
#include "console.h"
#include "cursors.h"
#include "host_impl.h"
#include "objects.h"
#include "queues.h"

namespace headless {
namespace {

// The descent of the deferred call running on this thread, -1 outside one.
thread_local int64_t running_descent = -1;

// The last generations of a drain that refills itself, whose objects are named.
constexpr uint64_t named_generations = 64;
// Cap on the distinct calls listed; note_returning drops further ones.
constexpr size_t most_named = 16;

// The atoms are copied because the caller's array may be gone when the call runs. The object's
// generation is kept so that run can tell this object from a later one at the same address.
Deferred make_deferred(Host::Impl* h, void* ob, method fn, t_symbol* sym, short argc, t_atom* argv) {
    Deferred d;
    d.ob = ob;
    d.fn = fn;
    d.sym = sym;
    d.descent = Queues::descent_now();
    d.by = Classes::receiving();
    // A null argv, or a count of zero or less, leaves atoms empty; run then passes 0 and a null
    // pointer.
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
        // Called for what it records; the result is not needed.
        h->objects.object(ob, call);
    }
    return h;
}

}  // namespace

// One more than the descent of the call running on this thread: 0 outside a deferred call, 6
// inside one of descent 5.
uint64_t Queues::descent_now() {
    return running_descent < 0 ? 0 : static_cast<uint64_t>(running_descent) + 1;
}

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
    // Tested after the check above, so a null function on a freed object is still recorded.
    if (!d.fn) {
        return;
    }
    t_atom* argv = d.atoms.empty() ? nullptr : d.atoms.data();
    // Put back afterwards because fn may itself drain the queues, and each nested run overwrites
    // it.
    const int64_t outer = running_descent;
    running_descent = static_cast<int64_t>(d.descent);
    method_as<t_deferred_method>(d.fn)((t_object*)d.ob, d.sym, (short)d.atoms.size(), argv);
    running_descent = outer;
}

// Lets calls already waiting start their count again. Impl::close needs this before its last idle,
// or calls left by a stopped drain would be refused for their old descent.
void Queues::restart_descent() {
    std::lock_guard lock(mutex_);
    for (auto* q : {&main_queue_, &low_queue_}) {
        for (Deferred& d : *q) {
            d.descent = 0;
        }
    }
}

bool Queues::run_one(std::deque<Deferred>& q) {
    if (runaway_) {
        return false;
    }
    Deferred d;
    {
        // The lock covers the taking of the call, not its run: the function may queue more calls,
        // and enqueue takes the same mutex.
        std::lock_guard lock(mutex_);
        if (q.empty()) {
            return false;
        }
        // The call at the limit stays queued; just the fields that name it are copied. With a
        // limit of 1000, descents 0 to 999 run and 1000 stops the drain.
        if (q.front().descent >= max_descent) {
            runaway_ = true;
            d.ob = q.front().ob;
            d.by = q.front().by;
            d.sym = q.front().sym;
        } else {
            d = std::move(q.front());
            q.pop_front();
        }
    }
    if (runaway_) {
        // Tried again after a drain that stopped: the call still waiting.
        if (returning_.empty()) {
            note_returning(q, d);
        }
        return false;
    }
    // Added rather than subtracted, as max_descent - 64 would wrap for a limit below 64. With a
    // limit of 1000, calls are noted from descent 936 on.
    if (d.descent + named_generations >= max_descent) {
        note_returning(q, d);
    }
    run(d);
    return true;
}

void Queues::note_returning(const std::deque<Deferred>& q, const Deferred& d) {
    // Names the target while it has a record, else the receiver noted when the call was queued.
    const void* named = host_.objects.peek(d.ob) ? d.ob : d.by;
    const bool seen = std::any_of(returning_.begin(), returning_.end(),
                                  [&](const Returning& r) { return r.ob == named && r.call == d.sym; });
    if (!seen && returning_.size() < most_named) {
        returning_.push_back({&q == &main_queue_ ? "main" : "low", named, d.sym});
    }
}

std::vector<Host::Queued> Host::idle() {
    if (!impl_->on_main_thread()) {
        impl_->console.violate("idle-off-main-thread", "Host::idle called off the main thread; nothing ran");
        return {};
    }
    Queues& queues = impl_->queues;
    // Going back to the top after each call lets main-queue calls made by a low-priority one run
    // before the next low-priority one. A runaway also ends the loop, with calls still waiting.
    for (;;) {
        if (queues.run_main()) {
            continue;
        }
        if (queues.run_low()) {
            continue;
        }
        break;
    }
    std::vector<Queued> returning;
    if (queues.runaway()) {
        returning = queues.runaway_calls();
    }
    queues.end_drain();
    impl_->cursors.poll_display_counter();
    return returning;
}

bool Host::run_low_once() {
    return impl_->queues.run_low();
}

// At 0 even a call of descent 0 is refused.
void Host::set_drain_generations(uint64_t generations) {
    impl_->queues.max_descent = generations;
}

uint64_t Host::drain_generations() const {
    return impl_->queues.max_descent;
}

size_t Queues::pending() const {
    std::lock_guard lock(mutex_);
    return main_queue_.size() + low_queue_.size();
}

size_t Host::pending() const {
    return impl_->queues.pending();
}

void Host::on_other_thread(const std::function<void()>& work) {
#if defined(HEADLESS_ONE_THREAD)
    OffMainThread off;
    work();
#else
    std::thread t(work);
    // Waits, so whatever work deferred is already queued when this returns.
    t.join();
#endif
}

}  // namespace headless

using namespace headless;

extern "C" {

void* defer(void* ob, method fn, t_symbol* sym, short argc, t_atom* argv) {
    Host::Impl* h = deferring(ob, "defer");
    if (!h) {
        return nullptr;
    }
    // Runs with the caller's own atoms, uncopied; a null fn is skipped.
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
