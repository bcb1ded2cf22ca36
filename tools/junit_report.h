// The JUnit XML report that CI services read: one test case per patch case.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace runner {

struct CaseResult {
    enum class Outcome { passed, updated, failed, not_run };
    std::string name;
    Outcome outcome = Outcome::not_run;
    double seconds = 0;
    std::string detail;  // the diff, the run's errors, or why it could not run
};

std::string junit_xml(const std::vector<CaseResult>& results);
bool write_junit(const std::filesystem::path& path, const std::vector<CaseResult>& results, std::string& why);

}  // namespace runner
