// The trace for people: one line a happening, in three columns (what, whom,
// the rest), the first two padded so that a run reads down the page.
#include <algorithm>
#include <charconv>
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

class TextSink final : public Sink {
public:
    TextSink(std::ostream& out, size_t subject_width) : out_(out), subject_width_(subject_width) {}

    void write(const Event& event) override {
        std::visit([this](const auto& e) { line(e); }, event);
    }
    void flush() override { out_.flush(); }

private:
    void emit(std::string_view kind, const std::string& subject, const std::string& rest) {
        std::string text(kind);
        text.resize(std::max(text.size() + 1, kind_width + 1), ' ');
        text += subject;
        if (!rest.empty()) {
            text.resize(std::max(text.size() + 1, kind_width + 1 + subject_width_ + 1), ' ');
            text += rest;
        }
        if (text.find_first_of("\n\r\t") == std::string::npos) {
            text += '\n';
            out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        } else {
            out_ << one_line(text) << '\n';
        }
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
    void line(const Step& e) { emit("step", "line " + std::to_string(e.line), e.text); }
    void line(const Outlet& e) {
        std::string rest = std::to_string(e.outlet) + " " + e.type;
        if (!e.selector.empty() || !e.args.empty()) {
            rest.resize(std::max(rest.size() + 1, std::to_string(e.outlet).size() + 1 + type_width + 1), ' ');
        }
        if (!e.selector.empty()) {
            rest += e.selector;
            rest += e.args.empty() ? "" : " ";
        }
        rest += headless::atoms_text(e.args);
        emit("out", e.box, rest);
    }
    void line(const Received& e) {
        std::string rest = e.method;
        for (const auto& arg : e.args) {
            rest += ' ';
            rest += arg_text(arg);
        }
        if (e.pointer) {
            rest += ' ';
            rest += pointer_text(*e.pointer);
        }
        emit("recv", e.box, rest);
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
};

}  // namespace

std::unique_ptr<Sink> text_sink(std::ostream& out, size_t subject_width) {
    return std::make_unique<TextSink>(out, subject_width);
}

}  // namespace runner::trace
