// The scheduler: a second thread, started when first needed, on which the
// host's clocks fire and on which work handed to it runs, while the main
// thread goes on with its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "common.h"
#include "host_impl.h"

namespace headless {

class PatchLock;

struct ClockObject {
    t_object ob;
    void* owner;
    method fn;
    double due;
    bool set;
    uint64_t order;  // clocks due at the same time fire in the order they were set
};

class Scheduler {
public:
    ~Scheduler();

    // Runs work on the scheduler thread; the caller runs `meanwhile` over
    // and over until it has returned. An exception from work is thrown here.
    void run(const std::function<void()>& work, const std::function<void()>& meanwhile);
#if defined(HEADLESS_ONE_THREAD)
    bool on_scheduler_thread() const { return one_thread_off_main > 0; }
#else
    bool on_scheduler_thread() const { return std::this_thread::get_id() == thread_.get_id(); }
#endif

    // On the scheduler thread: fires every clock due up to now + ms, in
    // order of time, the clock reading each one's time as it fires.
    // Each clock fires while the patch is being read (`patch`).
    void advance(double ms, PatchLock& patch);
    double now() const;

    void add(ClockObject* c);
    void remove(ClockObject* c);
    void set(ClockObject* c, double ms);
    void unset(ClockObject* c);
    // Set clocks: (owner, due), in order of time.
    std::vector<std::pair<void*, double>> pending() const;

private:
    void start();
    void loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<std::function<void()>> jobs_;
    std::thread thread_;
    bool stop_ = false;
    double now_ = 0;
    uint64_t next_order_ = 1;
    std::vector<ClockObject*> clocks_;

public:
    ClassRec* clock_class = nullptr;  // the host's class of clocks, made with the first one
};

Scheduler& scheduler_of(Host::Impl* h);

}  // namespace headless
