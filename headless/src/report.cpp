// What stock objects report receiving.
#include "host_impl.h"

namespace headless {

void Host::Impl::log_received(Received r) {
    std::vector<std::function<void(const Received&)>> observers;
    {
        std::lock_guard lock(log_mutex);
        received.push_back(r);
        if (!received_observers.empty()) {
            observers = received_observers;  // observers may add observers
        }
    }
    for (auto& f : observers) {
        f(r);
    }
}

void Host::Impl::log_state(StateChange c) {
    std::vector<std::function<void(const StateChange&)>> observers;
    {
        std::lock_guard lock(log_mutex);
        state_log.push_back(c);
        if (!state_observers.empty()) {
            observers = state_observers;  // observers may add observers
        }
    }
    for (auto& f : observers) {
        f(c);
    }
}

}  // namespace headless

using namespace headless;

extern "C" {

void headless_report(t_object* x, const char* method_name, long argc, const t_atom* argv) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->object(x, "headless_report") : nullptr;
    if (!rec) {
        return;
    }
    Received r;
    r.box = rec->box;
    r.method = method_name ? method_name : "";
    r.args = from_host_atoms(argc, argv);
    h->log_received(std::move(r));
}

}  // extern "C"
