// zelvane-host: runs a saved patch in the headless host, plays a script of
// a person's input into it and traces everything observable.
#include <CLI/CLI.hpp>

#include <iostream>

#include "run.h"

namespace {

constexpr int usage_status = 2;

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Runs a patch in the headless host, plays input into it and traces what happens.", "zelvane-host"};
    app.require_subcommand(1);

    runner::RunOptions options;
    std::string events;
    std::string save;
    std::string snapshot;
    std::vector<std::string> search_path;
    CLI::App* run = app.add_subcommand("run", "Open PATCH, play the script, print the trace");
    run->add_option("PATCH", options.patch, "The patcher file (.maxpat JSON)")->required();
    run->add_option("--events", events, "The input script; without one the patch only opens and idles");
    run->add_option("--trace", options.trace, "Trace format: text for people, jsonl for programs")
        ->check(CLI::IsMember({"text", "jsonl"}))
        ->capture_default_str();
    run->add_option("--save", save, "Save the patch here at the end of the run");
    run->add_option("--snapshot", snapshot, "Render the view here at the end of the run (PNG)");
    run->add_flag("--in-live", options.in_live, "Run the patcher as inside Live");
    run->add_flag("--presentation", options.presentation, "Picture the patcher's presentation");
    run->add_option("--views", options.views, "Number of views to open onto the patcher")
        ->check(CLI::Range(1, 16))
        ->capture_default_str();
    run->add_option("--search-path", search_path, "A further folder for modules and files (repeatable)")
        ->allow_extra_args(false);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? 0 : usage_status;
    }

    if (!events.empty()) {
        options.events = events;
    }
    if (!save.empty()) {
        options.save = save;
    }
    if (!snapshot.empty()) {
        options.snapshot = snapshot;
    }
    options.search_path.assign(search_path.begin(), search_path.end());
    return runner::run(options, std::cout, std::cerr);
}
