// The playground page's way into the runner (the web build alone): one
// session at a time, opened from a patch file in the page's own file
// system, played a script line at a time. Each call answers JSON text that
// stays valid until the next call.
#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>

#include "failure.h"
#include "run.h"
#include "scene.h"

namespace {

struct Open {
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<runner::Session> session;
};

std::unique_ptr<Open> current;
std::string answer;
// How long the last scene took to make and to write, in milliseconds.
double scene_made_ms = 0;
double scene_written_ms = 0;

const char* reply(nlohmann::json value) {
    answer = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

std::string take(std::ostringstream& s) {
    std::string text = s.str();
    s.str({});
    s.clear();
    return text;
}

// What the runner would say last on standard error: its failure's own text.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

extern "C" {

// Opens the patch (a path in the page's file system, named in messages as
// given). A file that is no patch leaves the session before it open; a
// patch that is, closes it first: the modules are linked in, so two hosts
// at once would share each module's state.
EMSCRIPTEN_KEEPALIVE const char* page_open(const char* patch, int presentation, int in_live, int last_line) {
    runner::RunOptions options;
    options.patch = runner::path_from_utf8(patch);
    options.presentation = presentation != 0;
    options.in_live = in_live != 0;
    try {
        runner::Session::check(options);
    } catch (const std::exception& e) {
        return reply({{"ok", false}, {"error", e.what()}, {"trace", ""}, {"kept", current != nullptr}});
    }
    if (current) {
        current->session->close();
        current.reset();
    }
    auto next = std::make_unique<Open>();
    try {
        next->session = std::make_unique<runner::Session>(options, next->out, next->err, last_line);
    } catch (const std::exception& e) {
        const std::string trace = take(next->out);
        return reply({{"ok", false}, {"error", e.what()}, {"trace", trace}, {"said", take(next->err)}, {"kept", false}});
    }
    current = std::move(next);
    return reply({{"ok", true}, {"trace", take(current->out)}, {"said", take(current->err)},
                  {"clocks", current->session->clocks_set()}});
}

// The line as line `number` of the script.
EMSCRIPTEN_KEEPALIVE const char* page_play(const char* line, int number) {
    if (!current) {
        return reply({{"ok", false}, {"error", "no patch is open"}});
    }
    try {
        current->session->play(line, number);
    } catch (const std::exception& e) {
        return reply({{"ok", false}, {"error", first_line(e.what())}, {"trace", take(current->out)},
                      {"clocks", current->session->clocks_set()}});
    }
    return reply({{"ok", true}, {"trace", take(current->out)}, {"said", take(current->err)},
                  {"clocks", current->session->clocks_set()}});
}

EMSCRIPTEN_KEEPALIVE const char* page_scene() {
    if (!current) {
        return reply(nullptr);
    }
    const double start = emscripten_get_now();
    const runner::scene::Scene scene = current->session->make_scene();
    const double made = emscripten_get_now();
    answer = runner::scene::to_json(scene);
    scene_made_ms = made - start;
    scene_written_ms = emscripten_get_now() - made;
    return answer.c_str();
}

// The time page_scene took last, in its parts.
EMSCRIPTEN_KEEPALIVE const char* page_scene_times() {
    return reply({{"make", scene_made_ms}, {"write", scene_written_ms}});
}

// Writes the patch as it now stands to the path, with the runner's saver.
EMSCRIPTEN_KEEPALIVE const char* page_save(const char* out) {
    if (!current) {
        return reply({{"ok", false}, {"error", "no patch is open"}});
    }
    try {
        current->session->save(runner::path_from_utf8(out));
    } catch (const std::exception& e) {
        return reply({{"ok", false}, {"error", e.what()}});
    }
    return reply({{"ok", true}});
}

// Frees every box of the open patch, as the runner does at a run's end.
EMSCRIPTEN_KEEPALIVE const char* page_close() {
    if (!current) {
        return reply({{"ok", true}, {"trace", ""}});
    }
    const int status = current->session->close();
    const std::string trace = take(current->out);
    const std::string said = take(current->err);
    current.reset();
    return reply({{"ok", status == 0}, {"trace", trace}, {"said", said}});
}

}  // extern "C"
