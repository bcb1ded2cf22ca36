// Queues and threads: the main and low-priority queues of deferred calls,
// and the scheduler thread with the host's clock.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "common.h"

namespace headless {

class Scheduler;

struct Deferred {
    void* ob = nullptr;
    method fn = nullptr;
    t_symbol* sym = nullptr;
    std::vector<t_atom> atoms;
    bool known = false;
    uint64_t generation = 0;
    // How many calls of the drain under way queued this one, one by the
    // next: 0 when queued from outside a deferred call (another thread, a
    // step, a clock).
    uint64_t descent = 0;
    const void* by = nullptr;  // the object a message was going into when it was queued
};

class Queues {
public:
    explicit Queues(Host::Impl& host) : host_(host) {}

    void defer_main(Deferred d) { enqueue(main_queue_, std::move(d)); }
    void defer_low(Deferred d) { enqueue(low_queue_, std::move(d)); }
    // Runs the oldest call of the queue; false when it was empty, or when
    // the drain keeps refilling itself (see `runaway`).
    bool run_main() { return run_one(main_queue_); }
    bool run_low() { return run_one(low_queue_); }

    // A drain refills itself when each call queues the next: past this many
    // generations, counted and not timed, it stops with the call left queued.
    // Work the clock or another thread queues starts again at 0.
    uint64_t max_descent = Host::max_drain_generations;
    // On the main thread: whether the last drain stopped so, and the calls of
    // its last generations, one for each object, in the order they ran.
    bool runaway() const { return runaway_; }
    std::vector<Host::Queued> runaway_calls() const;
    void end_drain() { runaway_ = false; returning_.clear(); }
    // Counts every queued call from 0 again: once the patchers are gone, what
    // kept a drain refilling itself has gone with them.
    void restart_descent();

    // The descent of a call queued now on this thread.
    static uint64_t descent_now();
    size_t pending() const;
    std::vector<Host::Queued> queued() const;

    // The scheduler thread and the host's clock, made when first needed.
    Scheduler& scheduler();
    Scheduler* scheduler_if_made() const { return scheduler_.get(); }

private:
    void enqueue(std::deque<Deferred>& q, Deferred d);
    void run(Deferred& d);
    bool run_one(std::deque<Deferred>& q);
    void note_returning(const std::deque<Deferred>& q, const Deferred& d);

    Host::Impl& host_;
    mutable std::mutex mutex_;
    std::deque<Deferred> main_queue_;
    std::deque<Deferred> low_queue_;
    // Main thread only.
    bool runaway_ = false;
    struct Returning {
        const char* queue;
        const void* ob;
        const t_symbol* call;
    };
    std::vector<Returning> returning_;
    std::shared_ptr<Scheduler> scheduler_;
};

}  // namespace headless
