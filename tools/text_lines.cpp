#include "text_lines.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "line_breaks.h"

namespace runner::text {
namespace {

struct Block {
    char32_t first;
    char32_t last;
    size_t index;  // of the first's width in `advances`
};
struct Wide {
    char32_t first;
    char32_t last;
    int width;
};
struct Pair {
    char32_t first;
    char32_t second;
    int delta;
};

#include "text_widths.inc"

// Widths in half units, the snapshot's pixels; pango's units are 1/1024.
constexpr int64_t pango_units_per_half = 512;

int advance(char32_t c) {
    const auto block = std::upper_bound(std::begin(blocks), std::end(blocks), c,
                                        [](char32_t v, const Block& b) { return v < b.first; });
    if (block != std::begin(blocks)) {
        const Block& b = *std::prev(block);
        if (c <= b.last) {
            return advances[b.index + (c - b.first)];
        }
    }
    for (const Wide& w : wide_blocks) {
        if (w.first <= c && c <= w.last) {
            return w.width;
        }
    }
    if (is_joining(c)) {
        return 0;
    }
    return advance(0xFFFD);
}

const Pair* find_pair(const Pair* first, const Pair* last, char32_t a, char32_t b) {
    const auto it = std::lower_bound(first, last, Pair{a, b, 0}, [](const Pair& x, const Pair& y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    return it != last && it->first == a && it->second == b ? it : nullptr;
}

// What character `i` takes on a line that begins at `first`, the change
// the next one makes to it included, as pango's per-character widths have
// it.
int width_at(const std::vector<Character>& chars, size_t i, size_t first) {
    int w = advance(chars[i].code);
    if (i + 1 < chars.size()) {
        const char32_t a = chars[i].code;
        const char32_t b = chars[i + 1].code;
        // Two f on one line make one glyph, whose own pairs differ.
        const bool after_ligature = a == 'f' && i > first && chars[i - 1].code == 'f' &&
                                    !(i > first + 1 && chars[i - 2].code == 'f');
        const Pair* p = after_ligature ? find_pair(std::begin(after_ff), std::end(after_ff), a, b) : nullptr;
        if (p == nullptr) {
            p = find_pair(std::begin(pairs), std::end(pairs), a, b);
        }
        w += p != nullptr ? p->delta : 0;
    }
    return w;
}

std::vector<int> widths_of(const std::vector<Character>& chars) {
    std::vector<int> out(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        out[i] = width_at(chars, i, 0);
    }
    return out;
}

// One paragraph's lines, added to `out`; `delimited` when a newline ends it.
void break_paragraph(std::string_view text, int64_t limit, bool delimited, std::vector<std::string>& out) {
    const std::vector<Character> chars = characters(text);
    if (chars.empty()) {
        out.emplace_back();
        return;
    }
    const std::vector<bool> may_begin = break_before(chars);
    std::vector<int> widths = widths_of(chars);
    const size_t n = chars.size();
    const auto offset = [&](size_t i) { return i < n ? chars[i].offset : text.size(); };
    const auto fits = [&](int64_t halves) { return halves * pango_units_per_half <= limit; };
    const int64_t hyphen_width = advance(0x2010);

    // A line's width at a break: its last character left out when it is
    // a space (one space only, as pango counts it); at a newline, the
    // newline is that last character.
    const auto at_break = [&](int64_t taken, size_t e, int64_t last) {
        return is_white(chars[e - 1].code) && !(delimited && e == n) ? taken - last : taken;
    };
    size_t start = 0;
    while (start < n) {
        // A line's first two characters no longer meet the ones before.
        for (size_t i = start; i < std::min(start + 2, n); ++i) {
            widths[i] = width_at(chars, i, start);
        }
        // The furthest place a line may break whose line fits.
        size_t end = 0;
        int64_t taken = 0;
        for (size_t i = start; i < n; ++i) {
            if (!fits(taken)) {
                break;
            }
            taken += widths[i];
            if ((i + 1 == n || may_begin[i + 1]) && fits(at_break(taken, i + 1, widths[i]))) {
                end = i + 1;
            }
        }
        bool hyphen = false;
        if (end == 0) {
            // No break fits: as many characters as fit, a mark with the
            // character it joins, one at least, with the hyphen a break
            // inside a word adds; the last one's width its own, as it no
            // longer meets the next.
            int64_t before = 0;
            for (size_t e = start; e < n;) {
                size_t next = e + 1;
                while (next < n && is_joining(chars[next].code)) {
                    ++next;
                }
                int64_t paired = 0;
                for (size_t k = e; k < next; ++k) {
                    paired += widths[k];
                }
                const int64_t last = advance(chars[next - 1].code);
                const int64_t own = paired - widths[next - 1] + last;
                const bool h = next < n && break_inserts_hyphen(chars[next - 1].code, chars[next].code);
                const int64_t w = at_break(before + own, next, last);
                if (end != 0 && !fits(w)) {
                    break;
                }
                // A place its hyphen overflows is passed over, not the end.
                if (end == 0 || fits(w + (h ? hyphen_width : 0))) {
                    end = next;
                    hyphen = h;
                }
                before += paired;
                e = next;
            }
        }
        size_t last = end;
        while (last > start && is_white(chars[last - 1].code)) {
            --last;
        }
        out.emplace_back(text.substr(offset(start), offset(last) - offset(start)));
        if (hyphen) {
            out.back() += "\u2010";
        }
        start = end;
    }
}

}  // namespace

std::vector<std::string> lines(std::string_view text, double width) {
    // As the snapshot gave pango its width: at least one unit (a width
    // that is no number among them), and not past what a count holds.
    const double units = width >= 1.0 ? std::min(width, 1e9) : 1.0;
    const auto limit = static_cast<int64_t>(units * 1024);
    std::vector<std::string> out;
    size_t begin = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        // A paragraph ends at a newline, a carriage return, both, or U+2028/U+2029.
        size_t separator = 0;
        if (!end && (text[i] == '\n' || text[i] == '\r')) {
            separator = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        } else if (!end && text.compare(i, 3, "\xE2\x80\xA8") == 0) {
            separator = 3;
        } else if (!end && text.compare(i, 3, "\xE2\x80\xA9") == 0) {
            separator = 3;
        }
        if (end || separator != 0) {
            break_paragraph(text.substr(begin, i - begin), limit, !end, out);
            if (end) {
                break;
            }
            i += separator - 1;
            begin = i + 1;
        }
    }
    return out;
}

double width(std::string_view text) {
    const std::vector<Character> chars = characters(text);
    int64_t halves = 0;
    for (int w : widths_of(chars)) {
        halves += w;
    }
    return static_cast<double>(halves) / 2;
}

}  // namespace runner::text
