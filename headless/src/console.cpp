// The console: every post, warning and error, with its sender.
#include <cstdio>
#include <vector>

#include "classes.h"
#include "console.h"
#include "host_impl.h"
#include "objects.h"

namespace headless {

// Formatting takes two passes: the first only measures, the second writes into a buffer of that
// length plus one byte for the ending zero. Each pass uses up a va_list, so the measuring one runs
// on a copy. With "x %d" and 12, n is 4 and the buffer holds 5 bytes.
void Console::post(Level level, t_object* sender, const char* fmt, va_list ap) {
    if (!fmt) {
        post_text(level, sender, "");
        return;
    }
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    // An empty result or a formatting error (negative n) leaves the text empty, and the line is
    // still posted.
    if (n > 0) {
        std::vector<char> buf((size_t)n + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, ap);
        text.assign(buf.data(), (size_t)n);
    }
    post_text(level, sender, std::move(text));
}

// A sender that the object look-up does not find leaves the line without a sender name or box, but
// the line is logged all the same.
void Console::post_text(Level level, t_object* sender, std::string text) {
    ConsoleLine line;
    line.level = level;
    line.text = std::move(text);
    if (sender) {
        if (ObjectRec* rec = host_.objects.object(sender, "console post")) {
            line.sender = rec->cls ? rec->cls->name : "";
            line.box = rec->box;
        }
    }
    if (echo_) {
        // Indexed by the numeric value of Level, so the order here must follow the enumerators.
        static const char* names[] = {"post", "warning", "error"};
        std::fprintf(stderr, "[console %s] %s: %s\n", names[(int)level], line.sender.c_str(), line.text.c_str());
    }
    logs_.add(line);
}

}  // namespace headless

using namespace headless;

namespace {

void post_with(Level level, t_object* x, const char* s, va_list ap) {
    if (Host::Impl* h = current_impl()) {
        h->console.post(level, x, s, ap);
    } else {
        // Without a current host there is no log to add to, so the message goes to stderr alone.
        std::vfprintf(stderr, s, ap);
        std::fputc('\n', stderr);
    }
}

}  // namespace

extern "C" {

void object_post(t_object* x, const char* s, ...) {
    va_list ap;
    va_start(ap, s);
    post_with(Level::post, x, s, ap);
    va_end(ap);
}

void object_warn(t_object* x, const char* s, ...) {
    va_list ap;
    va_start(ap, s);
    post_with(Level::warning, x, s, ap);
    va_end(ap);
}

void object_error(t_object* x, const char* s, ...) {
    va_list ap;
    va_start(ap, s);
    post_with(Level::error, x, s, ap);
    va_end(ap);
}

}  // extern "C"
