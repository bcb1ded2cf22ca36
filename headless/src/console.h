// The console and the logs: posts with their senders, the records of
// outlets, stock objects, state changes and what nobody took, and the
// violations the host tells of a broken contract.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "common.h"
#include "logs.h"

namespace headless {

class Console {
public:
    explicit Console(Host::Impl& host) : host_(host) {}

    void set_echo(bool echo) { echo_ = echo; }
    Logs& logs() { return logs_; }

    void post(Level level, t_object* sender, const char* fmt, va_list ap);
    void post_text(Level level, t_object* sender, std::string text);

    void log_outlet(const OutletValue& v) { logs_.add(v); }
    void log_received(Received r) { logs_.add(r); }
    void log_state(StateChange c) { logs_.add(c); }
    void log_unheard(Unheard u) { logs_.tell(u); }

    void violate(std::string kind, std::string detail);
    // A UI call: records a violation when made off the main thread.
    void ui_call(const char* what);
    const std::vector<Violation>& violations() const { return violations_; }

    // Global names and the objects bound to them, in order of binding.
    void bind_name(const t_symbol* name, t_object* x);
    void unbind_name(const t_symbol* name, t_object* x);
    size_t send_to_name(t_object* sender, const t_symbol* name, t_symbol* s, t_host_long ac, t_atom* av);
    // An object freed while still bound is let go of, and told as a violation.
    void object_freed(t_object* x) {
        if (bound_.load(std::memory_order_relaxed) != 0) {
            forget_names(x);
        }
    }

private:
    void forget_names(t_object* x);

    Host::Impl& host_;
    Logs logs_;
    bool echo_ = false;
    mutable std::mutex violation_mutex_;
    std::vector<Violation> violations_;
    std::mutex names_mutex_;
    std::unordered_map<const t_symbol*, std::vector<t_object*>> names_;
    std::atomic<size_t> bound_{0};
};

}  // namespace headless
