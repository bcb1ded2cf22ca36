// zelvane-host: runs a saved patch in the headless host, plays a script of
// a person's input into it and traces everything observable.
#include <CLI/CLI.hpp>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "patch_test.h"
#include "run.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

// Exit status for a command line that can't be parsed. main folds the parser's various error codes
// into this one number.
constexpr int usage_status = 2;

// A folder to search; a file or a missing path there is a mistake that
// would otherwise only show as a class that is not found.
std::string check_folder(const std::string& path) {
    // With an error_code, status() reports failure through its result instead of throwing, so a
    // bad path ends as a message to the user and not as an exception out of the validator.
    std::error_code ec;
    const auto status = std::filesystem::status(runner::path_from_utf8(path), ec);
    // A validator answers with the text of its complaint, so an empty string means the folder is
    // accepted.
    if (std::filesystem::is_directory(status)) {
        return {};
    }
    // Whatever exists at this point has already failed the folder test. A plain file "notes.txt"
    // gives ENOTDIR, a path that isn't there gives ENOENT.
    const int error = std::filesystem::exists(status) ? ENOTDIR : ENOENT;
    return path + ": not a folder: " + std::strerror(error);
}

// Decides whether a mistaken first argument deserves the hint about "run". A known extension is
// enough even if the file is missing, so a mistyped "song.maxpat" still gets it. The comparison is
// case-sensitive, and another name counts only if it is a regular file.
bool looks_like_patch(const std::string& arg) {
    const auto path = runner::path_from_utf8(arg);
    const auto ext = path.extension();
    std::error_code ec;
    return ext == ".maxpat" || ext == ".maxhelp" || ext == ".json" || std::filesystem::is_regular_file(path, ec);
}

#ifdef _WIN32
// The narrow command line holds only what the ANSI code page can spell:
// take the wide one, as UTF-8.
std::vector<std::string> utf8_arguments() {
    std::vector<std::string> out;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // A failed split leaves a null pointer. The loop then does nothing and the empty result tells
    // main to keep the arguments it was given.
    for (int i = 0; wide && i < count; ++i) {
        // Length -1 means the input ends at its NUL, and the returned size counts that NUL too:
        // "run" gives 4, hence a string of 3.
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(size > 1 ? static_cast<size_t>(size - 1) : 0, '\0');
        // An empty argument (size 1) and one that fails to convert (size 0) both stay as empty
        // strings, so the arguments after them keep their positions.
        if (size > 1) {
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
        }
        out.push_back(std::move(text));
    }
    // The pointer array and its strings are one block, released by this single call once all are
    // copied.
    LocalFree(wide);
    return out;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    std::vector<std::string> arguments = utf8_arguments();
    // These point into the strings of arguments, which must be neither resized nor destroyed while
    // argv is in use, including in the error branch below.
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    // Keeps the convention that argv[argc] is null. It isn't counted in argc, which is taken from
    // arguments.
    pointers.push_back(nullptr);
    if (!arguments.empty()) {
        argc = static_cast<int>(arguments.size());
        argv = pointers.data();
    }
#endif
    CLI::App app{"Runs a patch in the headless host, plays input into it and traces what happens.", "zelvane-host"};
    // Exactly one subcommand must be given, so after a successful parse, "not test" can only mean
    // "run".
    app.require_subcommand(1);

    runner::RunOptions options;
    // Paths are collected as UTF-8 strings and turned into filesystem paths after parsing. An
    // empty string stands for an option that wasn't given.
    std::string patch;
    std::string events;
    std::string save;
    std::string snapshot;
    std::vector<std::string> search_path;
    CLI::App* run = app.add_subcommand("run", "Open PATCH, play the script, print the trace");
    run->add_option("PATCH", patch, "The patcher file (.maxpat JSON)")->required();
    run->add_option("--events", events, "The input script; without one the patch only opens and idles");
    run->add_option("--trace", options.trace,
                    "Trace format: text for people, jsonl for programs, none for runs that only save or picture")
        ->check(CLI::IsMember({"text", "jsonl", "none"}))
        ->capture_default_str();
    run->add_option("--save", save, "Save the patch here at the end of the run");
    run->add_option("--snapshot", snapshot, "Render the view here at the end of the run (PNG)");
    std::string animate;
    std::string snapshot_each;
    run->add_option("--animate", animate,
                    "Write an animated GIF of the run here: a frame for each step that changes what a person sees");
    run->add_option("--snapshot-each", snapshot_each, "Write the same frames as numbered PNG files into this folder");
    std::string scene;
    run->add_option("--scene", scene,
                    "Write the view's drawing operations at the end of the run here (JSON), as the page paints them");
    // Optional because 0 passes the check below as a view number, so no plain number could mean
    // "not given".
    std::optional<int> snapshot_view;
    run->add_option("--snapshot-view", snapshot_view,
                    "The view the snapshot pictures, numbered as in the script (the current view by default)")
        ->check(CLI::NonNegativeNumber);
    run->add_flag("--in-live", options.in_live, "Run the patcher as inside Live");
    run->add_flag("--presentation", options.presentation, "Picture the patcher's presentation");
    run->add_option("--views", options.views, "Number of views to open onto the patcher")
        ->check(CLI::Range(1, 16))
        ->capture_default_str();
    // One value for each use of the option. Otherwise the list would also swallow what follows, as
    // the patch in "--search-path lib song.maxpat".
    run->add_option("--search-path", search_path, "A further folder for modules and files (repeatable)")
        ->allow_extra_args(false)
        ->check(CLI::Validator(check_folder, "FOLDER"));

    runner::TestOptions test_options;
    std::vector<std::string> case_paths;
    std::string junit;
    std::vector<std::string> test_search_path;
    CLI::App* test = app.add_subcommand("test", "Run patch cases and hold each run's trace against the expected one");
    test->add_option("CASES", case_paths,
                     "Case scripts (NAME.txt), their patches, or folders searched for cases (see docs/patch-tests.md)")
        ->required();
    test->add_option("-j,--jobs", test_options.jobs, "Cases run at once")->check(CLI::Range(1, 256))->capture_default_str();
    test->add_flag("--update", test_options.update, "Write the expected traces from these runs, saying which changed");
    test->add_option("--filter", test_options.filter, "Run only the cases whose name holds this, or matches it with * and ?");
    test->add_option("--junit", junit, "Write a JUnit XML report here");
    test->add_option("--search-path", test_search_path, "A further folder for modules and files (repeatable)")
        ->allow_extra_args(false)
        ->check(CLI::Validator(check_folder, "FOLDER"));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        if (run->parsed() || test->parsed()) {
            return app.exit(e);
        }
        // One screen for the whole program.
        std::cout << app.help() << '\n' << run->help() << '\n' << test->help();
        return 0;
    } catch (const CLI::ParseError& e) {
        // The hint is only for a first argument that is neither a command nor an option. argc is
        // tested first, as argv[1] may be null. For "song.maxpat --save out.maxpat" it suggests
        // "zelvane-host run song.maxpat --save out.maxpat".
        if (argc >= 2 && std::strcmp(argv[1], "run") != 0 && std::strcmp(argv[1], "test") != 0 && argv[1][0] != '-' &&
            looks_like_patch(argv[1])) {
            std::cerr << "zelvane-host: \"" << argv[1] << "\" is not a command; did you mean: zelvane-host run";
            for (int i = 1; i < argc; ++i) {
                std::cerr << ' ' << argv[i];
            }
            std::cerr << '\n';
            return usage_status;
        }
        // exit() prints the message and returns the parser's code. Zero is kept, since some
        // requests that aren't errors also arrive as exceptions.
        const int status = app.exit(e);
        return status == 0 ? 0 : usage_status;
    }

    if (test->parsed()) {
        for (const std::string& path : case_paths) {
            test_options.paths.push_back(runner::path_from_utf8(path));
        }
        if (!junit.empty()) {
            test_options.junit = runner::path_from_utf8(junit);
        }
        for (const std::string& folder : test_search_path) {
            test_options.search_path.push_back(runner::path_from_utf8(folder));
        }
        return runner::test(test_options, std::cout, std::cerr);
    }

    options.patch = runner::path_from_utf8(patch);
    if (!events.empty()) {
        options.events = runner::path_from_utf8(events);
    }
    if (!save.empty()) {
        options.save = runner::path_from_utf8(save);
    }
    if (!snapshot.empty()) {
        options.snapshot = runner::path_from_utf8(snapshot);
    }
    if (!animate.empty()) {
        options.animate = runner::path_from_utf8(animate);
    }
    if (!snapshot_each.empty()) {
        options.snapshot_each = runner::path_from_utf8(snapshot_each);
    }
    if (!scene.empty()) {
        options.scene = runner::path_from_utf8(scene);
    }
    // Copied without a test, as an unset optional already says that no view was chosen.
    options.snapshot_view = snapshot_view;
    for (const std::string& folder : search_path) {
        options.search_path.push_back(runner::path_from_utf8(folder));
    }
    return runner::run(options, std::cout, std::cerr);
}
