// The trace for people: one line a happening, in three columns (what, whom,
// the rest), the first two padded so that a run reads down the page.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "line_buffer.h"
#include "trace.h"

namespace runner::trace {
namespace {

constexpr size_t kind_width = 9;
constexpr size_t type_width = 8;  // "anything"

// The host gives the cursor's display counter; a person wants to know
// whether the cursor can be seen.
std::string readable_detail(const State& e) {
    if (e.kind == "cursor_visibility") {
        long counter = 0;
        const char* first = e.detail.data();
        const char* last = first + e.detail.size();
        const auto [ptr, ec] = std::from_chars(first, last, counter);
        if (first != last && ec == std::errc() && ptr == last) {
            return std::string(counter < 0 ? " hidden" : " shown") + " (counter " + e.detail + ")";
        }
    }
    if (e.kind == "focus_moved" && e.box.empty()) {
        return " (no box holds it)";
    }
    return e.detail.empty() ? std::string() : " " + e.detail;
}

std::string or_dash(const std::string& s) { return s.empty() ? std::string("-") : s; }

// Numbers are written into a small buffer of the caller's: the numbers of
// outlets and calls are most of a long run's trace.
constexpr size_t number_room = LineBuffer::most_reserved;

char* write_int(char* p, int64_t v) { return std::to_chars(p, p + number_room, v).ptr; }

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
        char* shortest = std::to_chars(p, p + number_room, v, std::chars_format::fixed).ptr;
        const char* point = std::find(p, shortest, '.');
        if (shortest - point <= 7) {
            if (point == shortest) {
                *shortest++ = '.';
            }
            return shortest;
        }
    }
    char* end = std::to_chars(p, p + number_room, v, std::chars_format::fixed, 6).ptr;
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

void emit(std::string& out, size_t subject_width, std::string_view kind, std::string_view subject,
          std::string_view rest) {
    Line line(out, subject_width);
    line.kind(kind);
    line.text(subject);
    if (!rest.empty()) {
        line.rest();
        line.text(rest);
    }
    line.end();
}

struct Writer {
    std::string& out;
    size_t subject_width;

    void operator()(const Load& e) const {
        emit(out, subject_width, "load", "-",
             e.patch + ": " + std::to_string(e.boxes) + " boxes, " + std::to_string(e.placeholders) +
                 " placeholders, " + std::to_string(e.connected) + " lines connected");
    }
    void operator()(const Note& e) const {
        emit(out, subject_width, "note", !e.box.empty() ? e.box : e.view ? "view " + std::to_string(*e.view) : "-",
             e.text);
    }
    void operator()(const Attribute& e) const {
        emit(out, subject_width, "attr", e.box, e.name + (e.value.empty() ? "" : " " + headless::atoms_text(e.value)));
    }
    void operator()(const Assist& e) const {
        emit(out, subject_width, "assist", e.box, e.kind + " " + std::to_string(e.index) + ": " + e.text);
    }
    void operator()(const Queued& e) const {
        if (e.queue.empty()) {
            emit(out, subject_width, "queued", "-", "nothing");
            return;
        }
        std::string rest = e.queue;
        if (!e.object.empty()) {
            rest += " " + e.object;
        }
        if (!e.call.empty()) {
            rest += " " + e.call;
        }
        if (e.due) {
            rest += " at " + headless::Atom(*e.due).text() + " ms";
        }
        emit(out, subject_width, "queued", or_dash(e.box), rest);
    }
    void operator()(const Step& e) const {
        Line line(out, subject_width);
        line.kind("step");
        line.raw("line ");
        line.integer(e.line);
        if (!e.text.empty()) {
            line.rest();
            line.text(e.text);
        }
        line.end();
    }
    void operator()(const Outlet& e) const {
        Line line(out, subject_width);
        line.kind("out");
        line.text(e.box);
        line.rest();
        const size_t number = line.written();
        line.integer(e.outlet);
        const size_t column = line.written() - number + 1 + type_width + 1;
        line.raw(' ');
        line.raw(e.type);
        if (!e.selector.empty() || !e.args.empty()) {
            const size_t written = line.written() - number;
            line.spaces(std::max(written + 1, column) - written);
        }
        if (!e.selector.empty()) {
            line.text(e.selector);
            if (!e.args.empty()) {
                line.raw(' ');
            }
        }
        // Symbols may need quoting to be read back; numbers never do.
        const bool numbers = std::all_of(e.args.begin(), e.args.end(), [](const headless::Atom& a) {
            return a.kind == headless::Atom::Kind::Long || a.kind == headless::Atom::Kind::Float;
        });
        if (numbers) {
            for (size_t i = 0; i < e.args.size(); ++i) {
                if (i > 0) {
                    line.raw(' ');
                }
                line.atom(e.args[i]);
            }
        } else {
            line.text(headless::atoms_text(headless::Atoms(e.args.begin(), e.args.end())));
        }
        line.end();
    }
    void operator()(const Received& e) const {
        Line line(out, subject_width);
        line.kind("recv");
        line.text(e.box);
        if (e.method.empty() && e.args.empty() && !e.pointer) {
            line.end();
            return;
        }
        line.rest();
        line.text(e.method);
        for (const auto& arg : e.args) {
            line.raw(' ');
            switch (arg.kind) {
            case Arg::Kind::atom:
                line.atom(*arg.atom);
                break;
            case Arg::Kind::view:
                line.raw("view ");
                line.integer(arg.view);
                break;
            case Arg::Kind::box:
                line.raw("box ");
                line.text(arg.box);
                break;
            case Arg::Kind::object:
                line.raw("object");
                break;
            }
        }
        if (e.pointer) {
            const Pointer& p = *e.pointer;
            line.raw(" {kind ");
            line.integer(p.kind);
            line.raw(" id ");
            line.integer(p.id);
            line.raw(" x ");
            line.number(p.x);
            line.raw(" y ");
            line.number(p.y);
            line.raw(" modifiers ");
            line.integer(p.modifiers);
            if (p.rest_zeroed) {
                line.raw(*p.rest_zeroed ? " rest zeroed" : " rest NOT zeroed");
            }
            line.raw('}');
        }
        line.end();
    }
    void operator()(const Console& e) const {
        emit(out, subject_width, level_name(e.level), or_dash(e.box), e.sender.empty() ? e.text : e.sender + ": " + e.text);
    }
    void operator()(const State& e) const {
        std::string subject = !e.box.empty() ? e.box : e.view ? "view " + std::to_string(*e.view) : "-";
        std::string rest = e.kind;
        if (!e.box.empty() && e.view) {
            rest += " view " + std::to_string(*e.view);
        }
        rest += readable_detail(e);
        emit(out, subject_width, "state", subject, rest);
    }
    void operator()(const Violation& e) const { emit(out, subject_width, "violation", "-", e.kind + ": " + e.detail); }
};

}  // namespace

void text_line(std::string& out, const Event& event, size_t subject_width) {
    std::visit(Writer{out, subject_width}, event);
}

}  // namespace runner::trace
