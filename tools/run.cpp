#include "run.h"

#include <algorithm>

#include "failure.h"
#include "headless/host.h"
#include "observe.h"
#include "patch.h"
#include "script.h"
#include "snapshot.h"
#include "trace.h"

namespace runner {
namespace {

size_t subject_width(const json& doc, const std::vector<Step>& steps, int views) {
    size_t width = std::string("view ").size() + std::to_string(views - 1).size();
    for (const auto& name : box_names(doc)) {
        width = std::max(width, name.size());
    }
    for (const auto& step : steps) {
        width = std::max(width, std::string("line ").size() + std::to_string(step.line).size());
        if (step.kind == Step::Kind::rename) {
            width = std::max(width, step.new_name.size());
        }
    }
    return std::clamp<size_t>(width, 8, 24);
}

int play(const RunOptions& options, std::ostream& out, std::ostream& err) {
    const std::vector<Step> steps = options.events ? read_script(*options.events) : std::vector<Step>{};
    Patch patch;
    patch.path = options.patch;
    patch.doc = read_patch_file(options.patch);

    headless::HostOptions host_options;
    host_options.search_path.push_back(MODULE_DIR);
    for (const auto& dir : options.search_path) {
        host_options.search_path.push_back(dir);
    }
    headless::Host host(host_options);
    // Everything the host logs is streamed out through the observers below.
    host.set_log_limit(0);
    // The patch may come from anyone: its folder lends it files, never code.
    const auto folder = options.patch.parent_path();
    host.add_file_path(folder.empty() ? std::filesystem::path(".") : folder);

    auto sink = options.trace == "jsonl" ? trace::jsonl_sink(out)
                                         : trace::text_sink(out, subject_width(patch.doc, steps, options.views));
    bool live = true;
    observe(host, patch, *sink, live);

    headless::PatcherOptions patcher_options;
    patcher_options.name = options.patch.filename().string();
    patcher_options.in_live = options.in_live;
    patcher_options.views = options.views;
    patch.patcher = &host.new_patcher(patcher_options);

    load_patch(patch, host, [&](const std::string& text) {
        err << "zelvane-host: " << options.patch.string() << ": " << text << '\n';
        sink->write(trace::Note{text});
    });
    trace::Load summary{options.patch.filename().string()};
    for (const auto& entry : patch.boxes) {
        ++summary.boxes;
        summary.placeholders += entry.placeholder ? 1 : 0;
    }
    summary.connected = static_cast<size_t>(
        std::count_if(patch.lines.begin(), patch.lines.end(), [](const PatchLine& l) { return l.connected; }));
    sink->write(summary);
    // As the host's idle loop would once the patch is open.
    host.idle();
    take_baseline(patch);

    int failed = 0;
    try {
        const int last_view = run_script(steps, options.events.value_or(""), patch, host, *sink);
        // Picturing and saving query the boxes; those calls are not the patch's doing.
        live = false;
        if (options.snapshot) {
            write_snapshot(patch, host, last_view, *options.snapshot);
        }
        if (options.save) {
            write_patch_file(saved_patch(patch), *options.save);
        }
    } catch (const Failure& failure) {
        sink->flush();
        err << failure.what() << '\n';
        failed = 1;
    } catch (const std::exception& e) {
        sink->flush();
        err << "zelvane-host: " << e.what() << '\n';
        failed = 1;
    }

    // Closing frees every box; what they say then is not part of the run either.
    live = false;
    host.close();
    for (const auto& v : host.violations()) {
        sink->write(trace::Violation{v.kind, v.detail});
        err << "zelvane-host: host contract violation: " << v.kind << ": " << v.detail << '\n';
        failed = 1;
    }
    sink->flush();
    return failed;
}

}  // namespace

int run(const RunOptions& options, std::ostream& out, std::ostream& err) {
    try {
        return play(options, out, err);
    } catch (const Failure& failure) {
        err << failure.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "zelvane-host: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace runner
