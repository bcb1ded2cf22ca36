// A trace line being written into the sink's long buffer: gathered in a
// small buffer of its own and appended whole, so that its many short
// pieces cost copies rather than calls.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace runner {

class LineBuffer {
public:
    // Room that reserve() always finds.
    static constexpr size_t most_reserved = 64;

    explicit LineBuffer(std::string& out) : out_(out) {}
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    ~LineBuffer() { spill(); }

    // Inlined, so that a piece of known length is copied without a call.
    [[gnu::always_inline]] void append(const char* s, size_t n) {
        if (room() < n) [[unlikely]] {
            long_append(s, n);
            return;
        }
        std::memcpy(p_, s, n);
        p_ += n;
    }
    [[gnu::always_inline]] void append(std::string_view s) { append(s.data(), s.size()); }
    void push_back(char c) {
        if (room() < 1) {
            spill();
        }
        *p_++ = c;
    }
    void fill(size_t n, char c) {
        if (room() < n) {
            spill();
            if (room() < n) {
                out_.append(n, c);
                spilled_ += n;
                return;
            }
        }
        std::memset(p_, c, n);
        p_ += n;
    }
    // Where to write at most `n` (up to most_reserved) bytes; then advance().
    char* reserve(size_t n) {
        if (room() < n) {
            spill();
        }
        return p_;
    }
    void advance(char* end) { p_ = end; }
    // Bytes written so far.
    size_t size() const { return spilled_ + static_cast<size_t>(p_ - buf_); }

private:
    size_t room() const { return static_cast<size_t>(buf_ + sizeof buf_ - p_); }
    void long_append(const char* s, size_t n) {
        spill();
        if (room() < n) {
            out_.append(s, n);
            spilled_ += n;
            return;
        }
        std::memcpy(p_, s, n);
        p_ += n;
    }
    void spill() {
        out_.append(buf_, static_cast<size_t>(p_ - buf_));
        spilled_ += static_cast<size_t>(p_ - buf_);
        p_ = buf_;
    }

    std::string& out_;
    char buf_[512];
    char* p_ = buf_;
    size_t spilled_ = 0;
};

}  // namespace runner
