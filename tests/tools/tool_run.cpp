/*
 * Runs the host tool as a child process for tests and turns its raw output into pieces they can
 * compare. A test writes its input into a ScratchDir, passes the paths to run, then cuts
 * Result.out into lines that starting_with and squeeze reduce further. The ScratchDir must outlive
 * the run, since its destructor deletes the folder.
 */
#include "tools/tool_run.h"

#include "child_process.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tool {

std::vector<std::string> Result::out_lines() const { return split_lines(out); }

// Empty lines are kept, but a final newline adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> starting_with(const std::vector<std::string>& lines, std::string_view prefix) {
    std::vector<std::string> found;
    for (const auto& line : lines) {
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

std::string squeeze(std::string_view line) {
    std::string s;
    for (char c : line) {
        if (c != ' ' || s.empty() || s.back() != ' ') {
            s += c;
        }
    }
    return s;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvane-tool-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so path_ can be taken from pattern
    // only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchDir::write(std::string_view name, std::string_view content) const {
    const auto p = path_ / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
    return p;
}

Result run(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    const runner::ChildResult child = runner::run_child(HOST_TOOL, args, folder);
    Result result;
    result.status = child.status;
    result.out = child.out;
    // A failure text takes the place of the child's stderr, so a test that prints err shows it.
    result.err = child.failure.empty() ? child.err : child.failure;
    return result;
}

}  // namespace tool
