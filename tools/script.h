// The input script: one step a line, what a person does and what the patch
// is sent, played into a running patch.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "headless/host.h"

namespace runner {

struct Step {
    enum class Kind {
        press, drag, release, move, doubleclick, wheel, key, keyup, send, view, remove, rename, hold, idle,
        thread, advance, closeview, get, assist, queued, openview
    };
    Kind kind = Kind::idle;
    int line = 0;
    std::string text;  // the line as written, trimmed
    headless::Point point;
    double dx = 0;
    double dy = 0;
    int32_t modifiers = 0;
    int32_t keycode = 0;
    int32_t character = 0;
    std::string name;      // the box a send, delete or rename is for; the subpatcher an openview opens
    std::string new_name;  // rename
    std::string selector;  // send
    size_t args_at = 0;    // send: where its arguments' text starts in `text`, read as the host reads it when sent
    int view = 0;          // view, closeview
    std::vector<Step> inner;  // thread: the one step it runs
    double ms = 0;            // advance
    std::string attribute;    // get
    bool outlet = false;      // assist: an outlet, else an inlet
    int index = 0;            // assist

    // send: the arguments, as written.
    std::string_view args_text() const { return std::string_view(text).substr(args_at); }
};

// What a person does with the pointer, the wheel and the keys: each step
// of these is played into the current view. Reading and playing a script
// both go by this table.
struct InputForm {
    enum class Shape { point, wheel, key };
    std::string_view name;
    Step::Kind kind;
    Shape shape;
    void (*play)(headless::View& view, const Step& step);
};

inline constexpr std::array input_forms{
    InputForm{"press", Step::Kind::press, InputForm::Shape::point,
              [](headless::View& v, const Step& s) { v.press(s.point, s.modifiers); }},
    InputForm{"drag", Step::Kind::drag, InputForm::Shape::point,
              [](headless::View& v, const Step& s) { v.drag(s.point, s.modifiers); }},
    InputForm{"release", Step::Kind::release, InputForm::Shape::point,
              [](headless::View& v, const Step& s) { v.release(s.point, s.modifiers); }},
    InputForm{"move", Step::Kind::move, InputForm::Shape::point,
              [](headless::View& v, const Step& s) { v.move(s.point, s.modifiers); }},
    InputForm{"doubleclick", Step::Kind::doubleclick, InputForm::Shape::point,
              [](headless::View& v, const Step& s) { v.doubleclick(s.point, s.modifiers); }},
    InputForm{"wheel", Step::Kind::wheel, InputForm::Shape::wheel,
              [](headless::View& v, const Step& s) { v.wheel(s.point, s.dx, s.dy, s.modifiers); }},
    InputForm{"key", Step::Kind::key, InputForm::Shape::key,
              [](headless::View& v, const Step& s) { v.key(s.keycode, s.modifiers, s.character); }},
    InputForm{"keyup", Step::Kind::keyup, InputForm::Shape::key,
              [](headless::View& v, const Step& s) { v.keyup(s.keycode, s.modifiers, s.character); }},
};

// The longest message a `send` step takes, after its selector: the host's
// own longest list (its list objects stop there too).
inline constexpr size_t most_send_atoms = 32767;

// The input form of a step, or null for a step that is not input.
inline const InputForm* input_form(Step::Kind kind) {
    for (const InputForm& form : input_forms) {
        if (form.kind == kind) {
            return &form;
        }
    }
    return nullptr;
}

// A whole script held in memory; `origin` names it in messages
// ("ORIGIN:LINE: ...").
std::vector<Step> parse_script(std::string_view origin, std::string_view text);

// Reads the script a step at a time, so that a long run holds one step,
// not the whole script; messages name it "PATH:LINE: ...".
class ScriptReader {
public:
    // `shown` names the file in errors, as the person wrote it.
    ScriptReader(const std::filesystem::path& path, std::string shown);
    // The next step, false at the end; a malformed line throws.
    bool next(Step& step);

private:
    std::string path_;
    std::ifstream in_;
    std::string line_;
    int number_ = 0;
};

// What the trace's layout needs to know of the whole script.
struct ScriptShape {
    int last_line = 0;
    size_t widest_name = 0;  // the longest name a rename gives
};
// Reads every line once and keeps none: the whole script is checked before
// any of it runs.
ScriptShape check_script(const std::filesystem::path& path, const std::string& shown);

struct Patch;
namespace trace {
class Sink;
}

// Called after each step, once the queues are drained, with the view
// input goes to.
using AfterStep = std::function<void(const Step& step, int view)>;

// The error of a drain that never emptied, naming what kept coming back.
std::string never_emptied(Patch& patch, const headless::Host& host,
                          const std::vector<headless::Host::Queued>& returning);

// Plays steps one at a time into the running patch, each checked, traced
// and done as a script's line, the queues drained after it unless held.
// A step naming a box or view that is not there throws, as a run fails.
class ScriptPlayer {
public:
    ScriptPlayer(std::string_view origin, Patch& patch, headless::Host& host, trace::Sink& trace);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;
    void play(const Step& step);
    int current_view() const;  // the view input goes to

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Plays the steps (none without a script); draining the host's queues after each unless held.
// A step naming a box or view that is not there fails the run there.
// Returns the number of the view input went to last.
int run_script(ScriptReader* script, std::string_view origin, Patch& patch, headless::Host& host,
               trace::Sink& trace, const AfterStep& after_step = {});

}  // namespace runner
