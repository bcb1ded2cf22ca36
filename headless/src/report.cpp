// The host's logs as the public API hands them out.
#include "console.h"
#include "host_impl.h"

namespace headless {

// One lock covers all four logs, so they empty together; the limit stays as it was set.
void Logs::clear() {
    std::lock_guard lock(mutex_);
    console_.clear();
    outlets_.clear();
    received_.clear();
    states_.clear();
}

// Trims at once, not only at the next entry. Each log is cut from its front: with 10 entries and a
// limit of 4, the first 6 go and the last 4 stay. A limit of 0 empties the logs.
void Logs::set_limit(size_t entries) {
    std::lock_guard lock(mutex_);
    limit_ = entries;
    auto trim = [entries](auto& log) {
        if (log.size() > entries) {
            log.erase(log.begin(), log.begin() + (ptrdiff_t)(log.size() - entries));
        }
    };
    trim(console_);
    trim(outlets_);
    trim(received_);
    trim(states_);
}

// This and the three getters below return a reference, not a copy, so a caller that must keep
// entries past `clear_logs()` or a lower limit copies them first.
const std::vector<ConsoleLine>& Host::console() const {
    return impl_->console.logs().console();
}

const std::vector<OutletValue>& Host::outlet_log() const {
    return impl_->console.logs().outlets();
}

const std::vector<Received>& Host::received() const {
    return impl_->console.logs().received();
}

const std::vector<StateChange>& Host::state_changes() const {
    return impl_->console.logs().states();
}

void Host::clear_logs() {
    impl_->console.logs().clear();
}

void Host::set_log_limit(size_t entries) {
    impl_->console.logs().set_limit(entries);
}

// The five setters share the name `observe`; the observer's parameter type picks the overload.
void Host::on_console(std::function<void(const ConsoleLine&)> observer) {
    impl_->console.logs().observe(std::move(observer));
}

void Host::on_outlet(std::function<void(const OutletValue&)> observer) {
    impl_->console.logs().observe(std::move(observer));
}

void Host::on_received(std::function<void(const Received&)> observer) {
    impl_->console.logs().observe(std::move(observer));
}

void Host::on_received_call(std::function<void(const ReceivedCall&)> observer) {
    impl_->console.logs().observe(std::move(observer));
}

void Host::on_state(std::function<void(const StateChange&)> observer) {
    impl_->console.logs().observe(std::move(observer));
}

}  // namespace headless
