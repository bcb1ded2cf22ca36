#include "json_write.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace runner::json {
namespace {

// What a byte asks of the escaper: nothing (copied in runs), an escape, or
// a look at the UTF-8 sequence it starts.
enum : uint8_t { plain, escaped, wide };

constexpr std::array<uint8_t, 256> byte_kinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (size_t c = 0; c < 256; ++c) {
        kinds[c] = c < 0x20 || c == '"' || c == '\\' ? escaped : c >= 0x80 ? wide : plain;
    }
    return kinds;
}();

void escape(std::string& out, unsigned char c) {
    switch (c) {
    case '"':
        out.append("\\\"");
        return;
    case '\\':
        out.append("\\\\");
        return;
    case '\b':
        out.append("\\b");
        return;
    case '\f':
        out.append("\\f");
        return;
    case '\n':
        out.append("\\n");
        return;
    case '\r':
        out.append("\\r");
        return;
    case '\t':
        out.append("\\t");
        return;
    default:
        break;
    }
    static constexpr char hex[] = "0123456789abcdef";
    const char u[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
    out.append(u, sizeof u);
}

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

// The length of a whole, valid sequence at `i`, or 0.
size_t sequence_length(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t length = lead_length(lead);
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

// How many bytes one replacement stands for: the lead and the good
// continuation bytes after it (at least the lead itself).
size_t broken_length(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t length = lead_length(lead);
    if (length == 0) {
        return 1;
    }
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

}  // namespace

void integer(std::string& out, int64_t v) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, static_cast<size_t>(end - buf));
}

bool number(std::string& out, double v, Mode mode) {
    if (!std::isfinite(v)) {
        if (mode == Mode::lenient) {
            out.append("null");
        }
        return mode == Mode::lenient;
    }
    // The library's own digits: the trace has always read as it prints.
    char buf[64];
    char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(end - buf));
    return true;
}

bool string(std::string& out, std::string_view s, Mode mode) {
    const size_t start = out.size();
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        size_t run = i;
        while (run < s.size() && byte_kinds[static_cast<unsigned char>(s[run])] == plain) {
            ++run;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i == s.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        if (byte_kinds[c] == escaped) {
            escape(out, c);
            ++i;
            continue;
        }
        if (const size_t length = sequence_length(s, i)) {
            out.append(s.data() + i, length);
            i += length;
            continue;
        }
        if (mode == Mode::strict) {
            out.resize(start);
            return false;
        }
        out.append("\xEF\xBF\xBD");
        i += broken_length(s, i);
    }
    out += '"';
    return true;
}

bool atom(std::string& out, const headless::Atom& a, Mode mode) {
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
    }
    out.append(mode == Mode::strict ? "null" : "{\"object\":null}");
    return true;
}

}  // namespace runner::json
