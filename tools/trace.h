// What a run shows: every happening, in order, handed to one sink that
// writes it for people (text) or programs (jsonl).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "headless/host.h"

namespace runner::trace {

// An object among a received call's arguments, named for what it is.
struct Named {
    enum class Kind { view, box, object };
    size_t index = 0;  // its place among the arguments
    Kind kind = Kind::object;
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
// The records a long run writes millions of hold views of what the host
// and the script already hold, for the time of one write.
struct Step {
    int line = 0;
    std::string_view text;
};
struct Outlet {
    std::string_view box;
    int outlet = 0;
    std::string_view type;  // int, float, bang, list, or anything (a message with its own selector)
    std::string_view selector;  // anything: the message's selector
    std::span<const headless::Atom> args;
};
struct Received {
    std::string_view box;
    std::string_view method;
    // Read where the host holds them, for the time of the write: a long
    // call is not copied to be traced.
    headless::AtomsView args;
    std::vector<Named> named;  // the objects among args, in their order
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

enum class Format { none, text, jsonl };

// The run's one sink. The scheduler thread writes to it as well as the
// main thread, so each line is written under its lock.
class Sink {
public:
    // Text names are padded to `subject_width` so that the columns line up.
    Sink(std::ostream& out, Format format, size_t subject_width);
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    void write(const Event& event);
    // The end of a step: its lines go out in one write. A step that writes
    // without end (a clock running for hours of its time) is drained in
    // large writes on the way.
    void step_done();
    // Everything out now: before the run speaks on standard error or ends.
    void flush();

private:
    void drain();

    std::ostream& out_;
    const Format format_;
    const size_t subject_width_;
    // Held for the time of one line, and the two threads seldom meet: a
    // spin costs less than a mutex on every line.
    class Lock {
    public:
        void lock() {
            while (held_.exchange(true, std::memory_order_acquire)) {
                std::this_thread::yield();
            }
        }
        void unlock() { held_.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> held_{false};
    };
    Lock lock_;
    std::string buffer_;
};

// One line for the event, appended to `out`.
void text_line(std::string& out, const Event& event, size_t subject_width);
void jsonl_line(std::string& out, const Event& event);

std::string_view level_name(headless::Level level);
std::string_view state_kind_name(headless::StateChange::Kind kind);
std::string_view atom_type_name(const headless::Atom& atom);

}  // namespace runner::trace
