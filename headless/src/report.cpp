// What stock objects report receiving.
#include "host_impl.h"

namespace headless {

void Host::Impl::log_received(Received r) {
    append_log(received, received_observers, r);
}

void Host::Impl::log_state(StateChange c) {
    append_log(state_log, state_observers, c);
}

}  // namespace headless

using namespace headless;

extern "C" {

void headless_report(t_object* x, const char* method_name, t_host_long argc, const t_atom* argv) {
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
