// Runs a program as a process of its own and hands back what it printed:
// a patch case that crashes its host takes only its own process down.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace runner {

struct ChildResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
    std::string failure;  // why it could not be started; empty when it was
};

// The program this process runs.
std::filesystem::path own_program();

// Runs `program` in `folder` (this process's own when empty) and waits for
// it to end. Safe to call from several threads at once.
ChildResult run_child(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder = {});

}  // namespace runner
