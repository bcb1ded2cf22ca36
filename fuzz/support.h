// What every fuzz target shares: a private scratch folder, the modules kept
// loaded between inputs, and the checks that turn a bad outcome into a
// crash libFuzzer records.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// A folder of this process's own, made on first use.
const std::filesystem::path& scratch();
void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);

// The host unloads its modules with each host; the real one never does.
// Keeping them mapped makes inputs independent of load order and keeps
// libFuzzer's coverage tables stable.
void pin_modules();

// Prints why and aborts, so that libFuzzer keeps the input.
[[noreturn]] void finding(std::string_view what, std::string_view detail = {});

// A finding unless every line of the runner's error output is one of its
// documented forms: a warning "zelvane-host: FILE: ..." or a failure
// "FILE:..." for one of the files given. Contract violations never are.
void check_errors(std::string_view err, std::initializer_list<std::string_view> files);

}  // namespace fuzz
