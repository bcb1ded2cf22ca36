/*
 * Gives the fuzz targets their file helpers and their common way to fail. Writing a file, loading
 * the modules and checking error output all report trouble through finding, which prints to stderr
 * and aborts, so their callers need no error handling. Reading is the exception: it returns
 * whatever it could read. The scratch folder and the loading of modules are each set up once per
 * process, on the first call, and kept by function-local statics.
 */
#include "support.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fuzz {

const std::filesystem::path& scratch() {
    // The initializer runs once, and later calls return the same path. The process id in the name
    // keeps fuzzers running side by side out of each other's files.
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("zelvane-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        finding("cannot write scratch file", path.string());
    }
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just like an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void pin_modules() {
    static bool pinned = false;
    if (pinned) {
        return;
    }
    pinned = true;
    for (const auto& entry : std::filesystem::directory_iterator(MODULE_DIR)) {
        // The handle is dropped on purpose: without a dlclose for it, the module's reference count
        // cannot fall to zero when a host unloads its own. RTLD_NOW makes an unresolved function
        // fail here and not in the middle of an input.
        if (entry.path().extension() == ".so" && !dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL)) {
            finding("cannot load module", dlerror());
        }
    }
}

void finding(std::string_view what, std::string_view detail) {
    // The precision arguments are needed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "\n==fuzz finding== %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}

void check_errors(std::string_view err, std::initializer_list<std::string_view> files) {
    std::istringstream lines{std::string(err)};
    std::string line;
    // Empty output has no lines and passes, but a blank line between others matches neither form
    // and is a finding.
    while (std::getline(lines, line)) {
        bool documented = false;
        for (std::string_view file : files) {
            // For the file "a.txt", "a.txt:3: bad" passes as a failure and "zelvane-host: a.txt:
            // odd" as a warning.
            const std::string failure = std::string(file) + ":";
            const std::string warning = "zelvane-host: " + failure + " ";
            if (line.starts_with(failure) || line.starts_with(warning)) {
                documented = true;
            }
        }
        // A library's own message or a contract violation starts otherwise:
        // "zelvane-host: [json.exception...", "zelvane-host: host contract...".
        if (!documented) {
            finding("runner error outside its documented forms", std::string(err));
        }
    }
}

}  // namespace fuzz
