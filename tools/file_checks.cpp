#include "file_checks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "failure.h"
#include "run.h"

namespace runner {
namespace {

std::string reason(int error) { return std::strerror(error); }

// The narrow calls would read a Windows path in the ANSI code page.
std::FILE* open_to_read(const std::filesystem::path& path) {
#ifdef _WIN32
    return ::_wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

bool writable(const std::filesystem::path& path) {
#ifdef _WIN32
    return ::_waccess(path.c_str(), 2) == 0;
#else
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

}  // namespace

// The readers of the patch and the script would only say that they could
// not read; the person needs the system's reason.
void check_readable(const std::filesystem::path& path, const char* what) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        throw Failure(path_to_utf8(path) + ": cannot read the " + what + ": " + reason(EISDIR));
    }
    std::FILE* f = open_to_read(path);
    if (!f) {
        throw Failure(path_to_utf8(path) + ": cannot read the " + what + ": " + reason(errno));
    }
    std::fclose(f);
}

// Checked before the run, so that a bad output path costs no run. The file
// itself is not made yet: a failed run leaves nothing behind.
void check_writable(const std::filesystem::path& path, const char* what) {
    auto fail = [&](int error) { throw Failure(path_to_utf8(path) + ": cannot write the " + what + ": " + reason(error)); };
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        fail(EISDIR);
    }
    const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    const auto status = std::filesystem::status(folder, ec);
    if (!std::filesystem::exists(status)) {
        fail(ENOENT);
    }
    if (!std::filesystem::is_directory(status)) {
        fail(ENOTDIR);
    }
    if (!writable(std::filesystem::exists(path, ec) ? path : folder)) {
        fail(errno);
    }
}

}  // namespace runner
