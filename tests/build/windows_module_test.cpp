// The Windows module as the host's loader sees it: one export, and imports
// only from the host's API library and the system's own libraries.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path module_path = SOURCE_DIR "/build/mingw/zelvane.mxe64";
// The names the host exports, as the host's import library lists them.
const std::filesystem::path exported_names = SOURCE_DIR "/source/host/exported_names.txt";

// Collects what the command writes to standard output. A command that cannot be started gives an
// empty string rather than a failure here; the tables parsed from it are then empty, and the
// comparison of the exports fails.
std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe) {
        return out;
    }
    std::array<char, 4096> buf{};
    size_t n;
    // fread may return fewer bytes than asked for, and the buffer is not null-terminated, so
    // exactly n bytes are appended each round.
    while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) {
        out.append(buf.data(), n);
    }
    return out;
}

struct PeTables {
    std::vector<std::string> exports;
    std::map<std::string, std::set<std::string>> imports;  // dll -> functions
};

// Reads objdump's private headers: the export name table ("[   0] name"),
// and one block per imported library ("DLL Name: X", then "vma hint name").
PeTables read_tables(const std::string& dump) {
    // Both patterns must match the whole line and capture the name: "[   0] ext_main" gives
    // ext_main, and "1a2b4  52  class_new" gives class_new. A line with anything after the name
    // matches neither.
    static const std::regex export_row(R"(^\s*\[\s*\d+\]\s+(\S+)\s*$)");
    static const std::regex import_row(R"(^\s*[0-9a-fA-F]+\s+\d+\s+(\S+)\s*$)");
    PeTables t;
    std::istringstream in(dump);
    std::string line;
    // The current section decides which pattern is tried. Column headings match neither pattern,
    // so they are passed over without ending the section.
    enum { none, exports, imports } section = none;
    std::string dll;
    std::smatch m;
    while (std::getline(in, line)) {
        if (line.find("[Ordinal/Name Pointer] Table") != std::string::npos) {
            section = exports;
        } else if (auto at = line.find("DLL Name: "); at != std::string::npos) {
            section = imports;
            // 10 is the length of "DLL Name: ". The rest is lowercased because Windows ignores
            // case in library names, and the tests look up "maxapi.dll".
            dll = line.substr(at + 10);
            for (auto& c : dll) {
                c = (char)std::tolower((unsigned char)c);
            }
            // Enters the library even if no function row follows, so the check for unexpected
            // libraries still sees it.
            t.imports[dll];
        } else if (line.empty()) {
            section = none;
        } else if (section == exports && std::regex_match(line, m, export_row)) {
            t.exports.push_back(m[1]);
        } else if (section == imports && std::regex_match(line, m, import_row)) {
            t.imports[dll].insert(m[1]);
        }
    }
    return t;
}

std::set<std::string> host_exported_names() {
    std::set<std::string> names;
    std::ifstream in(exported_names);
    std::string line;
    while (std::getline(in, line)) {
        // A file that cannot be opened yields an empty set, which the caller catches by its size.
        if (!line.empty() && line[0] != '#') {
            names.insert(line);
        }
    }
    return names;
}

class WindowsModule : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(module_path)) {
            // With the variable set, a missing module is a failure; otherwise the tests are
            // skipped. Either way the test body does not run on empty tables.
            if (std::getenv("ZELVANE_REQUIRE_WINDOWS_MODULE")) {
                FAIL() << module_path << " is missing: build the mingw preset first";
            }
            GTEST_SKIP() << module_path << " not built (cmake --build --preset mingw)";
        }
        tables = read_tables(run("x86_64-w64-mingw32-objdump -p '" + module_path.string() + "'"));
    }
    PeTables tables;
};

TEST_F(WindowsModule, ExportsExtMainAlone) {
    EXPECT_EQ(tables.exports, std::vector<std::string>{"ext_main"});
}

TEST_F(WindowsModule, ImportsTheHostApiFromMaxApiOnly) {
    ASSERT_TRUE(tables.imports.count("maxapi.dll")) << "no imports from MaxAPI.dll";
    const auto exported = host_exported_names();
    // Stops here when the list was not read, instead of reporting each import as unknown.
    ASSERT_GT(exported.size(), 70u) << exported_names << " unread";
    for (const auto& name : tables.imports["maxapi.dll"]) {
        EXPECT_TRUE(exported.count(name)) << name << " is imported but the host does not export it";
    }
    EXPECT_TRUE(tables.imports["maxapi.dll"].count("object_method_imp"));
    EXPECT_TRUE(tables.imports["maxapi.dll"].count("class_new"));
    EXPECT_FALSE(tables.imports["maxapi.dll"].count("object_method"))
        << "object_method is the host's variadic wrapper, imported as object_method_imp";
}

TEST_F(WindowsModule, RuntimesAreLinkedIn) {
    // Only system libraries may remain: the compiler's own runtimes are in the module.
    const std::set<std::string> allowed = {"maxapi.dll", "user32.dll", "kernel32.dll", "msvcrt.dll"};
    for (const auto& [dll, functions] : tables.imports) {
        // rfind at position 0 tests for a prefix, so "api-ms-win-crt-runtime-l1-1-0.dll" passes.
        EXPECT_TRUE(allowed.count(dll) || dll.rfind("api-ms-win-crt-", 0) == 0) << "unexpected import library " << dll;
    }
    ASSERT_TRUE(tables.imports.count("user32.dll"));
    EXPECT_EQ(tables.imports["user32.dll"], std::set<std::string>{"ShowCursor"});
}

}  // namespace
