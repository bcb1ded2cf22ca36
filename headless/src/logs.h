// The host's logs and their observers: console lines, outlet values, what
// stock objects received, state changes, and what nobody took (told to
// observers only). Each log keeps its newest entries up to the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "headless/host.h"

namespace headless {

class Logs {
public:
    template <typename T>
    using Observer = std::function<void(const T&)>;

    void add(const ConsoleLine& e) { append(console_, console_observers_, e); }
    void add(const OutletValue& e) { append(outlets_, outlet_observers_, e); }
    // A received call: its observers hear it in place; the log and
    // on_received's observers get the copy `owned` makes, made only for them.
    template <typename Owned>
    void add(const ReceivedCall& call, Owned owned);
    void add(const StateChange& e) { append(states_, state_observers_, e); }
    void tell(const Unheard& u);

    // Observers are never removed: a call in progress holds plain pointers.
    void observe(Observer<ConsoleLine> f) { watch(console_observers_, std::move(f)); }
    void observe(Observer<OutletValue> f) { watch(outlet_observers_, std::move(f)); }
    void observe(Observer<Received> f) { watch(received_observers_, std::move(f)); }
    void observe(Observer<ReceivedCall> f) { watch(call_observers_, std::move(f)); }
    void observe(Observer<StateChange> f) { watch(state_observers_, std::move(f)); }
    void observe(Observer<Unheard> f);

    const std::vector<ConsoleLine>& console() const { return console_; }
    const std::vector<OutletValue>& outlets() const { return outlets_; }
    const std::vector<Received>& received() const { return received_; }
    const std::vector<StateChange>& states() const { return states_; }
    void clear();
    void set_limit(size_t entries);

private:
    template <typename T>
    using Observers = std::vector<std::unique_ptr<Observer<T>>>;

    template <typename T>
    void watch(Observers<T>& observers, Observer<T> f) {
        std::lock_guard lock(mutex_);
        observers.push_back(std::make_unique<Observer<T>>(std::move(f)));
    }

    // The observers at the time of a call, held by plain pointers.
    template <typename T>
    struct Snapshot {
        static constexpr size_t few = 8;
        Observer<T>* some[few];
        std::vector<Observer<T>*> many;
        size_t n = 0;

        void take(const Observers<T>& observers) {
            n = observers.size();
            if (n > few) {
                for (const auto& f : observers) {
                    many.push_back(f.get());
                }
            } else {
                for (size_t i = 0; i < n; ++i) {
                    some[i] = observers[i].get();
                }
            }
        }
        Observer<T>& operator[](size_t i) { return *(n > few ? many[i] : some[i]); }
    };

    // Observers run outside the lock: one may call back into the host, and
    // may add observers.
    template <typename T>
    void append(std::vector<T>& log, const Observers<T>& observers, const T& entry) {
        Snapshot<T> told;
        {
            std::lock_guard lock(mutex_);
            keep(log, entry);
            told.take(observers);
        }
        for (size_t i = 0; i < told.n; ++i) {
            told[i](entry);
        }
    }

    // The newest entries up to the limit.
    template <typename T>
    void keep(std::vector<T>& log, const T& entry) {
        if (limit_ == 0) {
            return;
        }
        if (log.size() >= limit_) {
            log.erase(log.begin(), log.begin() + (ptrdiff_t)(log.size() - limit_ + 1));
        }
        log.push_back(entry);
    }

    mutable std::recursive_mutex mutex_;
    std::vector<ConsoleLine> console_;
    std::vector<OutletValue> outlets_;
    std::vector<Received> received_;
    std::vector<StateChange> states_;
    Observers<ConsoleLine> console_observers_;
    Observers<OutletValue> outlet_observers_;
    Observers<Received> received_observers_;
    Observers<ReceivedCall> call_observers_;
    Observers<StateChange> state_observers_;
    std::vector<Observer<Unheard>> unheard_observers_;
    size_t limit_ = SIZE_MAX;
};

template <typename Owned>
void Logs::add(const ReceivedCall& call, Owned owned) {
    Snapshot<ReceivedCall> calls;
    Snapshot<Received> copies;
    std::optional<Received> copy;
    {
        std::lock_guard lock(mutex_);
        if (limit_ != 0 || !received_observers_.empty()) {
            copy.emplace(owned());
            keep(received_, *copy);
        }
        calls.take(call_observers_);
        copies.take(received_observers_);
    }
    for (size_t i = 0; i < calls.n; ++i) {
        calls[i](call);
    }
    for (size_t i = 0; copy && i < copies.n; ++i) {
        copies[i](*copy);
    }
}

}  // namespace headless
