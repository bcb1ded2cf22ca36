/*
 * Wraps one sink in another that holds a mutex for the length of each write and flush, so calls
 * from several threads reach the inner sink, which the wrapper owns, one at a time.
 */
#include <mutex>

#include "trace.h"

namespace runner::trace {
namespace {

class LockedSink final : public Sink {
public:
    explicit LockedSink(std::unique_ptr<Sink> sink) : sink_(std::move(sink)) {}
    void write(const Event& event) override {
        std::lock_guard lock(mutex_);
        sink_->write(event);
    }
    void flush() override {
        std::lock_guard lock(mutex_);
        sink_->flush();
    }

private:
    std::mutex mutex_;
    std::unique_ptr<Sink> sink_;
};

}  // namespace

std::unique_ptr<Sink> locked_sink(std::unique_ptr<Sink> sink) { return std::make_unique<LockedSink>(std::move(sink)); }

}  // namespace runner::trace
