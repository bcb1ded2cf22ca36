// Each record's fields, walked once for both traces: in the order the JSON
// line writes them, each with the key it has there and the place it takes
// in the text line (the subject column, or a piece of the rest with the
// words around it). The writers (trace_text.cpp, trace_jsonl.cpp) say how
// a value of each kind is written.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "trace.h"

namespace runner::trace::walk {

// Where a field stands in the rest of the text line, and the words around
// it there. (A field that is the text's subject is walked as one.)
struct In {
    enum class Where : uint8_t { none, rest };
    Where where = Where::none;
    std::string_view lead;  // before the value
    std::string_view tail;  // after it
    bool if_any = false;    // lead and tail only around a value that is not empty
    size_t width = 0;       // the value and the space after it padded to this, when more follows
    bool json = true;       // a key of the JSON line as well
    bool first = false;     // the first key of a JSON object inside the line
};

inline constexpr In json_only{};
constexpr In rest(std::string_view lead = {}, std::string_view tail = {}) {
    return {In::Where::rest, lead, tail, false, 0, true};
}
constexpr In rest_if_any(std::string_view lead = {}, std::string_view tail = {}) {
    return {In::Where::rest, lead, tail, true, 0, true};
}
constexpr In first(In in) {
    in.first = true;
    return in;
}

// A JSON key or the line's start as the JSON line writes it, `,"name":`
// and `{"event":"name"`, made as the program is compiled: each is one copy.
class Json {
public:
    static consteval Json key(const char* name) { return Json(",\"", name, "\":"); }
    static consteval Json event(const char* name) { return Json("{\"event\":\"", name, "\""); }
    std::string_view text() const { return {text_, size_}; }

private:
    consteval Json(const char* before, const char* name, const char* after) {
        for (const char* part : {before, name, after}) {
            for (; *part != '\0'; ++part) {
                text_[size_++] = *part;
            }
        }
    }
    char text_[32] = {};
    size_t size_ = 0;
};

// A field's key: written "name" in the walk.
struct Key {
    consteval Key(const char* name) : json(Json::key(name)) {}
    Json json;
};
struct EventName {
    consteval EventName(const char* name) : json(Json::event(name)) {}
    Json json;
};

// Kinds of value beside text, numbers, optional ones and flags.
struct Word {
    std::string_view s;  // holds no line break
};
struct Nullable {
    std::string_view s;  // null in JSON when empty
};
struct HostAtoms {
    const headless::Atoms& atoms;  // the host's own text, read back as the same atoms
};
struct OutletValue {
    std::string_view type;
    std::span<const headless::Atom> args;
};
struct Args {
    headless::AtomsView args;
    std::span<const Named> named;
};

inline bool empty(std::string_view s) { return s.empty(); }
inline bool empty(Nullable v) { return v.s.empty(); }
inline bool empty(Word v) { return v.s.empty(); }
inline bool empty(const HostAtoms& v) { return v.atoms.empty(); }
inline bool empty(const OutletValue& v) { return v.args.empty(); }
inline bool empty(const Args& v) { return v.args.empty(); }
template <class T>
bool empty(const std::optional<T>& v) {
    return !v;
}
inline bool empty(int64_t) { return false; }
inline bool empty(double) { return false; }
inline bool empty(bool) { return false; }

// The host gives the cursor's display counter; a person wants to know
// whether the cursor can be seen.
inline std::string readable_detail(const State& e) {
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

inline int64_t count(size_t n) { return static_cast<int64_t>(n); }

// A writer W has begin(event, text kind); subject(text) and subject(box,
// view) (the box, else the view, else "-"), the text's alone;
// subject_field(key, value, lead), a field that is the text's subject;
// field(key, value, In); text_only(f), the text f() gives, in the rest;
// open(key, In), close(In) around a JSON object; and end().
template <class W>
void fields(W& w, const Load& e) {
    w.begin("load", "load");
    w.subject("-");
    w.field("patch", std::string_view(e.patch), rest());
    w.field("boxes", count(e.boxes), rest(": ", " boxes"));
    w.field("placeholders", count(e.placeholders), rest(", ", " placeholders"));
    w.field("connected", count(e.connected), rest(", ", " lines connected"));
}

template <class W>
void fields(W& w, const Note& e) {
    w.begin("note", "note");
    w.subject(e.box, e.view);
    w.field("text", std::string_view(e.text), rest());
    if (!e.kind.empty()) {
        w.field("kind", std::string_view(e.kind), json_only);
        w.field("box", Nullable{e.box}, json_only);
        w.field("view", e.view, json_only);
    }
}

template <class W>
void fields(W& w, const Attribute& e) {
    w.begin("attribute", "attr");
    w.subject_field("box", std::string_view(e.box));
    w.field("name", std::string_view(e.name), rest());
    w.field("value", HostAtoms{e.value}, rest_if_any(" "));
}

template <class W>
void fields(W& w, const Assist& e) {
    w.begin("assist", "assist");
    w.subject_field("box", std::string_view(e.box));
    w.field("kind", std::string_view(e.kind), rest());
    w.field("index", int64_t{e.index}, rest(" "));
    w.field("text", std::string_view(e.text), rest(": "));
}

template <class W>
void fields(W& w, const Queued& e) {
    // Nothing waiting reads "nothing"; the rest is then JSON's alone.
    const bool none = e.queue.empty();
    w.begin("queued", "queued");
    w.subject(none || e.box.empty() ? std::string_view("-") : std::string_view(e.box));
    if (none) {
        w.text_only([] { return std::string_view("nothing"); });
    }
    w.field("queue", Nullable{e.queue}, rest());
    w.field("box", Nullable{e.box}, json_only);
    w.field("object", Nullable{e.object}, none ? json_only : rest_if_any(" "));
    w.field("call", Nullable{e.call}, none ? json_only : rest_if_any(" "));
    w.field("due", e.due, none ? json_only : rest_if_any(" at ", " ms"));
}

// The lines of nearly every step.
template <class W>
void fields(W& w, const Step& e) {
    w.begin("step", "step");
    w.subject_field("line", int64_t{e.line}, "line ");
    w.field("text", e.text, rest());
}

template <class W>
void fields(W& w, const Outlet& e) {
    In type = rest(" ");
    type.width = 8;  // "anything"
    w.begin("outlet", "out");
    w.subject_field("box", e.box);
    w.field("outlet", int64_t{e.outlet}, rest());
    w.field("type", Word{e.type}, type);
    // The text shows any selector; JSON, an anything's.
    In selector = rest_if_any({}, e.args.empty() ? "" : " ");
    selector.json = e.type == "anything";
    w.field("selector", e.selector, selector);
    // A single number stands alone; a list or a message's arguments are an array; a bang has none.
    w.field("value", OutletValue{e.type, e.args}, rest());
}

template <class W>
void fields(W& w, const Received& e) {
    w.begin("received", "recv");
    w.subject_field("box", e.box);
    w.field("method", e.method, rest());
    w.field("args", Args{e.args, e.named}, rest());
    if (e.pointer) {
        const Pointer& p = *e.pointer;
        w.open("pointer", rest(" {"));
        w.field("kind", p.kind, first(rest("kind ")));
        w.field("id", p.id, rest(" id "));
        w.field("x", p.x, rest(" x "));
        w.field("y", p.y, rest(" y "));
        w.field("modifiers", p.modifiers, rest(" modifiers "));
        if (p.rest_zeroed) {
            w.field("rest_zeroed", *p.rest_zeroed, rest(*p.rest_zeroed ? " rest zeroed" : " rest NOT zeroed"));
        }
        w.close(rest("}"));
    }
}

template <class W>
void fields(W& w, const Console& e) {
    w.begin("console", level_name(e.level));
    w.subject(e.box.empty() ? std::string_view("-") : std::string_view(e.box));
    w.field("level", Word{level_name(e.level)}, json_only);
    w.field("sender", Nullable{e.sender}, rest_if_any({}, ": "));
    w.field("box", Nullable{e.box}, json_only);
    w.field("text", std::string_view(e.text), rest());
}

template <class W>
void fields(W& w, const State& e) {
    w.begin("state", "state");
    w.subject(e.box, e.view);
    w.field("kind", std::string_view(e.kind), rest());
    w.field("box", Nullable{e.box}, json_only);
    w.field("view", e.view, e.box.empty() ? json_only : rest_if_any(" view "));
    w.field("detail", std::string_view(e.detail), json_only);
    w.text_only([&e] { return readable_detail(e); });
}

template <class W>
void fields(W& w, const Violation& e) {
    w.begin("violation", "violation");
    w.subject("-");
    w.field("kind", std::string_view(e.kind), rest());
    w.field("detail", std::string_view(e.detail), rest(": "));
}

}  // namespace runner::trace::walk
