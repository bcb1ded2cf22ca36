// What a run shows: every happening, in order, handed to one sink that
// writes it for people (text) or programs (jsonl).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "headless/host.h"

namespace runner::trace {

// An argument of a received call; object atoms are named for what they are.
struct Arg {
    enum class Kind { atom, view, box, object };
    Kind kind = Kind::atom;
    headless::Atom atom;
    int view = -1;
    std::string box;
};

struct Pointer {
    int64_t kind = 0;
    int64_t id = 0;
    double x = 0;
    double y = 0;
    int64_t modifiers = 0;
    // Whether the record was zero past its fields, when the receiver says.
    std::optional<bool> rest_zeroed;
};

struct Load {
    std::string patch;  // file name
    size_t boxes = 0;
    size_t placeholders = 0;
    size_t connected = 0;
};
struct Note {
    std::string text;
    // What nobody took: "unheard_press", "unheard_wheel", "unheard_key",
    // "no_handler"; empty for the runner's own notes.
    std::string kind;
    std::string box;  // no_handler: the box that lacks it
    std::optional<int> view;
};
struct Step {
    int line = 0;
    std::string text;
};
struct Outlet {
    std::string box;
    int outlet = 0;
    std::string type;  // int, float, bang, list, or anything (a message with its own selector)
    std::string selector;  // anything: the message's selector
    headless::Atoms args;
};
struct Received {
    std::string box;
    std::string method;
    std::vector<Arg> args;
    std::optional<Pointer> pointer;  // the mt_ family: the event record after the view
};
struct Console {
    headless::Level level = headless::Level::post;
    std::string sender;
    std::string box;  // empty when no box sent it
    std::string text;
};
struct State {
    std::string kind;
    std::string box;               // empty when it concerns no box
    std::optional<int> view;
    std::string detail;
};
struct Violation {
    std::string kind;
    std::string detail;
};
// What the script asked to read.
struct Attribute {
    std::string box;
    std::string name;
    headless::Atoms value;
};
struct Assist {
    std::string box;
    std::string kind;  // inlet or outlet
    int index = 0;
    std::string text;
};
struct Queued {
    std::string queue;  // main, low, clock; empty when nothing waits
    std::string box;
    std::string object;
    std::string call;
    std::optional<double> due;  // clocks
};

using Event = std::variant<Load, Note, Step, Outlet, Received, Console, State, Violation, Attribute, Assist, Queued>;

class Sink {
public:
    virtual ~Sink() = default;
    virtual void write(const Event& event) = 0;
    // Lines are buffered; the runner flushes them after each step.
    virtual void flush() = 0;
};

// Names are padded to `subject_width` so that the columns line up.
std::unique_ptr<Sink> text_sink(std::ostream& out, size_t subject_width);
std::unique_ptr<Sink> jsonl_sink(std::ostream& out);
// The same sink, written from one thread at a time: the scheduler thread
// and the main thread both trace.
std::unique_ptr<Sink> locked_sink(std::unique_ptr<Sink> sink);

std::string_view level_name(headless::Level level);
std::string_view state_kind_name(headless::StateChange::Kind kind);
std::string_view atom_type_name(const headless::Atom& atom);

}  // namespace runner::trace
