/*
 * Checks UTF-8 and spells out the escapes and doubles that the header's templates append. A lead
 * byte gives the length of its sequence, the second byte must fall in a range that depends on the
 * lead, and later bytes need only be continuations. No state is kept: a scan passes a position
 * inside the text and moves on by the length it gets back.
 */
#include "json_write.h"

#include <nlohmann/json.hpp>

namespace runner::json::detail {
namespace {

// The allowed range of the byte after a lead byte, which rules out
// overlong forms, surrogates and code points past U+10FFFF.
bool second_ok(unsigned char lead, unsigned char b) {
    switch (lead) {
    case 0xE0:
        return b >= 0xA0 && b <= 0xBF;
    case 0xED:
        return b >= 0x80 && b <= 0x9F;
    case 0xF0:
        return b >= 0x90 && b <= 0xBF;
    case 0xF4:
        return b >= 0x80 && b <= 0x8F;
    default:
        return b >= 0x80 && b <= 0xBF;
    }
}

// Zero for a byte that starts no multibyte sequence: ASCII, a continuation byte, 0xC0 and 0xC1
// (overlong forms only), and 0xF5 upwards (past U+10FFFF).
size_t lead_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

}  // namespace

size_t escape(unsigned char c, char* to) {
    char named = 0;
    switch (c) {
    case '"':
        named = '"';
        break;
    case '\\':
        named = '\\';
        break;
    case '\b':
        named = 'b';
        break;
    case '\f':
        named = 'f';
        break;
    case '\n':
        named = 'n';
        break;
    case '\r':
        named = 'r';
        break;
    case '\t':
        named = 't';
        break;
    default:
        break;
    }
    to[0] = '\\';
    if (named != 0) {
        to[1] = named;
        return 2;
    }
    static constexpr char hex[] = "0123456789abcdef";
    to[1] = 'u';
    to[2] = '0';
    to[3] = '0';
    to[4] = hex[c >> 4];
    to[5] = hex[c & 0xF];
    return 6;
}

size_t sequence_length(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t length = lead_length(lead);
    // Tested before any further read: a nonzero length is at least 2, so i + 1 is then inside the
    // text.
    if (length == 0 || i + length > s.size()) {
        return 0;
    }
    if (!second_ok(lead, static_cast<unsigned char>(s[i + 1]))) {
        return 0;
    }
    for (size_t k = 2; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < 0x80 || b > 0xBF) {
            return 0;
        }
    }
    return length;
}

// The lead and the good continuation bytes after it (at least the lead).
size_t broken_length(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t length = lead_length(lead);
    if (length == 0) {
        return 1;
    }
    // 0xE2 0x82 before an 'A' gives 2 and leaves the 'A' to be read next; 0xE0 0x80 gives 1, as
    // 0x80 is out of range after 0xE0.
    size_t k = 1;
    while (k < length && i + k < s.size()) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!(k == 1 ? second_ok(lead, b) : b >= 0x80 && b <= 0xBF)) {
            break;
        }
        ++k;
    }
    return k;
}

bool valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        // ASCII is stepped over here because sequence_length returns 0 for it.
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
        } else if (const size_t length = sequence_length(s, i)) {
            i += length;
        } else {
            return false;
        }
    }
    return true;
}

// The library's own digits: the trace has always read as it prints.
char* shortest(char* to, double v) { return nlohmann::detail::to_chars(to, to + 64, v); }

}  // namespace runner::json::detail
