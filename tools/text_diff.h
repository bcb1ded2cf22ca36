// Line differences between an expected and an actual text, as hunks of a
// unified diff.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runner {

struct DiffLine {
    enum class Kind { same, removed, added };
    Kind kind;
    std::string_view text;
};

struct Hunk {
    size_t expected_start = 0;  // 0-based first line of each side the hunk covers
    size_t expected_count = 0;
    size_t actual_start = 0;
    size_t actual_count = 0;
    std::vector<DiffLine> lines;
    size_t first_change_actual = 0;  // the actual line at or after which the first change sits
};

std::vector<std::string_view> split_text_lines(std::string_view text);

// A shortest edit script (Myers), cut into hunks with `context` lines of
// each side kept around every change.
std::vector<Hunk> diff_lines(const std::vector<std::string_view>& expected, const std::vector<std::string_view>& actual,
                             size_t context = 3);

}  // namespace runner
