/*
 * Runs each selected patch case in a child process of this same program and holds its trace
 * against the expected one. Worker threads take cases from a shared counter and store their
 * results under one lock, while the calling thread waits for them in order and prints. A case is
 * first checked, then run, then compared with its masked parts replaced; with update on, a
 * differing trace is written as the new expected one. The counts of outcomes, together with
 * problems met in finding cases, decide the exit status.
 */
#include "patch_test.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "failure.h"
#include "file_checks.h"
#include "junit_report.h"
#include "run.h"
#include "script.h"
#include "test_cases.h"
#include "text_diff.h"

namespace runner {
namespace {

namespace fs = std::filesystem;

// The most places a diff shows; the rest are only counted.
constexpr size_t hunks_shown = 3;

// An absent file and an empty one both give an empty string; ok tells them apart, and run_case
// treats them differently.
std::string read_text(const fs::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The trace as compared: Windows line ends read as the others, masked
// parts replaced.
std::vector<std::string> comparable(std::string_view text, const TestCase& c) {
    std::vector<std::string> lines;
    for (std::string_view line : split_text_lines(text)) {
        std::string kept(line);
        // Masks work in their order, each on what the one before left, and a line at a time, so
        // none can match across a line end.
        for (const std::regex& mask : c.masks) {
            kept = std::regex_replace(kept, mask, "<masked>");
        }
        lines.push_back(std::move(kept));
    }
    return lines;
}

// The script line that made a trace line: the nearest step above it.
std::string step_above(const std::vector<std::string_view>& trace, size_t at, bool jsonl) {
    // The search begins at the line itself: with at 4 the first index looked at is 4, then 3 and
    // so on. An index past the end begins at the last line, and an empty trace falls through to
    // the closing return.
    for (size_t i = std::min(at + 1, trace.size()); i-- > 0;) {
        const std::string_view line = trace[i];
        if (jsonl) {
            // A cheap text search spares parsing lines that cannot be steps. The parse below then
            // makes sure that the words are the record's own event and not part of some other
            // text.
            if (line.find("\"event\":\"step\"") == std::string_view::npos) {
                continue;
            }
            // The last argument turns exceptions off: a line that is not JSON gives a value that
            // is no object and is passed by.
            const auto record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_object() && record.value("event", "") == "step") {
                return "script line " + std::to_string(record.value("line", 0)) + ": " + record.value("text", "");
            }
        } else if (line.rfind("step", 0) == 0) {
            // The third word is taken as the script line's number, and what follows it, less
            // leading spaces, as the step.
            std::istringstream words{std::string(line)};
            std::string kind, word, number;
            words >> kind >> word >> number;
            std::string rest;
            std::getline(words, rest);
            const auto first = rest.find_first_not_of(' ');
            return "script line " + number + ": " + (first == std::string::npos ? std::string() : rest.substr(first));
        }
    }
    return "before the first step";
}

std::string unified_diff(const TestCase& c, const std::vector<std::string>& expected_lines,
                         const std::vector<std::string>& actual_lines) {
    // These views point into the callers' strings, so both vectors must stay unchanged while the
    // diff is built.
    const std::vector<std::string_view> expected(expected_lines.begin(), expected_lines.end());
    const std::vector<std::string_view> actual(actual_lines.begin(), actual_lines.end());
    const std::vector<Hunk> hunks = diff_lines(expected, actual);
    std::string out = "--- " + path_to_utf8(c.expected) + "\n+++ the run\n";
    for (size_t h = 0; h < hunks.size() && h < hunks_shown; ++h) {
        const Hunk& hunk = hunks[h];
        // Starts count from 0 here and from 1 in the output: start 4 with 3 lines gives "5,3". An
        // empty range names the line before it, as unified diffs do, so start 4 with none gives
        // "4,0".
        auto range = [](size_t start, size_t count) {
            return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
        };
        // The step is looked up in the run's own trace, since that is where the difference arose.
        out += "@@ -" + range(hunk.expected_start, hunk.expected_count) + " +" +
               range(hunk.actual_start, hunk.actual_count) + " @@ " +
               step_above(actual, hunk.first_change_actual, c.jsonl) + "\n";
        for (const DiffLine& line : hunk.lines) {
            out += line.kind == DiffLine::Kind::same ? ' ' : line.kind == DiffLine::Kind::removed ? '-' : '+';
            out.append(line.text);
            out += '\n';
        }
    }
    if (hunks.size() > hunks_shown) {
        out += "... and " + std::to_string(hunks.size() - hunks_shown) + " more places that differ\n";
    }
    return out;
}

std::string indented(const std::string& text) {
    std::string out;
    for (std::string_view line : split_text_lines(text)) {
        out += "    ";
        out.append(line);
        out += '\n';
    }
    return out;
}

// Written beside the target and renamed over it, so a write that fails midway leaves the old trace
// whole. The inner block closes the stream before the rename.
bool write_expected(const fs::path& path, const std::vector<std::string>& lines, std::string& why) {
    fs::path temporary = path;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) {
            out << line << '\n';
        }
        // Buffered output may fail only when it is flushed, so the stream is tested after this.
        out.flush();
        if (!out) {
            why = path_to_utf8(path) + ": cannot write the expected trace";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        why = path_to_utf8(path) + ": cannot write the expected trace: " + ec.message();
        return false;
    }
    return true;
}

// An outcome of not_run means that the case gave no verdict, because of a bad script, a missing
// trace or refused options. A run that started and ended badly is failed.
CaseResult run_case(const TestCase& c, const TestOptions& options, const fs::path& program) {
    CaseResult r;
    r.name = c.name;
    const auto started = std::chrono::steady_clock::now();
    auto finish = [&](CaseResult::Outcome outcome) {
        r.outcome = outcome;
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return r;
    };
    if (!c.problem.empty()) {
        r.detail = path_to_utf8(c.script) + ": " + c.problem;
        return finish(CaseResult::Outcome::not_run);
    }
    // Checked in this process, so a script error is told as such and costs no child.
    try {
        check_script(c.script, path_to_utf8(c.script));
    } catch (const Failure& failure) {
        r.detail = failure.what();
        return finish(CaseResult::Outcome::not_run);
    }
    bool have_expected = false;
    const std::string expected_text = read_text(c.expected, have_expected);
    // A missing expected trace is allowed only when this run is to write it.
    if (!have_expected && !options.update) {
        r.detail = path_to_utf8(c.expected) + ": no expected trace (write it with --update)";
        return finish(CaseResult::Outcome::not_run);
    }

    std::vector<std::string> args{"run", path_to_utf8(c.patch), "--events", path_to_utf8(c.script), "--trace",
                                  c.jsonl ? "jsonl" : "text"};
    args.insert(args.end(), c.run_options.begin(), c.run_options.end());
    for (const fs::path& folder : options.search_path) {
        args.push_back("--search-path");
        args.push_back(path_to_utf8(folder));
    }
    const ChildResult child = run_child(program, args);
    if (!child.failure.empty()) {
        r.detail = child.failure;
        return finish(CaseResult::Outcome::not_run);
    }
    if (child.status == 2) {
        r.detail = "the run refused its options: " + child.err;
        return finish(CaseResult::Outcome::not_run);
    }
    const std::vector<std::string> actual = comparable(child.out, c);
    const std::vector<std::string> expected = comparable(expected_text, c);
    // A bad end fails the case even if the traces agree, and it returns before the update below,
    // so a broken run cannot replace an expected trace. A negative status is told as a crash.
    if (child.status != 0) {
        r.detail = child.status < 0 ? "the run did not end normally (it crashed)\n" : "the run failed:\n";
        r.detail += indented(child.err);
        if (have_expected && actual != expected) {
            r.detail += unified_diff(c, expected, actual);
        }
        return finish(CaseResult::Outcome::failed);
    }
    if (have_expected && actual == expected) {
        return finish(CaseResult::Outcome::passed);
    }
    // Reached only by a run that ended well and differs after masking. A trace that differs in
    // masked parts alone has already passed and its file is not rewritten.
    if (options.update) {
        // The raw trace, not the masked one: masks are for comparing.
        const std::vector<std::string> raw = comparable(child.out, TestCase{});
        std::string why;
        if (!write_expected(c.expected, raw, why)) {
            r.detail = why;
            return finish(CaseResult::Outcome::not_run);
        }
        r.detail = have_expected ? "updated " + path_to_utf8(c.expected) + "\n" + unified_diff(c, expected, actual)
                                 : "wrote " + path_to_utf8(c.expected) + " (" + std::to_string(raw.size()) + " lines)";
        return finish(CaseResult::Outcome::updated);
    }
    r.detail = unified_diff(c, expected, actual);
    return finish(CaseResult::Outcome::failed);
}

std::string case_line(const CaseResult& r) {
    const char* word = r.outcome == CaseResult::Outcome::passed    ? "ok     "
                       : r.outcome == CaseResult::Outcome::updated ? "UPDATED"
                       : r.outcome == CaseResult::Outcome::failed  ? "FAIL   "
                                                                   : "ERROR  ";
    // Rounded to whole milliseconds: 0.0126 s gives 12.6 + 0.5, cut to 13.
    std::string line = std::string(word) + " " + r.name + " (" +
                       std::to_string(static_cast<long long>(r.seconds * 1000 + 0.5)) + " ms)\n";
    if (!r.detail.empty()) {
        line += r.outcome == CaseResult::Outcome::not_run ? indented(r.detail) : r.detail;
        if (line.back() != '\n') {
            line += '\n';
        }
    }
    return line;
}

}  // namespace

int test(const TestOptions& options, std::ostream& out, std::ostream& err) {
    FoundCases found = find_cases(options.paths);
    // Problems do not stop the cases that were found, but they make the final status 2.
    for (const std::string& problem : found.problems) {
        err << "zelvane-host: " << problem << '\n';
    }
    std::vector<TestCase> cases;
    for (TestCase& c : found.cases) {
        if (name_selected(c.name, options.filter)) {
            cases.push_back(std::move(c));
        }
    }
    if (cases.empty()) {
        // With problems already told, a remark about the filter would mislead.
        if (found.problems.empty()) {
            err << "zelvane-host: no case's name matches " << options.filter << '\n';
        }
        return 2;
    }
    if (options.junit) {
        // Checked first, so that a bad report path costs no run; nothing is
        // made until the cases have run.
        try {
            check_writable(*options.junit, "report");
        } catch (const Failure& failure) {
            err << failure.what() << '\n';
            return 2;
        }
    }

    const fs::path program = own_program();
    std::vector<CaseResult> results(cases.size());
    // A vector of bool packs its flags together, so threads that set different flags still touch
    // the same memory and need the lock.
    std::vector<bool> done(cases.size(), false);
    std::mutex lock;
    std::condition_variable finished;
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each fetch hands an index to one worker only. The case runs outside the lock, so that
        // others can run beside it.
        for (size_t i = next++; i < cases.size(); i = next++) {
            CaseResult r = run_case(cases[i], options, program);
            std::lock_guard<std::mutex> hold(lock);
            results[i] = std::move(r);
            done[i] = true;
            finished.notify_all();
        }
    };
    // At least one worker and no more than there are cases: jobs of 0 gives 1, and 8 jobs for 3
    // cases gives 3. The cases are not empty here, so the bounds are in order.
    const size_t workers = std::clamp<size_t>(static_cast<size_t>(std::max(options.jobs, 1)), 1, cases.size());
    std::vector<std::thread> pool;
    for (size_t w = 0; w < workers; ++w) {
        pool.emplace_back(work);
    }
    // Printed in the cases' order, each as soon as it and those before it are done.
    size_t passed = 0, failed = 0, not_run = 0, updated = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::unique_lock<std::mutex> hold(lock);
        finished.wait(hold, [&] { return done[i]; });
        const CaseResult& r = results[i];
        // Once done is set, this result is not written again and the vector does not grow, so it
        // can be read without the lock. Printing then holds up no worker.
        hold.unlock();
        out << case_line(r) << std::flush;
        switch (r.outcome) {
        case CaseResult::Outcome::passed: ++passed; break;
        case CaseResult::Outcome::updated: ++updated; break;
        case CaseResult::Outcome::failed: ++failed; break;
        case CaseResult::Outcome::not_run: ++not_run; break;
        }
    }
    // The workers use this function's locals, so they must end before it returns.
    for (std::thread& t : pool) {
        t.join();
    }
    out << passed << " passed, " << failed << " failed";
    if (updated > 0) {
        out << ", " << updated << " updated";
    }
    if (not_run > 0) {
        out << ", " << not_run << " could not run";
    }
    out << '\n';

    // Cases that could not run outweigh failures: one of each gives 2, not 1.
    int status = not_run > 0 || !found.problems.empty() ? 2 : failed > 0 ? 1 : 0;
    if (options.junit) {
        std::string why;
        if (!write_junit(*options.junit, results, why)) {
            err << why << '\n';
            status = 2;
        }
    }
    return status;
}

}  // namespace runner
