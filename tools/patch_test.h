// `zelvane-host test`: patch cases run and held against the traces they are
// expected to give.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace runner {

struct TestOptions {
    std::vector<std::filesystem::path> paths;  // case scripts, patches, or folders searched for cases
    std::string filter;                        // names to keep: a part of the name, or a pattern with * and ?
    int jobs = 1;
    bool update = false;  // write the expected traces from these runs
    std::optional<std::filesystem::path> junit;
    std::vector<std::filesystem::path> search_path;
};

// 0 when every case passed, 1 when one failed, 2 when one could not be run
// at all (or nothing could be found to run).
int test(const TestOptions& options, std::ostream& out, std::ostream& err);

}  // namespace runner
