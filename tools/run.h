// One run of the main job: open the patch, play the script, trace it all,
// then picture and save what is left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "scene.h"

namespace runner {

struct RunOptions {
    std::filesystem::path patch;
    std::optional<std::filesystem::path> events;
    std::string trace = "text";
    std::optional<std::filesystem::path> save;
    std::optional<std::filesystem::path> snapshot;
    std::optional<std::filesystem::path> animate;        // an animated GIF of the run
    std::optional<std::filesystem::path> snapshot_each;  // a folder for the same frames as PNG files
    std::optional<std::filesystem::path> scene;          // the view's drawing operations at the end, as JSON
    bool in_live = false;
    bool presentation = false;  // picture the presentation even if the patcher opens in patching
    std::optional<int> snapshot_view;  // the view pictured, else the one input went to last
    int views = 1;
    std::vector<std::filesystem::path> search_path;
    uint64_t drain_generations = 0;  // a drain refilling itself stops after this many; 0: the host's own bound
};

// Paths are UTF-8 text in the runner, made and read through u8string so that
// on Windows libstdc++ does not take them in the ANSI code page.
std::filesystem::path path_from_utf8(std::string_view text);
std::string path_to_utf8(const std::filesystem::path& path);

// A run driven from outside, a line at a time (the playground page): the
// patch opened as `run` opens it (the options' script aside), each line
// played as that line of a script, the trace written to `out` as it goes.
class Session {
public:
    // Throws Failure, as the constructor would, for a patch file that cannot
    // be read or is not a patch; makes no host.
    static void check(const RunOptions& options);
    // The trace's columns are laid out for a script of `last_line` lines.
    // A patch that cannot be opened throws Failure, as `run` fails.
    Session(const RunOptions& options, std::ostream& out, std::ostream& err, int last_line);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A malformed line, or a step naming what is not there, throws Failure
    // with the script's message; the patch stays open.
    void play(std::string_view line, int number);
    // A clock is set: the host's time has something to run.
    bool clocks_set() const;
    // The view input went to last, as --scene pictures it.
    scene::Scene make_scene() const;
    // The same, as --scene writes it.
    std::string scene_json() const;
    void save(const std::filesystem::path& out) const;
    // Frees every box; 1 when the host saw its contract broken.
    int close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The exit status: 0 when the run went through, 1 when it failed (the
// reason on `err`).
int run(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace runner
