// Playing the script into the patch. Each step is checked against the
// patch as it is now (boxes come and go, views are numbered) before it is
// traced and done, so a failing step never shows as done.
#include <algorithm>
#include <functional>
#include <memory>

#include "failure.h"
#include "patch.h"
#include "script.h"
#include "trace.h"

namespace runner {
namespace {

struct Player {
    std::string_view origin;
    Patch& patch;
    headless::Host& host;
    trace::Sink& trace;
    int current_view = 0;
    bool held = false;
    std::vector<headless::Host::Queued> returning{};  // a drain that never emptied

    [[noreturn]] void fail(const Step& step, const std::string& message) const {
        throw Failure(std::string(origin) + ":" + std::to_string(step.line) + ": " + message);
    }
    // A box of the file by its name or id, or one the patch made itself
    // (by scripting) by its name; never one that is gone.
    struct Target {
        PatchBox* entry = nullptr;  // a box of the file
        headless::Box* box = nullptr;
    };
    Target entry(const Step& step) const {
        forget_gone();
        std::string_view local = step.name;
        const std::optional<size_t> level = patch.level_of_path(local);
        PatchBox* found = level ? patch.find_in(*level, local) : nullptr;
        if (found != nullptr && found->box != nullptr) {
            return {found, found->box};
        }
        headless::Patcher* in = level ? patch.levels[*level].patcher : nullptr;
        if (headless::Box* made = in != nullptr && !local.empty() ? in->find(local) : nullptr) {
            return {patch.entry_of(made), made};
        }
        fail(step, "no box named " + in_quotes(step.name));
    }
    std::string name_of(const Target& t) const { return t.entry ? patch.name_of(*t.entry) : patch.name_of(t.box); }
    // Boxes of the file the patch deleted itself are gone for the script too.
    void forget_gone() const {
        // Each box is looked for in its own patcher: a subpatcher's boxes are not the top level's.
        // Sorted lists, not hash sets: this runs after every step.
        std::vector<std::vector<headless::Box*>> alive(patch.levels.size());
        for (size_t level = 0; level < patch.levels.size(); ++level) {
            if (headless::Patcher* p = patch.levels[level].patcher) {
                alive[level] = p->boxes();
                std::sort(alive[level].begin(), alive[level].end(), std::less<const headless::Box*>());
            }
        }
        const auto is_alive = [&](const PatchBox& e) {
            return e.level < alive.size() && std::binary_search(alive[e.level].begin(), alive[e.level].end(), e.box,
                                                                std::less<const headless::Box*>());
        };
        for (auto& e : patch.boxes) {
            if (e.box != nullptr && !is_alive(e)) {
                patch.keep_name(e);
                e.box = nullptr;
                e.deleted = true;
            }
        }
    }
    headless::View& view(const Step& step, int number) const {
        if (number < 0 || static_cast<size_t>(number) >= patch.views.size()) {
            fail(step, "view " + std::to_string(number) + " is not open (" + std::to_string(patch.views.size()) +
                           " open, numbered from 0)");
        }
        return *patch.views[static_cast<size_t>(number)];
    }
    // What the main thread does while the scheduler thread works: the idle
    // loop, unless the script holds it. A drain that kept refilling itself
    // is kept to fail the step once it has returned.
    std::function<void()> meanwhile() {
        if (held) {
            return [] {};
        }
        return [this] {
            if (returning.empty()) {
                returning = host.idle();
            }
        };
    }

    // The idle loop after a step; a drain that never emptied fails it.
    void drain(const Step& step) {
        if (returning.empty()) {
            returning = host.idle();
        }
        if (!returning.empty()) {
            fail(step, never_emptied(patch, host, returning));
        }
    }

    // Checks the step against the patch as it is, traces it as `shown` (a
    // thread step shows itself for the step it runs) and does it.
    void play(const Step& step, const Step& shown) {
        const auto done = [&] { trace.write(trace::Step{shown.line, shown.text}); };
        if (const InputForm* input = input_form(step.kind)) {
            headless::View& v = view(step, current_view);
            done();
            input->play(v, step);
            trace.step_done();
            return;
        }
        switch (step.kind) {
        case Step::Kind::send: {
            Target target = entry(step);
            done();
            target.box->send_text(step.selector, step.args_text());
            break;
        }
        case Step::Kind::view:
            view(step, step.view);
            done();
            current_view = step.view;
            break;
        case Step::Kind::remove: {
            Target target = entry(step);
            done();
            if (target.entry != nullptr) {
                // What the box says while it is freed goes by the name it had.
                patch.keep_name(*target.entry);
                target.entry->deleting = true;
            }
            patch.patcher->delete_box(*target.box);
            if (target.entry != nullptr) {
                target.entry->box = nullptr;
                target.entry->deleted = true;
                patch.close_subpatcher(*target.entry);
            }
            break;
        }
        case Step::Kind::rename: {
            Target target = entry(step);
            done();
            target.box->set_varname(step.new_name);
            break;
        }
        case Step::Kind::hold:
            done();
            held = true;
            break;
        case Step::Kind::idle:
            done();
            held = false;
            break;
        case Step::Kind::thread: {
            const Step& inner = step.inner.front();
            host.run_on_scheduler([&] { play(inner, shown); }, meanwhile());
            break;
        }
        case Step::Kind::advance:
            done();
            host.advance(step.ms, meanwhile());
            break;
        case Step::Kind::closeview: {
            headless::View& v = view(step, step.view);
            done();
            patch.views.erase(patch.views.begin() + step.view);
            v.patcher().close_view(v);
            break;
        }
        case Step::Kind::openview: {
            Target target = entry(step);
            if (target.entry == nullptr || target.entry->inner == 0 ||
                patch.levels[target.entry->inner].patcher == nullptr) {
                fail(step, step.name + " is no subpatcher");
            }
            PatchLevel& level = patch.levels[target.entry->inner];
            done();
            patch.views.push_back(&level.patcher->open_view());
            current_view = static_cast<int>(patch.views.size() - 1);
            trace.write(trace::Note{"onto " + level.prefix.substr(0, level.prefix.size() - 1), "view_opened", {},
                                    current_view});
            break;
        }
        case Step::Kind::get: {
            Target target = entry(step);
            const headless::ClassInfo* info = host.class_info(target.box->class_name());
            if (info == nullptr || info->attribute(step.attribute) == nullptr) {
                fail(step, step.name + " has no attribute " + in_quotes(step.attribute));
            }
            done();
            trace.write(trace::Attribute{name_of(target), step.attribute, target.box->attr(step.attribute)});
            break;
        }
        case Step::Kind::assist: {
            Target target = entry(step);
            if (step.outlet && static_cast<size_t>(step.index) >= target.box->outlet_count()) {
                fail(step, step.name + " has no outlet " + std::to_string(step.index) + " (" +
                               std::to_string(target.box->outlet_count()) + " outlets, numbered from 0)");
            }
            done();
            // The host's assistance kinds: 1 an inlet, 2 an outlet.
            const std::string text = target.box->assist(step.outlet ? 2 : 1, step.index);
            trace.write(trace::Assist{name_of(target), step.outlet ? "outlet" : "inlet", step.index, text});
            break;
        }
        case Step::Kind::queued: {
            done();
            const auto waiting = host.queued();
            if (waiting.empty()) {
                trace.write(trace::Queued{});
            }
            for (const auto& q : waiting) {
                trace::Queued line{q.queue, q.box ? patch.name_of(q.box) : std::string(), q.object, q.call, std::nullopt};
                if (q.queue == "clock") {
                    line.due = q.due;
                }
                trace.write(line);
            }
            break;
        }
        default:  // input: played from its table above
            break;
        }
        trace.step_done();
    }
};

}  // namespace

std::string never_emptied(Patch& patch, const headless::Host& host,
                          const std::vector<headless::Host::Queued>& returning) {
    std::string names;
    for (const auto& q : returning) {
        const std::string name = q.box ? patch.name_of(q.box) : q.object.empty() ? "an unknown object" : q.object;
        if (names.find(name) != std::string::npos) {
            continue;
        }
        names += names.empty() ? "" : ", ";
        names += name;
    }
    return "the deferral queues never emptied: calls queued by calls of the same drain for " +
           std::to_string(host.drain_generations()) + " generations, still coming back from " + names;
}

struct ScriptPlayer::Impl {
    Player player;
};

ScriptPlayer::ScriptPlayer(std::string_view origin, Patch& patch, headless::Host& host, trace::Sink& trace)
    : impl_(std::make_unique<Impl>(Impl{Player{origin, patch, host, trace}})) {}

ScriptPlayer::~ScriptPlayer() = default;

void ScriptPlayer::play(const Step& step) {
    Player& player = impl_->player;
    player.play(step, step);
    if (!player.held) {
        player.drain(step);
    } else if (!player.returning.empty()) {
        player.fail(step, never_emptied(player.patch, player.host, player.returning));
    }
    player.forget_gone();
}

int ScriptPlayer::current_view() const { return impl_->player.current_view; }

int run_script(ScriptReader* script, std::string_view origin, Patch& patch, headless::Host& host,
               trace::Sink& trace, const AfterStep& after_step) {
    ScriptPlayer player(origin, patch, host, trace);
    Step step;
    while (script != nullptr && script->next(step)) {
        player.play(step);
        if (after_step) {
            after_step(step, player.current_view());
        }
    }
    return player.current_view();
}

}  // namespace runner
