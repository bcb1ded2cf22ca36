// Finding patch cases and reading what each asks of its run.
//
// A case is a script NAME.txt with its patch beside it (NAME.maxpat,
// NAME.maxhelp or NAME.json) or named in its header, and its expected trace
// NAME.expected beside it. The header is the comment lines that open the
// script; those starting "# zelvane-host:" give the run's options.
#pragma once

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace runner {

struct TestCase {
    std::string name;  // as the person named its folder, with '/' between levels
    std::filesystem::path script;
    std::filesystem::path patch;
    std::filesystem::path expected;
    std::vector<std::string> run_options;  // for `zelvane-host run`, after the patch and script
    bool jsonl = false;
    std::vector<std::regex> masks;      // parts of lines that may differ between runs
    std::vector<std::string> mask_texts;
    std::string problem;  // why the case cannot be run; empty when it can
};

struct FoundCases {
    std::vector<TestCase> cases;
    std::vector<std::string> problems;  // paths that are no case and hold none
};

FoundCases find_cases(const std::vector<std::filesystem::path>& paths);

// Keeps the names that hold `filter`, or match it where it has * or ?.
bool name_selected(const std::string& name, const std::string& filter);

}  // namespace runner
