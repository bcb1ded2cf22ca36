// The trace for people: one line a happening, in three columns (what, whom,
// the rest), the first two padded so that a run reads down the page.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "line_buffer.h"
#include "trace.h"
#include "trace_fields.h"

namespace runner::trace {
namespace {

constexpr size_t kind_width = 9;

// Numbers are written into a small buffer of the caller's: the numbers of
// outlets and calls are most of a long run's trace.
constexpr size_t number_room = LineBuffer::most_reserved;

char* write_int(char* p, int64_t v) { return std::to_chars(p, p + number_room, v).ptr; }

#if defined(__cpp_lib_to_chars)
char* fixed_shortest(char* p, double v) { return std::to_chars(p, p + number_room, v, std::chars_format::fixed).ptr; }
char* fixed_six(char* p, double v) { return std::to_chars(p, p + number_room, v, std::chars_format::fixed, 6).ptr; }
#else
// Emscripten's C++ library writes no double with to_chars. Its printf
// rounds exactly, so the fewest decimals (up to six) that read back as the
// same double are the shortest form whenever that has at most six; past
// six the caller writes six, as it would anyway.
char* fixed_six(char* p, double v) {
    const int n = std::snprintf(p, number_room, "%.6f", v);
    return p + n;
}
char* fixed_shortest(char* p, double v) {
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const int n = std::snprintf(p, number_room, "%.*f", decimals, v);
        if (std::strtod(p, nullptr) == v) {
            return p + n;
        }
    }
    // Seven decimals or more: any form with more than six serves.
    return p + std::snprintf(p, number_room, "%.7f", v);
}
#endif

// A float as the host writes it, or null when only the host's own text
// will do (very large, very small, not finite).
char* write_float(char* p, double v) {
    const double mag = std::fabs(v);
    // Whole numbers, most of what pointers give, need no fraction digits.
    if (mag < 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
        p = write_int(p, static_cast<int64_t>(v));
        *p++ = '.';
        return p;
    }
    if (std::isnan(v) || std::isinf(v) || (mag != 0 && (mag < 1e-4 || mag >= 1e15))) {
        return nullptr;
    }
    // Below 2^30 a double is within 1.2e-7 of its shortest decimal form, so
    // when that form has at most six decimals it is what rounding to six
    // gives, and the shortest form is much the quicker to find.
    if (mag < 0x1p30) {
        char* shortest = fixed_shortest(p, v);
        const char* point = std::find(p, shortest, '.');
        if (shortest - point <= 7) {
            if (point == shortest) {
                *shortest++ = '.';
            }
            return shortest;
        }
    }
    char* end = fixed_six(p, v);
    while (end > p && end[-1] == '0') {
        --end;
    }
    return end;
}

constexpr std::array<bool, 256> breaks = [] {
    std::array<bool, 256> b{};
    b['\n'] = b['\r'] = b['\t'] = true;
    return b;
}();

// One line being written. Texts may hold line breaks; the trace keeps one
// line a happening, so they are escaped as they are written, and the
// columns are reckoned in the unescaped text, as they always were.
class Line {
public:
    Line(std::string& out, size_t subject_width) : buffer_(out), subject_width_(subject_width) {}

    void kind(std::string_view kind) {
        buffer_.append(kind);
        buffer_.fill(std::max(kind.size() + 1, kind_width + 1) - kind.size(), ' ');
    }
    // Before a non-empty rest: at least one space, then up to its column.
    void rest() {
        const size_t at = written() - extra_;
        spaces(std::max(at + 1, kind_width + 1 + subject_width_ + 1) - at);
    }
    // Bytes written so far, escapes and all.
    size_t written() const { return buffer_.size(); }
    void spaces(size_t n) { buffer_.fill(n, ' '); }
    // Known to hold no line break.
    void raw(std::string_view s) { buffer_.append(s); }
    void raw(char c) { buffer_.push_back(c); }
    void integer(int64_t v) { buffer_.advance(write_int(buffer_.reserve(number_room), v)); }
    void atom(const headless::Atom& a) {
        if (a.kind == headless::Atom::Kind::Long) {
            integer(a.l);
        } else if (a.kind == headless::Atom::Kind::Float) {
            number(a.f);
        } else {
            text(a.text());
        }
    }
    void number(double v) {
        if (char* end = write_float(buffer_.reserve(number_room), v)) {
            buffer_.advance(end);
        } else {
            raw(headless::Atom(v).text());
        }
    }
    void text(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            size_t run = i;
            while (run < s.size() && !breaks[static_cast<unsigned char>(s[run])]) {
                ++run;
            }
            buffer_.append(s.data() + i, run - i);
            if (run == s.size()) {
                return;
            }
            if (s[run] == '\t') {
                buffer_.push_back(' ');
            } else {
                buffer_.append(s[run] == '\n' ? "\\n" : "\\r", 2);
                ++extra_;
            }
            i = run + 1;
        }
    }
    void end() { buffer_.push_back('\n'); }

private:
    LineBuffer buffer_;
    const size_t subject_width_;
    size_t extra_ = 0;  // bytes the escapes added
};

// The walk's fields as the text line shows them: the kind and the subject
// in their columns, then the rest, which starts at its column at its first
// byte; a field with a width pads to it before whatever follows it.
class TextFields {
public:
    TextFields(std::string& out, size_t subject_width) : line_(out, subject_width) {}

    void begin(walk::EventName, std::string_view kind) { line_.kind(kind); }
    void subject(std::string_view s) { line_.text(s); }
    void subject(std::string_view box, const std::optional<int>& view) {
        if (!box.empty()) {
            line_.text(box);
        } else if (view) {
            line_.raw("view ");
            line_.integer(*view);
        } else {
            line_.raw('-');
        }
    }
    void subject_field(walk::Key, std::string_view s) { line_.text(s); }
    void subject_field(walk::Key, int64_t v, std::string_view lead) {
        line_.raw(lead);
        line_.integer(v);
    }
    // Inlined, with more() and piece(): every field of every line passes
    // here, and the constant In of each folds away (a tenth of the time).
    template <class T>
    [[gnu::always_inline]] void field(walk::Key, const T& value, const walk::In& in) {
        if (in.where == walk::In::Where::none || (in.if_any && walk::empty(value))) {
            return;
        }
        piece(in.lead);
        const size_t start = line_.written();
        write(value);
        piece(in.tail);
        if (in.width != 0) {
            pad_to_ = start + in.width + 1;
        }
    }
    template <class F>
    void text_only(F&& text) {
        const auto s = text();
        if (!s.empty()) {
            more();
            line_.text(s);
        }
    }
    void open(walk::Key, const walk::In& in) { piece(in.lead); }
    void close(const walk::In& in) { piece(in.lead); }
    void end() { line_.end(); }

private:
    // Before the rest's next bytes: its column, or the pad a field left.
    [[gnu::always_inline]] void more() {
        if (pad_to_ != 0) [[unlikely]] {
            pad();
        }
    }
    void pad() {
        if (pad_to_ == rest_column) {
            line_.rest();
        } else {
            const size_t at = line_.written();
            line_.spaces(std::max(at + 1, pad_to_) - at);
        }
        pad_to_ = 0;
    }
    [[gnu::always_inline]] void piece(std::string_view s) {
        if (!s.empty()) {
            more();
            line_.raw(s);
        }
    }
    void write(std::string_view s) {
        if (!s.empty()) {
            more();
            line_.text(s);
        }
    }
    void write(walk::Word w) { piece(w.s); }
    void write(walk::Nullable v) { write(v.s); }
    void write(int64_t v) {
        more();
        line_.integer(v);
    }
    void write(double v) {
        more();
        line_.number(v);
    }
    void write(bool) {}  // its lead says it
    void write(const std::optional<int>& v) {
        if (v) {
            write(int64_t{*v});
        }
    }
    // A clock's time as the host writes it.
    void write(const std::optional<double>& v) {
        if (v) {
            piece(headless::Atom(*v).text());
        }
    }
    void write(const walk::HostAtoms& v) { write(std::string_view(headless::atoms_text(v.atoms))); }
    void write(const walk::OutletValue& v) {
        if (v.args.empty()) {
            return;
        }
        more();
        // Symbols may need quoting to be read back; numbers never do.
        const bool numbers = std::all_of(v.args.begin(), v.args.end(), [](const headless::Atom& a) {
            return a.kind == headless::Atom::Kind::Long || a.kind == headless::Atom::Kind::Float;
        });
        if (!numbers) {
            line_.text(headless::atoms_text(headless::Atoms(v.args.begin(), v.args.end())));
            return;
        }
        for (size_t i = 0; i < v.args.size(); ++i) {
            if (i > 0) {
                line_.raw(' ');
            }
            line_.atom(v.args[i]);
        }
    }
    void write(const walk::Args& v) {
        if (!v.args.empty()) {
            more();
        }
        size_t next = 0;  // the next named object
        for (size_t i = 0; i < v.args.size(); ++i) {
            line_.raw(' ');
            if (next == v.named.size() || v.named[next].index != i) {
                line_.atom(v.args[i]);
                continue;
            }
            const Named& named = v.named[next++];
            switch (named.kind) {
            case Named::Kind::view:
                line_.raw("view ");
                line_.integer(named.view);
                break;
            case Named::Kind::box:
                line_.raw("box ");
                line_.text(named.box);
                break;
            case Named::Kind::object:
                line_.raw("object");
                break;
            }
        }
    }

    Line line_;
    // Where the rest's next bytes start: 0 where they follow on.
    static constexpr size_t rest_column = SIZE_MAX;
    size_t pad_to_ = rest_column;
};

}  // namespace

void text_line(std::string& out, const Event& event, size_t subject_width) {
    TextFields w(out, subject_width);
    std::visit([&w](const auto& e) { walk::fields(w, e); }, event);
    w.end();
}

}  // namespace runner::trace
