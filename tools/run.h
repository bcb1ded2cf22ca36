// One run of the main job: open the patch, play the script, trace it all,
// then picture and save what is left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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

// The exit status: 0 when the run went through, 1 when it failed (the
// reason on `err`).
int run(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace runner
