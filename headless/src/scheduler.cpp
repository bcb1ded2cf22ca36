/*
 * Keeps a clock that moves only when `advance()` is called, and a thread on which clocks fire and
 * handed-over work runs. `run()` queues a job for `loop()` and gives the caller's thread to
 * `meanwhile` until the job is done; `Host::advance` sends the firing of clocks down the same
 * path. The C clock calls check their argument with `live_clock()`, then change the clock under
 * the scheduler's mutex. That mutex guards the jobs, the time and the clock list, and is released
 * before a job or a clock's function is called.
 */
#include "scheduler.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <algorithm>

#include "headless/clock_api.h"
#include "classes.h"
#include "console.h"
#include "host_impl.h"
#include "objects.h"
#include "queues.h"

namespace headless {

// `stop_` is set under the lock so that `loop()` cannot miss it between its test and its sleep.
// Jobs still queued are run before the join returns.
Scheduler::~Scheduler() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

// Called with `mutex_` held: the new thread's `loop()` waits for it until the first job is queued.
void Scheduler::start() {
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { loop(); });
    }
}

void Scheduler::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        // No job here means `stop_` woke us; with jobs left, the loop goes on even after `stop_`.
        if (jobs_.empty()) {
            return;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // The job takes `mutex_` itself, to report its end or to set clocks, and would deadlock if
        // it were still held.
        lock.unlock();
        job();
        lock.lock();
    }
}

void Scheduler::run(const std::function<void()>& work, const std::function<void()>& meanwhile) {
    // Queuing from the scheduler thread would wait for itself, so the work runs in place and
    // `meanwhile` is not called.
    if (on_scheduler_thread()) {
        work();
        return;
    }
#if defined(HEADLESS_ONE_THREAD)
    // The work first, whole, then the main thread's turn: the order the
    // runner's trace gives when the idle loop finds nothing to do meanwhile.
    {
        // Ends with this block, so `meanwhile` no longer counts as off the main thread.
        OffMainThread off;
        work();
    }
    if (meanwhile) {
        meanwhile();
    }
#else
    bool done = false;
    std::exception_ptr failure;
    {
        std::lock_guard lock(mutex_);
        start();
        jobs_.push_back([&] {
            try {
                work();
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is kept
                // and thrown again on the caller's thread. It is stored before `done` is set under
                // the lock, so whoever sees `done` sees it too.
                failure = std::current_exception();
            }
            std::lock_guard inner(mutex_);
            done = true;
            finished_.notify_all();
        });
    }
    wake_.notify_all();
    for (;;) {
        if (meanwhile) {
            meanwhile();
        }
        std::unique_lock lock(mutex_);
        // Sleeps at most 200 microseconds between turns of `meanwhile`, which so runs at least
        // once, and without the lock.
        if (finished_.wait_for(lock, std::chrono::microseconds(200), [&] { return done; })) {
            break;
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
#endif
}

// The end is fixed once, at the start. From 100 with `ms` 50 it is 150: a clock due at 120 that
// sets itself 20 ahead fires again at 140, then waits at 160, and the time ends at 150. A negative
// or non-finite `ms` counts as 0, which still fires clocks due now.
void Scheduler::advance(double ms, PatchLock& patch) {
    double until = 0;
    {
        std::lock_guard lock(mutex_);
        until = now_ + (std::isfinite(ms) && ms > 0 ? ms : 0);
    }
    for (;;) {
        // Before the clocks' lock, as a change of the patch takes them in
        // that order: a clock freed with its box is gone by the time we look.
        PatchLock::Reading reading(patch, false);
        void* owner = nullptr;
        method fn = nullptr;
        {
            std::lock_guard lock(mutex_);
            ClockObject* next = nullptr;
            // The whole list is searched anew for each firing, since the function just called may
            // have set, unset or freed clocks.
            for (ClockObject* c : clocks_) {
                if (c->set && c->due <= until &&
                    (!next || c->due < next->due || (c->due == next->due && c->order < next->order))) {
                    next = c;
                }
            }
            if (!next) {
                now_ = until;
                return;
            }
            // Cleared before the call, so a function that sets its own clock again is not undone.
            next->set = false;
            if (next->due > now_) {
                now_ = next->due;
            }
            // Copied out under the lock, as the clock itself may be gone once its function runs.
            owner = next->owner;
            fn = next->fn;
        }
        if (fn) {
            method_as<void (*)(void*)>(fn)(owner);
        }
    }
}

double Scheduler::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void Scheduler::add(ClockObject* c) {
    std::lock_guard lock(mutex_);
    clocks_.push_back(c);
}

void Scheduler::remove(ClockObject* c) {
    std::lock_guard lock(mutex_);
    clocks_.erase(std::remove(clocks_.begin(), clocks_.end(), c), clocks_.end());
}

// Setting a clock again replaces its earlier time and gives it a new `order`, so it fires after
// others already set for the same moment.
void Scheduler::set(ClockObject* c, double ms) {
    std::lock_guard lock(mutex_);
    c->due = now_ + (std::isfinite(ms) && ms > 0 ? ms : 0);
    c->set = true;
    c->order = next_order_++;
}

void Scheduler::unset(ClockObject* c) {
    std::lock_guard lock(mutex_);
    c->set = false;
}

// Owners and times are copied before the lock goes, so the result holds no pointer to a clock.
std::vector<std::pair<void*, double>> Scheduler::pending() const {
    std::vector<std::pair<void*, double>> out;
    std::vector<const ClockObject*> set;
    {
        std::lock_guard lock(mutex_);
        for (const ClockObject* c : clocks_) {
            if (c->set) {
                set.push_back(c);
            }
        }
        std::sort(set.begin(), set.end(), [](const ClockObject* a, const ClockObject* b) {
            return a->due < b->due || (a->due == b->due && a->order < b->order);
        });
        for (const ClockObject* c : set) {
            out.emplace_back(c->owner, c->due);
        }
    }
    return out;
}

// The static mutex keeps two threads from each making a scheduler. Making one starts no thread;
// `run()` does that.
Scheduler& Queues::scheduler() {
    static std::mutex making;
    std::lock_guard lock(making);
    if (!scheduler_) {
        scheduler_ = std::make_shared<Scheduler>();
    }
    return *scheduler_;
}

Scheduler& scheduler_of(Host::Impl* h) {
    return h->queues.scheduler();
}

namespace {

// Takes a freed clock off the list, so that `advance()` does not follow a dead pointer.
void clock_free_method(ClockObject* x) {
    scheduler_of(current_impl()).remove(x);
}

ClassRec* clock_class(Host::Impl* h) {
    Scheduler& s = scheduler_of(h);
    if (!s.clock_class) {
        s.clock_class = h->classes.make_host_class("clock", (t_host_long)sizeof(ClockObject));
        s.clock_class->mfree = as_method(clock_free_method);
    }
    return s.clock_class;
}

// Null when there is no host, no record or another class; the last is also recorded as a
// violation.
ClockObject* live_clock(void* c, const char* call) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h && c ? h->objects.object(c, call) : nullptr;
    if (!rec || rec->cls != scheduler_of(h).clock_class) {
        if (rec) {
            h->console.violate("wrong-object", std::string(call) + " on an object that is no clock");
        }
        return nullptr;
    }
    return (ClockObject*)c;
}

}  // namespace

void Host::run_on_scheduler(const std::function<void()>& work, const std::function<void()>& meanwhile) {
    scheduler_of(impl_.get()).run(
        [&] {
            // Held for the whole of the work, whereas `advance()` takes its reading afresh for
            // each clock.
            auto reading = impl_->reading_patch();
            work();
        },
        meanwhile);
}

void Host::advance(double ms, const std::function<void()>& meanwhile) {
    Scheduler& s = scheduler_of(impl_.get());
    s.run([&] { s.advance(ms, impl_->patch_lock); }, meanwhile);
}

// Asking the time makes no scheduler: until there is one, it is 0.
double Host::now() const {
    Scheduler* s = impl_->queues.scheduler_if_made();
    return s ? s->now() : 0.0;
}

}  // namespace headless

using namespace headless;

extern "C" {

void* clock_new(void* owner, method fn) {
    Host::Impl* h = current_impl();
    if (!h) {
        return nullptr;
    }
    auto lock = h->objects.hold();
    auto* c = (ClockObject*)h->objects.alloc_object(clock_class(h), false);
    c->owner = owner;
    c->fn = fn;
    c->due = 0;
    c->set = false;
    c->order = 0;
    // Added last, with its fields filled in: from here on `advance()` may look at it.
    scheduler_of(h).add(c);
    return c;
}

void clock_fdelay(void* clock, double ms) {
    if (ClockObject* c = live_clock(clock, "clock_fdelay")) {
        scheduler_of(current_impl()).set(c, ms);
    }
}

void clock_delay(void* clock, t_atom_long ms) {
    if (ClockObject* c = live_clock(clock, "clock_delay")) {
        scheduler_of(current_impl()).set(c, (double)ms);
    }
}

void clock_unset(void* clock) {
    if (ClockObject* c = live_clock(clock, "clock_unset")) {
        scheduler_of(current_impl()).unset(c);
    }
}

void clock_getftime(double* time) {
    Host::Impl* h = current_impl();
    if (time) {
        Scheduler* s = h ? h->queues.scheduler_if_made() : nullptr;
        *time = s ? s->now() : 0.0;
    }
}

}  // extern "C"
