// The trace for programs: one JSON object a line, keys in a fixed order,
// "event" first.
#include <nlohmann/json.hpp>

#include "trace.h"

namespace runner::trace {
namespace {

using json = nlohmann::ordered_json;

json atom_json(const headless::Atom& atom) {
    switch (atom.kind) {
    case headless::Atom::Kind::Long:
        return atom.l;
    case headless::Atom::Kind::Float:
        return atom.f;
    case headless::Atom::Kind::Symbol:
        return atom.s;
    case headless::Atom::Kind::Object:
        return json{{"object", nullptr}};
    }
    return nullptr;
}

json arg_json(const Arg& arg) {
    switch (arg.kind) {
    case Arg::Kind::atom:
        return atom_json(arg.atom);
    case Arg::Kind::view:
        return json{{"view", arg.view}};
    case Arg::Kind::box:
        return json{{"box", arg.box}};
    case Arg::Kind::object:
        return json{{"object", nullptr}};
    }
    return nullptr;
}

json or_null(const std::string& s) { return s.empty() ? json(nullptr) : json(s); }

json to_json(const Load& e) {
    return {{"event", "load"}, {"patch", e.patch}, {"boxes", e.boxes}, {"placeholders", e.placeholders},
            {"connected", e.connected}};
}
json to_json(const Note& e) {
    json j = {{"event", "note"}, {"text", e.text}};
    if (!e.kind.empty()) {
        j["kind"] = e.kind;
        j["box"] = or_null(e.box);
        j["view"] = e.view ? json(*e.view) : json(nullptr);
    }
    return j;
}
json to_json(const Attribute& e) {
    json value = json::array();
    for (const auto& a : e.value) {
        value.push_back(atom_json(a));
    }
    return {{"event", "attribute"}, {"box", e.box}, {"name", e.name}, {"value", std::move(value)}};
}
json to_json(const Assist& e) {
    return {{"event", "assist"}, {"box", e.box}, {"kind", e.kind}, {"index", e.index}, {"text", e.text}};
}
json to_json(const Queued& e) {
    return {{"event", "queued"}, {"queue", or_null(e.queue)}, {"box", or_null(e.box)}, {"object", or_null(e.object)},
            {"call", or_null(e.call)}, {"due", e.due ? json(*e.due) : json(nullptr)}};
}
json to_json(const Step& e) { return {{"event", "step"}, {"line", e.line}, {"text", e.text}}; }
json to_json(const Outlet& e) {
    json j = {{"event", "outlet"}, {"box", e.box}, {"outlet", e.outlet}, {"type", e.type}};
    if (e.type == "anything") {
        j["selector"] = e.selector;
    }
    // A single number stands alone; a list or a message's arguments are an array; a bang has none.
    if ((e.type == "int" || e.type == "float") && e.args.size() == 1) {
        j["value"] = atom_json(e.args.front());
    } else if (e.type == "bang") {
        j["value"] = nullptr;
    } else {
        json values = json::array();
        for (const auto& a : e.args) {
            values.push_back(atom_json(a));
        }
        j["value"] = std::move(values);
    }
    return j;
}
json to_json(const Received& e) {
    json args = json::array();
    for (const auto& arg : e.args) {
        args.push_back(arg_json(arg));
    }
    json j = {{"event", "received"}, {"box", e.box}, {"method", e.method}, {"args", std::move(args)}};
    if (e.pointer) {
        j["pointer"] = {{"kind", e.pointer->kind}, {"id", e.pointer->id},  {"x", e.pointer->x},
                        {"y", e.pointer->y},       {"modifiers", e.pointer->modifiers}};
        if (e.pointer->rest_zeroed) {
            j["pointer"]["rest_zeroed"] = *e.pointer->rest_zeroed;
        }
    }
    return j;
}
json to_json(const Console& e) {
    return {{"event", "console"}, {"level", level_name(e.level)}, {"sender", or_null(e.sender)},
            {"box", or_null(e.box)}, {"text", e.text}};
}
json to_json(const State& e) {
    return {{"event", "state"}, {"kind", e.kind}, {"box", or_null(e.box)},
            {"view", e.view ? json(*e.view) : json(nullptr)}, {"detail", e.detail}};
}
json to_json(const Violation& e) { return {{"event", "violation"}, {"kind", e.kind}, {"detail", e.detail}}; }

class JsonlSink final : public Sink {
public:
    explicit JsonlSink(std::ostream& out) : out_(out) {}

    void write(const Event& event) override {
        json j = std::visit([](const auto& e) { return to_json(e); }, event);
        // Texts from patches and objects need not be valid UTF-8; the line must still be JSON.
        out_ << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    }
    void flush() override { out_.flush(); }

private:
    std::ostream& out_;
};

}  // namespace

std::unique_ptr<Sink> jsonl_sink(std::ostream& out) { return std::make_unique<JsonlSink>(out); }

}  // namespace runner::trace
