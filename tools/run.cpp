/*
 * Opens a patch in a headless host, plays a script into it and writes what was asked for: a trace,
 * pictures, a scene or the saved patch. A whole run checks its files and script first, opens the
 * patch, plays the steps, pictures and saves, and then closes the host. Session goes the same way
 * in pieces, with the caller handing in script lines one at a time. Both share the opening and
 * closing code and an OpenRun, whose live flag is turned off while the runner itself questions the
 * boxes.
 */
#include "run.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "failure.h"
#include "file_checks.h"
#include "headless/host.h"
#include "observe.h"
#include "patch.h"
#include "scene.h"
#include "script.h"
#if ZELVANE_SNAPSHOT
#include "animation.h"
#include "snapshot.h"
#endif
#include "trace.h"

namespace runner {
namespace {

size_t subject_width(const pj::Document& doc, const ScriptShape& script, int views) {
    size_t width = std::string("view ").size() + std::to_string(views - 1).size();
    for (const auto& name : box_names(doc)) {
        width = std::max(width, name.size());
    }
    if (script.last_line > 0) {
        width = std::max(width, std::string("line ").size() + std::to_string(script.last_line).size());
    }
    width = std::max(width, script.widest_name);
    return std::clamp<size_t>(width, 8, 24);
}

// Throws before a host is made, so a bad path costs no run.
void check_files(const RunOptions& options) {
    if (options.events) {
        check_readable(*options.events, "script");
    }
    check_readable(options.patch, "patch");
    if (options.save) {
        check_writable(*options.save, "patch");
    }
    if (options.snapshot) {
        check_writable(*options.snapshot, "snapshot");
    }
    if (options.animate) {
        check_writable(*options.animate, "animation");
    }
    if (options.scene) {
        check_writable(*options.scene, "scene");
    }
    if (options.snapshot_each) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*options.snapshot_each, ec)) {
            throw Failure(path_to_utf8(*options.snapshot_each) + ": cannot write the frames: not a folder");
        }
        // Being a folder does not mean it can be written to, so a frame's name inside it is
        // checked as well.
        check_writable(*options.snapshot_each / "0000.png", "frames");
    }
#if !ZELVANE_SNAPSHOT
    // Refused at the start rather than running to the end without the pictures asked for.
    if (options.snapshot || options.animate || options.snapshot_each) {
        throw Failure("this build draws no pictures (built with ZELVANE_SNAPSHOT off)");
    }
#endif
}

// A patch opened as the runner opens it: the host made, the trace's
// observers on, every box made and loaded, the queues drained once.
struct OpenRun {
    // Members are destroyed from the last to the first, so the patch outlasts the host and the
    // sink.
    Patch patch;
    std::unique_ptr<headless::Host> host;
    std::unique_ptr<trace::Sink> sink;
    // Turned off around calls the runner makes for its own ends, so that they do not count as the
    // patch's doing.
    bool live = true;
    bool presented = false;
    bool traced = false;
};

void open_run(OpenRun& run, const RunOptions& options, const ScriptShape& shape, std::ostream& out, std::ostream& err) {
    Patch& patch = run.patch;
    patch.path = options.patch;
    read_patch_file(options.patch, patch.doc);

    headless::HostOptions host_options;
    host_options.search_path.push_back(MODULE_DIR);
    for (const auto& dir : options.search_path) {
        host_options.search_path.push_back(dir);
    }
    run.host = std::make_unique<headless::Host>(host_options);
    headless::Host& host = *run.host;
    // Everything the host logs is streamed out through the observers below.
    host.set_log_limit(0);
    // Zero leaves the host's own limit in place.
    if (options.drain_generations != 0) {
        host.set_drain_generations(options.drain_generations);
    }
    // The patch may come from anyone: its folder lends it files, never code.
    const auto folder = options.patch.parent_path();
    // A bare file name has an empty parent path, which stands for the current folder.
    host.add_file_path(folder.empty() ? std::filesystem::path(".") : folder);

    const bool traced = options.trace != "none";
    run.traced = traced;
    const trace::Format format = options.trace == "jsonl" ? trace::Format::jsonl
                                 : traced                   ? trace::Format::text
                                                            : trace::Format::none;
    // Only the text format lines up its subjects, so the others get a width of 0.
    run.sink = std::make_unique<trace::Sink>(
        out, format, format == trace::Format::text ? subject_width(patch.doc, shape, options.views) : 0);
    trace::Sink& sink = *run.sink;
    // Observers go on before the patcher is made, so that what happens during loading is seen too.
    observe(host, patch, sink, run.live);
    headless::PatcherOptions patcher_options;
    patcher_options.name = path_to_utf8(options.patch.filename());
    patcher_options.in_live = options.in_live;
    patcher_options.views = options.views;
    // Opened in presentation, the patcher takes input there too.
    const bool presented =
        options.presentation || patch.doc.root().get("patcher").get("openinpresentation").number() != 0;
    run.presented = presented;
    patcher_options.presentation = presented;
    patch.patcher = &host.new_patcher(patcher_options);
    patch.in_live = options.in_live;
    // Where a bpatcher's own file may be: the folders files are searched in.
    patch.search_path.assign(options.search_path.begin(), options.search_path.end());
    patch.search_path.push_back(folder.empty() ? std::filesystem::path(".") : folder);

    // Said once: in the trace when there is one, else on standard error.
    load_patch(patch, host, [&](const std::string& text) {
        if (traced) {
            sink.write(trace::Note{text, {}, {}, std::nullopt});
        } else {
            // A class name is the file's to choose: one warning stays one line.
            std::string line;
            for (const char c : text) {
                line += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
            }
            err << "zelvane-host: " << path_to_utf8(options.patch) << ": " << line << '\n';
        }
    });
    // Taken before the bpatchers' views are added below: a view's place in this list is its
    // number.
    patch.views = patch.patcher->views();
    // One line for the top level, then one for each subpatcher, named by the boxes holding it.
    for (const PatchLevel& level : patch.levels) {
        std::string name = path_to_utf8(options.patch.filename());
        // The prefix ends in a separator, which is left off here. The top level has an empty
        // prefix and keeps the bare file name.
        if (!level.prefix.empty()) {
            name += '/';
            name.append(level.prefix, 0, level.prefix.size() - 1);
        }
        trace::Load summary{std::move(name)};
        summary.boxes = level.boxes;
        summary.placeholders = level.placeholders;
        summary.connected = level.connected;
        sink.write(summary);
    }
    // A bpatcher shows its patcher through a view of its own, numbered after the top level's.
    for (const PatchBox& entry : patch.boxes) {
        // Only a bpatcher whose box was made and whose patcher has a level of its own gets a view;
        // level 0 is the top one. With one view at the top, the first of these is number 1.
        if (entry.subpatcher && *entry.class_name == "bpatcher" && entry.box != nullptr && entry.inner != 0) {
            const PatchLevel& inner = patch.levels[entry.inner];
            headless::View& view = inner.patcher->open_view();
            view.show_in(*entry.box, bpatcher_offset(patch, entry));
            patch.views.push_back(&view);
            sink.write(trace::Note{"onto " + inner.prefix.substr(0, inner.prefix.size() - 1) + ", in its bpatcher's box",
                                   "view_opened", {}, static_cast<int>(patch.views.size() - 1)});
        }
    }
    // The patch is loaded: what waits for that hears it, in the file's order.
    for (const auto& entry : patch.boxes) {
        // A second pass over the boxes, so that what a loadbang sets off finds the whole patch
        // made and connected.
        if (entry.box != nullptr && !entry.placeholder && entry.box->has_method("loadbang")) {
            entry.box->send("loadbang");
        }
    }
    // As the host's idle loop would once the patch is open.
    if (const auto returning = host.idle(); !returning.empty()) {
        // A patch that keeps its queues busy cannot be opened. The exception leaves before a
        // baseline is taken.
        throw Failure(path_to_utf8(options.patch) + ": " + never_emptied(patch, host, returning));
    }
    // Last of all, so that what loadbang and the first idle changed belongs to the baseline.
    take_baseline(patch);
}

// The view pictured at the end of a run, and whether in presentation.
std::pair<int, bool> pictured_view(const Patch& patch, const RunOptions& options, int last_view,
                                   const std::filesystem::path& file) {
    const int view = options.snapshot_view.value_or(last_view);
    const bool open = view >= 0 && static_cast<size_t>(view) < patch.views.size();
    // Only a view asked for by number has to be open. The script's last view may have been closed,
    // and then the top level decides about presentation.
    if (!open && options.snapshot_view) {
        throw Failure(path_to_utf8(file) + ": view " + std::to_string(view) +
                      " is not open at the end of the run (" + std::to_string(patch.views.size()) +
                      " open, numbered from 0)");
    }
    // A current view closed by the script leaves the top level to picture.
    const size_t level = open ? patch.level_of(patch.views[static_cast<size_t>(view)]->patcher()).value_or(0) : 0;
    return {view, options.presentation || patch.levels[level].json.get("openinpresentation").number() != 0};
}

// Closing frees every box; what they say then is not part of the run
// either. The host's violations are traced and told: 1 when there were any.
int close_run(OpenRun& run, std::ostream& err) {
    // Turned off before the host closes, since freeing the boxes makes them speak. The violations
    // are read after that, so those that arise in closing are told as well.
    run.live = false;
    run.host->close();
    int failed = 0;
    for (const auto& v : run.host->violations()) {
        run.sink->write(trace::Violation{v.kind, v.detail});
        err << "zelvane-host: host contract violation: " << v.kind << ": " << v.detail << '\n';
        failed = 1;
    }
    run.sink->flush();
    return failed;
}

// Errors in checking and opening pass on to run. Once the patch is open they are caught here, so
// that the host is still closed and its violations told.
int play(const RunOptions& options, std::ostream& out, std::ostream& err) {
    check_files(options);
    // The script is checked as a whole before the host is made, so a mistake in its last line
    // keeps the first from being played.
    const ScriptShape shape = options.events ? check_script(*options.events, path_to_utf8(*options.events)) : ScriptShape{};
    OpenRun run;
    open_run(run, options, shape, out, err);
    Patch& patch = run.patch;
    headless::Host& host = *run.host;
    trace::Sink& sink = *run.sink;
    bool& live = run.live;
    const bool presented = run.presented;

    int failed = 0;
    try {
        std::optional<ScriptReader> script;
        if (options.events) {
            script.emplace(*options.events, path_to_utf8(*options.events));
        }
        AfterStep after_step;
#if ZELVANE_SNAPSHOT
        std::optional<Animation> animation;
        if (options.animate || options.snapshot_each) {
            animation.emplace(options.animate, options.snapshot_each, presented);
            // Drawing queries the boxes; those calls are not the patch's doing.
            live = false;
            // The opened patch is pictured before any step is played.
            animation->opened(patch, host, 0);
            live = true;
            // Stays empty when no animation is made. It refers to locals of this block, which
            // outlast run_script below.
            after_step = [&](const Step& step, int view) {
                live = false;
                animation->step_done(patch, host, view, step);
                live = true;
            };
        }
#endif
        const int last_view = run_script(script ? &*script : nullptr, options.events ? path_to_utf8(*options.events) : std::string(), patch, host, sink, after_step);
#if ZELVANE_SNAPSHOT
        if (animation) {
            animation->finish();
        }
#endif
        // Picturing and saving query the boxes; those calls are not the patch's doing.
        live = false;
        // Called only where a file is to be made, so a numbered view that is not open does no harm
        // to a run that pictures nothing.
        const auto pictured = [&](const std::filesystem::path& file) {
            return pictured_view(patch, options, last_view, file);
        };
#if ZELVANE_SNAPSHOT
        if (options.snapshot) {
            const auto [view, presentation] = pictured(*options.snapshot);
            write_snapshot(patch, host, view, presentation, *options.snapshot);
        }
#else
        (void)presented;
#endif
        if (options.scene) {
            const auto [view, presentation] = pictured(*options.scene);
            std::ofstream file(*options.scene, std::ios::binary);
            file << scene::to_json(scene::make(patch, host, view, presentation, true)) << '\n';
            // Flushed by hand so that a full disk shows here; the destructor would keep silent
            // about it.
            if (!file.flush()) {
                throw Failure(path_to_utf8(*options.scene) + ": cannot write the scene");
            }
        }
        // Comes last, so a picture or scene that fails leaves the patch unsaved.
        if (options.save) {
            save_patch(patch, *options.save);
        }
    } catch (const Failure& failure) {
        // The trace goes out first, so that the message stands after the steps that led to it when
        // both reach one terminal.
        sink.flush();
        err << failure.what() << '\n';
        failed = 1;
    } catch (const std::exception& e) {
        sink.flush();
        err << "zelvane-host: " << e.what() << '\n';
        failed = 1;
    }

    // Either a failed run or a broken host contract gives 1.
    return close_run(run, err) != 0 ? 1 : failed;
}

}  // namespace

// Built from char8_t, which the standard reads as UTF-8; plain char would be read in the system's
// own encoding, which on Windows may be another.
std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(std::u8string(text.begin(), text.end())); }

std::string path_to_utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Turns what play lets through, such as a missing patch or a faulty script, into a message and
// status 1.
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

struct Session::Impl {
    Impl(const RunOptions& o, std::ostream& e) : options(o), err(e) {}
    // A copy, so the caller's options may go away while the session lasts. The error stream below
    // is only referred to and must outlive it.
    RunOptions options;
    std::ostream& err;
    OpenRun run;
    // Filled once the run is open, for it works on that run's patch, host and sink. It is declared
    // after the run and so destroyed before it.
    std::optional<ScriptPlayer> player;
    const std::string origin = "script";
    bool closed = false;
};

Session::Session(const RunOptions& options, std::ostream& out, std::ostream& err, int last_line)
    : impl_(std::make_unique<Impl>(options, err)) {
    // Steps come through play, so an events file is neither checked nor read.
    impl_->options.events.reset();
    check_files(impl_->options);
    ScriptShape shape;
    // Serves only the width of the trace's subjects, as the lines themselves are not known yet.
    shape.last_line = last_line;
    open_run(impl_->run, impl_->options, shape, out, err);
    impl_->player.emplace(impl_->origin, impl_->run.patch, *impl_->run.host, *impl_->run.sink);
}

// Checks the paths and reads the patch file without making a host, and throws where either fails.
void Session::check(const RunOptions& options) {
    RunOptions plain = options;
    plain.events.reset();
    check_files(plain);
    pj::Document doc;
    read_patch_file(options.patch, doc);
}

// The status of a close made here is lost; a caller who needs it calls close first.
Session::~Session() {
    if (!impl_->closed) {
        close();
    }
}

void Session::play(std::string_view line, int number) {
    std::vector<Step> steps = parse_script(impl_->origin, line);
    for (Step& step : steps) {
        // The text is parsed on its own, so the caller's number replaces the parser's, in the step
        // and in those directly inside it.
        step.line = number;
        for (Step& inner : step.inner) {
            inner.line = number;
        }
        try {
            impl_->player->play(step);
        } catch (...) {
            // Steps played before the one that threw have taken effect, so their trace is sent out
            // before the error goes on to the caller.
            impl_->run.sink->flush();
            throw;
        }
    }
    impl_->run.sink->flush();
}

// True while at least one clock waits in the host's queue; entries of other queues do not count.
bool Session::clocks_set() const {
    for (const auto& q : impl_->run.host->queued()) {
        if (q.queue == "clock") {
            return true;
        }
    }
    return false;
}

scene::Scene Session::make_scene() const {
    OpenRun& run = impl_->run;
    // Drawing queries the boxes; those calls are not the patch's doing.
    run.live = false;
    // The player's current view is pictured unless the options name one.
    const auto [view, presentation] =
        pictured_view(run.patch, impl_->options, impl_->player->current_view(), std::filesystem::path("scene"));
    scene::Scene made = scene::make(run.patch, *run.host, view, presentation, true);
    run.live = true;
    return made;
}

std::string Session::scene_json() const { return scene::to_json(make_scene()); }

// Leaves the session open, so it can be played on and saved again.
void Session::save(const std::filesystem::path& out) const {
    impl_->run.live = false;
    save_patch(impl_->run.patch, out);
    impl_->run.live = true;
}

int Session::close() {
    // Set before the work, so that an exception in closing does not make the destructor close
    // again.
    impl_->closed = true;
    // The player refers to the patch, host and sink, so it goes before the host is closed.
    impl_->player.reset();
    return close_run(impl_->run, impl_->err);
}

}  // namespace runner
