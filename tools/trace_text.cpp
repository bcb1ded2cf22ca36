// The trace for people: one line a happening, in three columns (what, whom,
// the rest), the first two padded so that a run reads down the page.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "trace.h"

namespace runner::trace {
namespace {

constexpr size_t kind_width = 9;
constexpr size_t type_width = 8;  // "anything"

std::string arg_text(const Arg& arg) {
    switch (arg.kind) {
    case Arg::Kind::atom:
        return arg.atom.text();
    case Arg::Kind::view:
        return "view " + std::to_string(arg.view);
    case Arg::Kind::box:
        return "box " + arg.box;
    case Arg::Kind::object:
        return "object";
    }
    return {};
}

std::string pointer_text(const Pointer& p) {
    return "{kind " + std::to_string(p.kind) + " id " + std::to_string(p.id) + " x " + headless::Atom(p.x).text() +
           " y " + headless::Atom(p.y).text() + " modifiers " + std::to_string(p.modifiers) +
           (!p.rest_zeroed ? "" : *p.rest_zeroed ? " rest zeroed" : " rest NOT zeroed") + "}";
}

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

// A console text may hold line breaks; the trace keeps one line a happening.
std::string one_line(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string or_dash(const std::string& s) { return s.empty() ? std::string("-") : s; }

// An atom as the host writes it, appended without a string of its own:
// the numbers of outlets and calls are most of a long run's trace.
void append_float(std::string& out, double v) {
    const double mag = std::fabs(v);
    if (std::isnan(v) || std::isinf(v) || (mag != 0 && (mag < 1e-4 || mag >= 1e15))) {
        out += headless::Atom(v).text();
        return;
    }
    char buf[400];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6).ptr;
    const char* last = end;
    while (last > buf && last[-1] == '0') {
        --last;
    }
    out.append(buf, static_cast<size_t>(last - buf));
}
void append_atom(std::string& out, const headless::Atom& a) {
    switch (a.kind) {
    case headless::Atom::Kind::Long: {
        char buf[24];
        out.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, a.l).ptr - buf));
        return;
    }
    case headless::Atom::Kind::Float:
        append_float(out, a.f);
        return;
    default:
        out += a.text();
        return;
    }
}
// Symbols may need quoting to be read back; numbers never do.
void append_atoms(std::string& out, const headless::Atoms& atoms) {
    const bool numbers = std::all_of(atoms.begin(), atoms.end(), [](const headless::Atom& a) {
        return a.kind == headless::Atom::Kind::Long || a.kind == headless::Atom::Kind::Float;
    });
    if (!numbers) {
        out += headless::atoms_text(atoms);
        return;
    }
    for (size_t i = 0; i < atoms.size(); ++i) {
        if (i > 0) {
            out += ' ';
        }
        append_atom(out, atoms[i]);
    }
}
void append_int(std::string& out, int64_t v) {
    char buf[24];
    out.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
}

class TextSink final : public Sink {
public:
    TextSink(std::ostream& out, size_t subject_width) : out_(out), subject_width_(subject_width) {}

    void write(const Event& event) override {
        std::visit([this](const auto& e) { line(e); }, event);
        if (buffer_.size() >= buffer_limit) {
            flush_buffer();
        }
    }
    void flush() override {
        flush_buffer();
        out_.flush();
    }

private:
    static constexpr size_t buffer_limit = 1 << 16;

    void flush_buffer() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

    void emit(std::string_view kind, std::string_view subject, std::string_view rest) {
        const size_t start = buffer_.size();
        buffer_.append(kind);
        buffer_.resize(start + std::max(kind.size() + 1, kind_width + 1), ' ');
        buffer_.append(subject);
        if (!rest.empty()) {
            buffer_.resize(std::max(buffer_.size() + 1, start + kind_width + 1 + subject_width_ + 1), ' ');
            buffer_.append(rest);
        }
        const bool breaks = std::any_of(buffer_.begin() + static_cast<std::ptrdiff_t>(start), buffer_.end(),
                                        [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
        if (breaks) {
            const std::string text = buffer_.substr(start);
            buffer_.resize(start);
            buffer_ += one_line(text);
        }
        buffer_ += '\n';
    }

    void line(const Load& e) {
        emit("load", "-",
             e.patch + ": " + std::to_string(e.boxes) + " boxes, " + std::to_string(e.placeholders) +
                 " placeholders, " + std::to_string(e.connected) + " lines connected");
    }
    void line(const Note& e) {
        emit("note", !e.box.empty() ? e.box : e.view ? "view " + std::to_string(*e.view) : "-", e.text);
    }
    void line(const Attribute& e) {
        emit("attr", e.box, e.name + (e.value.empty() ? "" : " " + headless::atoms_text(e.value)));
    }
    void line(const Assist& e) { emit("assist", e.box, e.kind + " " + std::to_string(e.index) + ": " + e.text); }
    void line(const Queued& e) {
        if (e.queue.empty()) {
            emit("queued", "-", "nothing");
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
        emit("queued", or_dash(e.box), rest);
    }
    void line(const Step& e) {
        subject_.assign("line ");
        append_int(subject_, e.line);
        emit("step", subject_, e.text);
    }
    void line(const Outlet& e) {
        rest_.clear();
        append_int(rest_, e.outlet);
        const size_t number = rest_.size();
        rest_ += ' ';
        rest_ += e.type;
        if (!e.selector.empty() || !e.args.empty()) {
            rest_.resize(std::max(rest_.size() + 1, number + 1 + type_width + 1), ' ');
        }
        if (!e.selector.empty()) {
            rest_ += e.selector;
            if (!e.args.empty()) {
                rest_ += ' ';
            }
        }
        append_atoms(rest_, e.args);
        emit("out", e.box, rest_);
    }
    void line(const Received& e) {
        rest_.assign(e.method);
        for (const auto& arg : e.args) {
            rest_ += ' ';
            if (arg.kind == Arg::Kind::atom) {
                append_atom(rest_, arg.atom);
            } else {
                rest_ += arg_text(arg);
            }
        }
        if (e.pointer) {
            rest_ += ' ';
            rest_ += pointer_text(*e.pointer);
        }
        emit("recv", e.box, rest_);
    }
    void line(const Console& e) {
        emit(level_name(e.level), or_dash(e.box), e.sender.empty() ? e.text : e.sender + ": " + e.text);
    }
    void line(const State& e) {
        std::string subject = !e.box.empty() ? e.box : e.view ? "view " + std::to_string(*e.view) : "-";
        std::string rest = e.kind;
        if (!e.box.empty() && e.view) {
            rest += " view " + std::to_string(*e.view);
        }
        rest += readable_detail(e);
        emit("state", subject, rest);
    }
    void line(const Violation& e) { emit("violation", "-", e.kind + ": " + e.detail); }

    std::ostream& out_;
    size_t subject_width_;
    // Reused for every line: no allocation once they have grown.
    std::string buffer_;
    std::string rest_;
    std::string subject_;
};

}  // namespace

std::unique_ptr<Sink> text_sink(std::ostream& out, size_t subject_width) {
    return std::make_unique<TextSink>(out, subject_width);
}

}  // namespace runner::trace
