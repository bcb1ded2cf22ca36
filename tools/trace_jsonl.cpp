// The trace for programs: one JSON object a line, keys in a fixed order,
// "event" first. Written by hand into the sink's buffer: a long run writes
// millions of lines, and a document tree per line cost more than the run.
#include "json_write.h"
#include "line_buffer.h"
#include "trace.h"

namespace runner::trace {
namespace {

class Line {
public:
    explicit Line(std::string& out) : buffer_(out) {}

    void raw(std::string_view s) { buffer_.append(s); }
    void key(std::string_view k) {
        buffer_.push_back(buffer_.size() == 0 ? '{' : ',');
        buffer_.push_back('"');
        buffer_.append(k);
        buffer_.append("\":", 2);
    }
    void null() { buffer_.append("null", 4); }
    void boolean(bool b) { buffer_.append(b ? "true" : "false"); }
    void integer(int64_t v) { json::integer(buffer_, v); }
    void number(double v) { json::number(buffer_, v, json::Mode::lenient); }
    void string(std::string_view s) { json::string(buffer_, s, json::Mode::lenient); }
    void string_or_null(std::string_view s) {
        if (s.empty()) {
            null();
        } else {
            string(s);
        }
    }
    void atom(const headless::Atom& a) { json::atom(buffer_, a, json::Mode::lenient); }
    void end() { buffer_.append("}\n", 2); }

private:
    LineBuffer buffer_;
};

void atoms(Line& j, std::span<const headless::Atom> list) {
    j.raw("[");
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            j.raw(",");
        }
        j.atom(list[i]);
    }
    j.raw("]");
}

void arg(Line& j, const Arg& a) {
    switch (a.kind) {
    case Arg::Kind::atom:
        j.atom(*a.atom);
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
// The lines of nearly every step: their fixed parts are written whole.
void fields(Line& j, const Step& e) {
    j.raw("{\"event\":\"step\",\"line\":");
    j.integer(e.line);
    j.raw(",\"text\":");
    j.string(e.text);
}
void fields(Line& j, const Outlet& e) {
    j.raw("{\"event\":\"outlet\",\"box\":");
    j.string(e.box);
    j.raw(",\"outlet\":");
    j.integer(e.outlet);
    j.raw(",\"type\":");
    j.string(e.type);
    if (e.type == "anything") {
        j.raw(",\"selector\":");
        j.string(e.selector);
    }
    // A single number stands alone; a list or a message's arguments are an array; a bang has none.
    j.raw(",\"value\":");
    if ((e.type == "int" || e.type == "float") && e.args.size() == 1) {
        j.atom(e.args.front());
    } else if (e.type == "bang") {
        j.null();
    } else {
        atoms(j, e.args);
    }
}
void fields(Line& j, const Received& e) {
    j.raw("{\"event\":\"received\",\"box\":");
    j.string(e.box);
    j.raw(",\"method\":");
    j.string(e.method);
    j.raw(",\"args\":[");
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

}  // namespace

void jsonl_line(std::string& out, const Event& event) {
    Line line(out);
    std::visit([&line](const auto& e) { fields(line, e); }, event);
    line.end();
}

}  // namespace runner::trace
