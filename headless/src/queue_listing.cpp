// What waits in the host's queues and on its clock, for a person to read.
#include "classes.h"
#include "host_impl.h"
#include "objects.h"
#include "queues.h"
#include "scheduler.h"

namespace headless {
namespace {

// An object with no record leaves `box` and `object` as `Queued` starts them, and a null symbol
// gives an empty `call`.
Host::Queued describe(Host::Impl* h, const char* queue, const void* ob, const t_symbol* call) {
    Host::Queued q;
    q.queue = queue;
    if (ObjectRec* rec = h->objects.peek(ob)) {
        q.box = rec->box;
        q.object = rec->cls ? rec->cls->name : "";
    }
    q.call = call ? call->s_name : "";
    return q;
}

}  // namespace

std::vector<Host::Queued> Queues::queued() const {
    Host::Impl* h = &host_;
    using Queued = Host::Queued;
    std::vector<Queued> out;
    {
        // One lock spans both loops, so main and low are listed as of the same moment. It is let
        // go before `pending()` below takes the scheduler's own lock.
        std::lock_guard lock(mutex_);
        for (const Deferred& d : main_queue_) {
            out.push_back(describe(h, "main", d.ob, d.sym));
        }
        for (const Deferred& d : low_queue_) {
            out.push_back(describe(h, "low", d.ob, d.sym));
        }
    }
    // Listing never makes a scheduler: without one there can be no clocks to list.
    if (scheduler_) {
        for (const auto& [owner, due] : scheduler_->pending()) {
            // A clock carries no message, hence the null symbol; `due` is filled in for clocks
            // alone.
            Queued q = describe(h, "clock", owner, nullptr);
            q.due = due;
            out.push_back(std::move(q));
        }
    }
    return out;
}

// `returning_` belongs to the main thread, so it is read here without the lock.
std::vector<Host::Queued> Queues::runaway_calls() const {
    std::vector<Host::Queued> out;
    for (const Returning& r : returning_) {
        out.push_back(describe(&host_, r.queue, r.ob, r.call));
    }
    return out;
}

std::vector<Host::Queued> Host::queued() const {
    return impl_->queues.queued();
}

}  // namespace headless
