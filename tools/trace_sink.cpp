#include <mutex>

#include "trace.h"

namespace runner::trace {
namespace {

// A write of this size costs little beside the lines in it.
constexpr size_t drain_size = 1 << 16;

}  // namespace

Sink::Sink(std::ostream& out, Format format, size_t subject_width)
    : out_(out), format_(format), subject_width_(subject_width) {
    buffer_.reserve(drain_size * 2);
}

void Sink::write(const Event& event) {
    if (format_ == Format::none) {
        return;
    }
    std::lock_guard lock(lock_);
    if (format_ == Format::text) {
        text_line(buffer_, event, subject_width_);
    } else {
        jsonl_line(buffer_, event);
    }
    // One step may write without end (a clock running for hours of its time).
    if (buffer_.size() >= drain_size) {
        drain();
    }
}

void Sink::step_done() {
    if (format_ == Format::none) {
        return;
    }
    std::lock_guard lock(lock_);
    // Whoever reads the trace as it comes sees each step whole, at once.
    if (!buffer_.empty()) {
        drain();
        out_.flush();
    }
}

void Sink::flush() {
    std::lock_guard lock(lock_);
    drain();
    out_.flush();
}

void Sink::drain() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

}  // namespace runner::trace
