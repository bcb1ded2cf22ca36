// A failure of the run: the message is what the person sees, already
// prefixed with the file and line it concerns.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace runner {

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// How much of a token a message shows: enough to recognise it, little
// enough that a huge token cannot make a huge message.
inline constexpr size_t quoted_bytes = 40;

// A token as a message shows it, in double quotes: control bytes, NUL and
// DEL escaped (a NUL would end the message where it is printed), at most
// `quoted_bytes` of it, cut at a character's start, and then the length
// of the whole token.
inline std::string in_quotes(std::string_view token) {
    size_t shown = token.size();
    if (shown > quoted_bytes) {
        shown = quoted_bytes;
        while (shown > 0 && (static_cast<unsigned char>(token[shown]) & 0xC0) == 0x80) {
            --shown;
        }
    }
    std::string out(1, '"');
    for (size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        if (c < 0x20 || c == 0x7F) {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < token.size()) {
        out += "...\" (";
        out += std::to_string(token.size());
        out += " bytes in all)";
    } else {
        out += '"';
    }
    return out;
}

}  // namespace runner
