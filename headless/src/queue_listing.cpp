// What waits in the host's queues and on its clock, for a person to read.
#include "host_impl.h"
#include "scheduler.h"

namespace headless {
namespace {

Host::Queued describe(Host::Impl* h, const char* queue, const void* ob, const t_symbol* call) {
    Host::Queued q;
    q.queue = queue;
    if (ObjectRec* rec = h->peek(ob)) {
        q.box = rec->box;
        q.object = rec->cls ? rec->cls->name : "";
    }
    q.call = call ? call->s_name : "";
    return q;
}

}  // namespace

std::vector<Host::Queued> Host::queued() const {
    Host::Impl* h = impl_.get();
    std::vector<Queued> out;
    {
        std::lock_guard lock(h->queue_mutex);
        for (const Deferred& d : h->main_queue) {
            out.push_back(describe(h, "main", d.ob, d.sym));
        }
        for (const Deferred& d : h->low_queue) {
            out.push_back(describe(h, "low", d.ob, d.sym));
        }
    }
    if (h->scheduler) {
        for (const auto& [owner, due] : h->scheduler->pending()) {
            Queued q = describe(h, "clock", owner, nullptr);
            q.due = due;
            out.push_back(std::move(q));
        }
    }
    return out;
}

}  // namespace headless
