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
};

class Queues {
public:
    explicit Queues(Host::Impl& host) : host_(host) {}

    void defer_main(Deferred d) { enqueue(main_queue_, std::move(d)); }
    void defer_low(Deferred d) { enqueue(low_queue_, std::move(d)); }
    // Runs the oldest call of the queue; false when it was empty.
    bool run_main() { return run_one(main_queue_); }
    bool run_low() { return run_one(low_queue_); }
    size_t pending() const;
    std::vector<Host::Queued> queued() const;

    // The scheduler thread and the host's clock, made when first needed.
    Scheduler& scheduler();
    Scheduler* scheduler_if_made() const { return scheduler_.get(); }

private:
    void enqueue(std::deque<Deferred>& q, Deferred d);
    void run(Deferred& d);
    bool run_one(std::deque<Deferred>& q);

    Host::Impl& host_;
    mutable std::mutex mutex_;
    std::deque<Deferred> main_queue_;
    std::deque<Deferred> low_queue_;
    std::shared_ptr<Scheduler> scheduler_;
};

}  // namespace headless
