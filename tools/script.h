// The input script: one step a line, what a person does and what the patch
// is sent, played into a running patch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "headless/host.h"

namespace runner {

struct Step {
    enum class Kind {
        press, drag, release, move, doubleclick, wheel, key, keyup, send, view, remove, rename, hold, idle,
        thread, advance, closeview, get, assist, queued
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
    std::string name;      // the box a send, delete or rename is for
    std::string new_name;  // rename
    std::string selector;  // send
    headless::Atoms atoms; // send
    int view = 0;          // view, closeview
    std::vector<Step> inner;  // thread: the one step it runs
    double ms = 0;            // advance
    std::string attribute;    // get
    bool outlet = false;      // assist: an outlet, else an inlet
    int index = 0;            // assist
};

// `origin` names the script in messages ("SCRIPT:LINE: ..."); the whole
// script is checked before any of it runs.
std::vector<Step> parse_script(std::string_view origin, std::string_view text);
std::vector<Step> read_script(const std::string& path);

struct Patch;
namespace trace {
class Sink;
}

// Plays the steps; draining the host's queues after each unless held.
// A step naming a box or view that is not there fails the run there.
// Returns the number of the view input went to last.
int run_script(const std::vector<Step>& steps, std::string_view origin, Patch& patch, headless::Host& host,
                trace::Sink& trace);

}  // namespace runner
