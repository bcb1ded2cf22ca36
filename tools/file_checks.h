// Checks of the files a run reads and writes, made before the run so that
// a bad path costs no run and the person gets the system's reason.
#pragma once

#include <filesystem>

namespace runner {

// Throw a Failure naming the file, `what` it is and why it cannot be used.
void check_readable(const std::filesystem::path& path, const char* what);
// Makes nothing: a failed run leaves no file behind.
void check_writable(const std::filesystem::path& path, const char* what);

}  // namespace runner
