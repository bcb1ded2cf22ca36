// The console and the logs: posts with their senders, the records of
// outlets, stock objects, state changes and what nobody took, and the
// violations the host tells of a broken contract.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "common.h"
#include "logs.h"

namespace headless {

// Who posted, as the module that knows the object tells it: its class's
// name and its box; empty for a post without a sender.
struct Sender {
    std::string name;
    const Box* box = nullptr;
};

class Console {
public:
    explicit Console(Host::Impl& host) : host_(host) {}

    void set_echo(bool echo) { echo_ = echo; }
    Logs& logs() { return logs_; }

    void post(Level level, const Sender& sender, const char* fmt, va_list ap);
    void post_text(Level level, const Sender& sender, std::string text);

    void log_outlet(const OutletValue& v) { logs_.add(v); }
    template <typename Owned>
    void log_received(const ReceivedCall& call, Owned owned) {
        logs_.add(call, std::move(owned));
    }
    void log_state(StateChange c) { logs_.add(c); }
    void log_unheard(Unheard u) { logs_.tell(u); }

    void violate(std::string kind, std::string detail);
    // A UI call: records a violation when made off the main thread.
    void ui_call(const char* what);
    void edit_call(const char* what);
    const std::vector<Violation>& violations() const { return violations_; }

private:
    Host::Impl& host_;
    Logs logs_;
    bool echo_ = false;
    mutable std::mutex violation_mutex_;
    std::vector<Violation> violations_;
};

}  // namespace headless
