/*
 * Turns the files and folders given into a list of test cases, each a script with its patch, its
 * expected output and the options from its header. A folder is searched recursively and a script
 * counts as a case by its sibling patch or its header; the header is then read in full when the
 * case is built. Faults within a case stay in its `problem`, while paths that yield no case go to
 * the list's `problems`, so one bad entry does not stop the others. A separate matcher selects
 * cases by name.
 */
#include "test_cases.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string_view>

#include "run.h"

namespace runner {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view header_mark = "zelvane-host:";
// Tried in this order, so a .maxpat wins over a .json of the same name.
constexpr const char* patch_extensions[] = {".maxpat", ".maxhelp", ".json"};

// Text of nothing but blanks gives an empty view. The result points into the caller's text, which
// must outlive it.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.emplace_back(s.substr(start, i - start));
        }
    }
    return out;
}

// The error_code overload makes a candidate that can't be examined count as absent instead of
// throwing. An empty path means no sibling was found.
fs::path sibling_patch(const fs::path& script) {
    for (const char* ext : patch_extensions) {
        fs::path candidate = script;
        candidate.replace_extension(ext);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

// One header line's options; false with `problem` set on a wrong one.
bool read_header_line(std::string_view text, TestCase& c, bool& names_patch) {
    const std::vector<std::string> w = words(text);
    const fs::path folder = c.script.parent_path();
    for (size_t i = 0; i < w.size(); ++i) {
        const std::string& option = w[i];
        // Taking a value moves `i` onto it, so the loop does not read it again as an option. Null
        // means the line ended first.
        auto value = [&]() -> const std::string* { return i + 1 < w.size() ? &w[++i] : nullptr; };
        if (option == "--in-live" || option == "--presentation") {
            c.run_options.push_back(option);
        } else if (option == "--views" || option == "--trace" || option == "--patch" || option == "--search-path") {
            const std::string* v = value();
            if (v == nullptr) {
                c.problem = option + " needs a value";
                return false;
            }
            if (option == "--trace") {
                if (*v != "text" && *v != "jsonl") {
                    c.problem = "--trace takes text or jsonl, not " + *v;
                    return false;
                }
                c.jsonl = *v == "jsonl";
            } else if (option == "--patch") {
                // Relative to the script's folder, not the working directory; an absolute path
                // replaces the folder.
                c.patch = folder / path_from_utf8(*v);
                names_patch = true;
            } else if (option == "--search-path") {
                c.run_options.push_back(option);
                c.run_options.push_back(path_to_utf8(folder / path_from_utf8(*v)));
            } else {
                c.run_options.push_back(option);
                c.run_options.push_back(*v);
            }
        } else if (option == "--mask") {
            // The rest of the line is the pattern, spaces and all.
            const size_t at = text.find("--mask");
            // Skips the six characters of the option itself. In "--trace jsonl --mask a b" the
            // pattern is "a b", and nothing after it is read as an option.
            const std::string pattern(trim(text.substr(at + 6)));
            if (pattern.empty()) {
                c.problem = "--mask needs a pattern";
                return false;
            }
            try {
                // Compiled before its text is stored, so a pattern that throws is added to neither
                // list and the two stay in step.
                c.masks.emplace_back(pattern);
            } catch (const std::regex_error& e) {
                c.problem = "--mask " + pattern + ": not a pattern: " + e.what();
                return false;
            }
            c.mask_texts.push_back(pattern);
            return true;
        } else {
            c.problem = "the header offers no option " + option;
            return false;
        }
    }
    return true;
}

// Reads the opening comments; true when the header names the patch.
bool read_header(TestCase& c) {
    std::ifstream in(c.script, std::ios::binary);
    if (!in) {
        c.problem = "cannot read the script";
        return false;
    }
    bool names_patch = false;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        std::string_view text = line;
        // A UTF-8 byte order mark is dropped from the first line, since otherwise its '#' would
        // not come first and the header would end there.
        if (first && text.substr(0, 3) == "\xEF\xBB\xBF") {
            text.remove_prefix(3);
        }
        first = false;
        text = trim(text);
        if (text.empty()) {
            continue;
        }
        // The first line that is neither blank nor a comment ends the header; marked comments
        // further down are not read.
        if (text[0] != '#') {
            break;
        }
        text = trim(text.substr(1));
        if (text.substr(0, header_mark.size()) != header_mark) {
            continue;
        }
        // A wrong option stops the reading with `problem` set. The result may still be true if the
        // patch was named before it.
        if (!read_header_line(text.substr(header_mark.size()), c, names_patch)) {
            break;
        }
    }
    return names_patch;
}

// Folder "./cases" with "sub/a.txt" gives "cases/sub/a": no extension, forward slashes and no
// leading "./". An empty `relative` means the script was given directly.
std::string case_name(const fs::path& given, const fs::path& relative) {
    fs::path name = relative.empty() ? given : given / relative;
    name.replace_extension();
    const std::u8string generic = name.generic_u8string();
    std::string text(generic.begin(), generic.end());
    while (text.rfind("./", 0) == 0) {
        text.erase(0, 2);
    }
    return text;
}

TestCase make_case(const fs::path& script, std::string name) {
    TestCase c;
    c.name = std::move(name);
    c.script = script;
    c.expected = fs::path(script).replace_extension(".expected");
    const bool names_patch = read_header(c);
    // The sibling is only a fallback: a patch named in the header wins, and after a header problem
    // none is looked for.
    if (!names_patch && c.problem.empty()) {
        c.patch = sibling_patch(script);
    }
    return c;
}

bool is_case_script(const fs::path& script) {
    if (script.extension() != ".txt") {
        return false;
    }
    if (!sibling_patch(script).empty()) {
        return true;
    }
    TestCase probe;
    probe.script = script;
    // A script with a faulty header, or one that can't be read, still counts as a case, so that
    // its problem is reported instead of the script being passed over.
    return read_header(probe) || !probe.problem.empty();
}

}  // namespace

FoundCases find_cases(const std::vector<fs::path>& paths) {
    FoundCases found;
    std::set<fs::path> seen;
    auto add = [&](const fs::path& given, std::string name) {
        const fs::path script = given.lexically_normal();
        // Keyed by the resolved path, so a script reached twice, say by its folder and by its own
        // name, is one case under the name it got first.
        const fs::path key = fs::weakly_canonical(script);
        if (seen.insert(key).second) {
            found.cases.push_back(make_case(script, std::move(name)));
        }
    };
    for (const fs::path& path : paths) {
        std::error_code ec;
        const auto status = fs::status(path, ec);
        if (fs::is_directory(status)) {
            std::vector<fs::path> scripts;
            for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
                 !ec && it != end; it.increment(ec)) {
                if (it->is_regular_file(ec) && is_case_script(it->path())) {
                    scripts.push_back(it->path());
                }
            }
            // An error during the walk drops the whole folder, including scripts already found in
            // it.
            if (ec) {
                found.problems.push_back(path_to_utf8(path) + ": cannot read the folder: " + ec.message());
                continue;
            }
            // Directory iteration has no set order; sorting keeps the order of cases the same
            // between runs.
            std::sort(scripts.begin(), scripts.end());
            if (scripts.empty()) {
                found.problems.push_back(path_to_utf8(path) +
                                         ": no cases here (a case is NAME.txt beside NAME.maxpat, or naming its "
                                         "patch in a \"# zelvane-host: --patch FILE\" line)");
            }
            for (const fs::path& script : scripts) {
                add(script, case_name(path, fs::relative(script, path)));
            }
        } else if (fs::is_regular_file(status)) {
            // Giving the patch selects its script too: a.maxpat leads to a.txt beside it.
            fs::path script = path;
            if (path.extension() != ".txt") {
                script.replace_extension(".txt");
            }
            if (!fs::is_regular_file(script, ec)) {
                found.problems.push_back(path_to_utf8(path) + ": no case script " + path_to_utf8(script.filename()) +
                                         " beside it");
                continue;
            }
            add(script, case_name(script, {}));
        } else {
            found.problems.push_back(path_to_utf8(path) + ": no such file or folder");
        }
    }
    for (TestCase& c : found.cases) {
        std::error_code ec;
        // An earlier problem is kept, as it explains the missing patch better than the checks
        // below.
        if (!c.problem.empty()) {
            continue;
        }
        if (c.patch.empty()) {
            c.problem = "no patch: none beside the script and none named in its header";
        } else if (!fs::is_regular_file(c.patch, ec)) {
            c.problem = path_to_utf8(c.patch) + ": the case's patch is not there";
        }
    }
    return found;
}

// Without wildcards the filter may match anywhere in the name; with '*' or '?' it must match the
// whole name.
bool name_selected(const std::string& name, const std::string& filter) {
    if (filter.empty()) {
        return true;
    }
    if (filter.find_first_of("*?") == std::string::npos) {
        return name.find(filter) != std::string::npos;
    }
    // Glob match with backtracking over the last star.
    size_t n = 0;
    size_t f = 0;
    size_t star = std::string::npos;
    size_t resume = 0;
    while (n < name.size()) {
        if (f < filter.size() && (filter[f] == '?' || filter[f] == name[n])) {
            ++n;
            ++f;
        } else if (f < filter.size() && filter[f] == '*') {
            star = f++;
            resume = n;
        } else if (star != std::string::npos) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // For "a*c" on "abcc", the star first takes "b", then "bc", and the final "c" matches.
            f = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "ab*" accepts "ab".
    while (f < filter.size() && filter[f] == '*') {
        ++f;
    }
    return f == filter.size();
}

}  // namespace runner
