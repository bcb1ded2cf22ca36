// JSON values appended to a buffer the caller keeps and reuses: the one
// writer behind the saved patch's values and the trace's JSON lines. `Out`
// is anything with append(const char*, size_t): a std::string, or a line
// being written.
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "headless/host.h"

namespace runner::json {

// What JSON cannot hold (text that is not UTF-8, a number that is not
// finite, an object): a saved file refuses it, since it would not read back
// as it was; a trace line stands something in for it and is still written.
enum class Mode { strict, lenient };

namespace detail {

// What a byte asks of the escaper: nothing (copied in runs), an escape, or
// a look at the UTF-8 sequence it starts.
enum : uint8_t { plain, escaped, wide };
inline constexpr std::array<uint8_t, 256> byte_kinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (size_t c = 0; c < 256; ++c) {
        kinds[c] = c < 0x20 || c == '"' || c == '\\' ? escaped : c >= 0x80 ? wide : plain;
    }
    return kinds;
}();

// The escape of a byte that needs one, into `to` (6 bytes); its length.
size_t escape(unsigned char c, char* to);
// The length of a whole, valid UTF-8 sequence at `i`, or 0.
size_t sequence_length(std::string_view s, size_t i);
// How many bytes of a broken sequence at `i` one replacement stands for.
size_t broken_length(std::string_view s, size_t i);
bool valid_utf8(std::string_view s);
// The JSON library's shortest form of a finite double, into 64 bytes; its end.
char* shortest(char* to, double v);

}  // namespace detail

template <class Out>
void integer(Out& out, int64_t v) {
    char buf[24];
    const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, static_cast<size_t>(end - buf));
}

// The JSON library's shortest form, whole numbers with ".0". Not finite:
// lenient writes null, strict writes nothing and returns false.
template <class Out>
bool number(Out& out, double v, Mode mode) {
    if (!std::isfinite(v)) {
        if (mode == Mode::lenient) {
            out.append("null", 4);
        }
        return mode == Mode::lenient;
    }
    char buf[64];
    const char* end = detail::shortest(buf, v);
    out.append(buf, static_cast<size_t>(end - buf));
    return true;
}

// Quoted and escaped as the JSON library escapes. A broken UTF-8 sequence:
// lenient writes one U+FFFD for it and reads the byte that broke it again
// as the start of the next; strict writes nothing and returns false.
template <class Out>
bool string(Out& out, std::string_view s, Mode mode) {
    if (mode == Mode::strict && !detail::valid_utf8(s)) {
        return false;
    }
    out.append("\"", 1);
    size_t i = 0;
    while (i < s.size()) {
        size_t run = i;
        while (run < s.size() && detail::byte_kinds[static_cast<unsigned char>(s[run])] == detail::plain) {
            ++run;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i == s.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        if (detail::byte_kinds[c] == detail::escaped) {
            char e[6];
            out.append(e, detail::escape(c, e));
            ++i;
        } else if (const size_t length = detail::sequence_length(s, i)) {
            out.append(s.data() + i, length);
            i += length;
        } else {
            out.append("\xEF\xBF\xBD", 3);
            i += detail::broken_length(s, i);
        }
    }
    out.append("\"", 1);
    return true;
}

// An object atom: null in a file, {"object":null} in the trace.
template <class Out>
bool atom(Out& out, const headless::Atom& a, Mode mode) {
    switch (a.kind) {
    case headless::Atom::Kind::Long:
        integer(out, a.l);
        return true;
    case headless::Atom::Kind::Float:
        return number(out, a.f, mode);
    case headless::Atom::Kind::Symbol:
        return string(out, a.s, mode);
    case headless::Atom::Kind::Object:
        break;
    case headless::Atom::Kind::Comma:
    case headless::Atom::Kind::Semicolon:
        // A file holds them only in a typed text.
        if (mode == Mode::strict) {
            return false;
        }
        return string(out, a.kind == headless::Atom::Kind::Comma ? std::string(",") : std::string(";"), mode);
    }
    if (mode == Mode::strict) {
        out.append("null", 4);
    } else {
        out.append("{\"object\":null}", 15);
    }
    return true;
}

}  // namespace runner::json
