// The trace for programs: one JSON object a line, keys in a fixed order,
// "event" first. Written by hand into one reused buffer: a long run writes
// millions of lines, and a document tree per line cost more than the run.
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "trace.h"

namespace runner::trace {
namespace {

class Line {
public:
    void clear() { text_.clear(); }
    const std::string& text() const { return text_; }

    void raw(std::string_view s) { text_.append(s); }
    void key(std::string_view k) {
        text_ += text_.empty() ? '{' : ',';
        text_ += '"';
        text_.append(k);
        text_ += "\":";
    }
    void null() { text_.append("null"); }
    void boolean(bool b) { text_.append(b ? "true" : "false"); }
    void integer(int64_t v) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        text_.append(buf, static_cast<size_t>(end - buf));
    }
    // As the JSON library prints a double, shortest form and all, so that
    // the lines read as they always have.
    void number(double v) {
        if (!std::isfinite(v)) {
            null();
            return;
        }
        char buf[64];
        char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
        text_.append(buf, static_cast<size_t>(end - buf));
    }
    // Texts from patches and objects need not be valid UTF-8; the line must
    // still be JSON: each broken sequence becomes one U+FFFD, and the byte
    // that broke it is read again as the start of the next.
    void string(std::string_view s) {
        text_ += '"';
        size_t i = 0;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x80) {
                escape_ascii(c);
                ++i;
                continue;
            }
            const size_t length = sequence_length(s, i);
            if (length == 0) {
                text_.append("\xEF\xBF\xBD");
                i += broken_length(s, i);
            } else {
                text_.append(s.substr(i, length));
                i += length;
            }
        }
        text_ += '"';
    }
    void string_or_null(const std::string& s) {
        if (s.empty()) {
            null();
        } else {
            string(s);
        }
    }
    void end() { text_.append("}\n"); }

private:
    void escape_ascii(unsigned char c) {
        switch (c) {
        case '"':
            text_.append("\\\"");
            return;
        case '\\':
            text_.append("\\\\");
            return;
        case '\b':
            text_.append("\\b");
            return;
        case '\f':
            text_.append("\\f");
            return;
        case '\n':
            text_.append("\\n");
            return;
        case '\r':
            text_.append("\\r");
            return;
        case '\t':
            text_.append("\\t");
            return;
        default:
            break;
        }
        if (c < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            const char u[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            text_.append(u, sizeof u);
        } else {
            text_ += static_cast<char>(c);
        }
    }
    // The allowed range of the byte after a lead byte, which rules out
    // overlong forms, surrogates and code points past U+10FFFF.
    static bool second_ok(unsigned char lead, unsigned char b) {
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
    static size_t lead_length(unsigned char lead) {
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
    static size_t sequence_length(std::string_view s, size_t i) {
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
    static size_t broken_length(std::string_view s, size_t i) {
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

    std::string text_;
};

void atom(Line& j, const headless::Atom& a) {
    switch (a.kind) {
    case headless::Atom::Kind::Long:
        j.integer(a.l);
        return;
    case headless::Atom::Kind::Float:
        j.number(a.f);
        return;
    case headless::Atom::Kind::Symbol:
        j.string(a.s);
        return;
    case headless::Atom::Kind::Object:
        j.raw("{\"object\":null}");
        return;
    }
    j.null();
}

void atoms(Line& j, const headless::Atoms& list) {
    j.raw("[");
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            j.raw(",");
        }
        atom(j, list[i]);
    }
    j.raw("]");
}

void arg(Line& j, const Arg& a) {
    switch (a.kind) {
    case Arg::Kind::atom:
        atom(j, a.atom);
        return;
    case Arg::Kind::view:
        j.raw("{\"view\":");
        j.integer(a.view);
        j.raw("}");
        return;
    case Arg::Kind::box:
        j.raw("{\"box\":");
        j.string(a.box);
        j.raw("}");
        return;
    case Arg::Kind::object:
        j.raw("{\"object\":null}");
        return;
    }
    j.null();
}

void optional_int(Line& j, const std::optional<int>& v) {
    if (v) {
        j.integer(*v);
    } else {
        j.null();
    }
}

void fields(Line& j, const Load& e) {
    j.key("event"), j.string("load");
    j.key("patch"), j.string(e.patch);
    j.key("boxes"), j.integer(static_cast<int64_t>(e.boxes));
    j.key("placeholders"), j.integer(static_cast<int64_t>(e.placeholders));
    j.key("connected"), j.integer(static_cast<int64_t>(e.connected));
}
void fields(Line& j, const Note& e) {
    j.key("event"), j.string("note");
    j.key("text"), j.string(e.text);
    if (!e.kind.empty()) {
        j.key("kind"), j.string(e.kind);
        j.key("box"), j.string_or_null(e.box);
        j.key("view"), optional_int(j, e.view);
    }
}
void fields(Line& j, const Attribute& e) {
    j.key("event"), j.string("attribute");
    j.key("box"), j.string(e.box);
    j.key("name"), j.string(e.name);
    j.key("value"), atoms(j, e.value);
}
void fields(Line& j, const Assist& e) {
    j.key("event"), j.string("assist");
    j.key("box"), j.string(e.box);
    j.key("kind"), j.string(e.kind);
    j.key("index"), j.integer(e.index);
    j.key("text"), j.string(e.text);
}
void fields(Line& j, const Queued& e) {
    j.key("event"), j.string("queued");
    j.key("queue"), j.string_or_null(e.queue);
    j.key("box"), j.string_or_null(e.box);
    j.key("object"), j.string_or_null(e.object);
    j.key("call"), j.string_or_null(e.call);
    j.key("due");
    if (e.due) {
        j.number(*e.due);
    } else {
        j.null();
    }
}
void fields(Line& j, const Step& e) {
    j.key("event"), j.string("step");
    j.key("line"), j.integer(e.line);
    j.key("text"), j.string(e.text);
}
void fields(Line& j, const Outlet& e) {
    j.key("event"), j.string("outlet");
    j.key("box"), j.string(e.box);
    j.key("outlet"), j.integer(e.outlet);
    j.key("type"), j.string(e.type);
    if (e.type == "anything") {
        j.key("selector"), j.string(e.selector);
    }
    // A single number stands alone; a list or a message's arguments are an array; a bang has none.
    j.key("value");
    if ((e.type == "int" || e.type == "float") && e.args.size() == 1) {
        atom(j, e.args.front());
    } else if (e.type == "bang") {
        j.null();
    } else {
        atoms(j, e.args);
    }
}
void fields(Line& j, const Received& e) {
    j.key("event"), j.string("received");
    j.key("box"), j.string(e.box);
    j.key("method"), j.string(e.method);
    j.key("args");
    j.raw("[");
    for (size_t i = 0; i < e.args.size(); ++i) {
        if (i > 0) {
            j.raw(",");
        }
        arg(j, e.args[i]);
    }
    j.raw("]");
    if (e.pointer) {
        const Pointer& p = *e.pointer;
        j.raw(",\"pointer\":{\"kind\":");
        j.integer(p.kind);
        j.raw(",\"id\":");
        j.integer(p.id);
        j.raw(",\"x\":");
        j.number(p.x);
        j.raw(",\"y\":");
        j.number(p.y);
        j.raw(",\"modifiers\":");
        j.integer(p.modifiers);
        if (p.rest_zeroed) {
            j.raw(",\"rest_zeroed\":");
            j.boolean(*p.rest_zeroed);
        }
        j.raw("}");
    }
}
void fields(Line& j, const Console& e) {
    j.key("event"), j.string("console");
    j.key("level"), j.string(level_name(e.level));
    j.key("sender"), j.string_or_null(e.sender);
    j.key("box"), j.string_or_null(e.box);
    j.key("text"), j.string(e.text);
}
void fields(Line& j, const State& e) {
    j.key("event"), j.string("state");
    j.key("kind"), j.string(e.kind);
    j.key("box"), j.string_or_null(e.box);
    j.key("view"), optional_int(j, e.view);
    j.key("detail"), j.string(e.detail);
}
void fields(Line& j, const Violation& e) {
    j.key("event"), j.string("violation");
    j.key("kind"), j.string(e.kind);
    j.key("detail"), j.string(e.detail);
}

class JsonlSink final : public Sink {
public:
    explicit JsonlSink(std::ostream& out) : out_(out) {}

    void write(const Event& event) override {
        line_.clear();
        std::visit([this](const auto& e) { fields(line_, e); }, event);
        line_.end();
        out_.write(line_.text().data(), static_cast<std::streamsize>(line_.text().size()));
    }
    void flush() override { out_.flush(); }

private:
    std::ostream& out_;
    Line line_;
};

}  // namespace

std::unique_ptr<Sink> jsonl_sink(std::ostream& out) { return std::make_unique<JsonlSink>(out); }

}  // namespace runner::trace
