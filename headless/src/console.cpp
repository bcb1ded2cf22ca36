// The console: every post, warning and error, with its sender.
#include <cstdio>
#include <vector>

#include "console.h"
#include "host_impl.h"

namespace headless {

// Null fmt still posts a line, with empty text; otherwise the text is formatted in full, whatever
// its length, before post_text takes it.
void Console::post(Level level, const Sender& sender, const char* fmt, va_list ap) {
    if (!fmt) {
        post_text(level, sender, "");
        return;
    }
    va_list copy;
    // Measuring uses up the list it reads, so it runs on a copy and leaves ap for the second pass.
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    // A failed format gives a negative n and posts empty text.
    if (n > 0) {
        // "abc" gives n = 3: four bytes with the ending zero, three kept.
        std::vector<char> buf((size_t)n + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, ap);
        text.assign(buf.data(), (size_t)n);
    }
    post_text(level, sender, std::move(text));
}

void Console::post_text(Level level, const Sender& sender, std::string text) {
    ConsoleLine line;
    line.level = level;
    line.text = std::move(text);
    line.sender = sender.name;
    line.box = sender.box;
    if (echo_) {
        // Indexed by the level's number, so the order must follow Level's.
        static const char* names[] = {"post", "warning", "error"};
        std::fprintf(stderr, "[console %s] %s: %s\n", names[(int)level], line.sender.c_str(), line.text.c_str());
    }
    logs_.add(line);
}

}  // namespace headless
