// Runs the built zelvane-host as a person would, in a scratch folder, and
// hands back its exit status and what it printed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

struct Result {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
    std::vector<std::string> out_lines() const;
};

// In `folder` when one is given, else in the test's own working folder.
Result run(const std::vector<std::string>& args, const std::filesystem::path& folder = {});

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }
    std::filesystem::path write(std::string_view name, std::string_view content) const;

private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
std::vector<std::string> split_lines(const std::string& text);

// The lines of `lines` that start with `prefix`, in order.
std::vector<std::string> starting_with(const std::vector<std::string>& lines, std::string_view prefix);

// Collapses runs of spaces, so that a check does not depend on column widths.
std::string squeeze(std::string_view line);

}  // namespace tool
