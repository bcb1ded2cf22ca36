// Playing the script into the patch. Each step is checked against the
// patch as it is now (boxes come and go, views are numbered) before it is
// traced and done, so a failing step never shows as done.
#include "failure.h"
#include "patch.h"
#include "script.h"
#include "trace.h"

namespace runner {
namespace {

void play_input(const Step& step, headless::View& view) {
    switch (step.kind) {
    case Step::Kind::press:
        view.press(step.point, step.modifiers);
        break;
    case Step::Kind::drag:
        view.drag(step.point, step.modifiers);
        break;
    case Step::Kind::release:
        view.release(step.point, step.modifiers);
        break;
    case Step::Kind::move:
        view.move(step.point, step.modifiers);
        break;
    case Step::Kind::doubleclick:
        view.doubleclick(step.point, step.modifiers);
        break;
    case Step::Kind::wheel:
        view.wheel(step.point, step.dx, step.dy, step.modifiers);
        break;
    case Step::Kind::key:
        view.key(step.keycode, step.modifiers, step.character);
        break;
    case Step::Kind::keyup:
        view.keyup(step.keycode, step.modifiers, step.character);
        break;
    default:
        break;
    }
}

}  // namespace

int run_script(const std::vector<Step>& steps, std::string_view origin, Patch& patch, headless::Host& host,
               trace::Sink& trace) {
    int current_view = 0;
    bool held = false;
    for (const Step& step : steps) {
        const auto fail = [&](const std::string& message) {
            throw Failure(std::string(origin) + ":" + std::to_string(step.line) + ": " + message);
        };
        const auto entry = [&]() -> PatchBox& {
            PatchBox* found = patch.find(step.name);
            if (found == nullptr || found->box == nullptr) {
                fail("no box named \"" + step.name + "\"");
            }
            return *found;
        };
        const auto view = [&](int number) -> headless::View& {
            headless::View* v = patch.patcher->view(number);
            if (v == nullptr) {
                fail("view " + std::to_string(number) + " is not open (" +
                     std::to_string(patch.patcher->views().size()) + " open, numbered from 0)");
            }
            return *v;
        };
        const auto done = [&] { trace.write(trace::Step{step.line, step.text}); };

        switch (step.kind) {
        case Step::Kind::press:
        case Step::Kind::drag:
        case Step::Kind::release:
        case Step::Kind::move:
        case Step::Kind::doubleclick:
        case Step::Kind::wheel:
        case Step::Kind::key:
        case Step::Kind::keyup: {
            headless::View& v = view(current_view);
            done();
            play_input(step, v);
            break;
        }
        case Step::Kind::send: {
            PatchBox& target = entry();
            done();
            target.box->send(step.selector, step.atoms);
            break;
        }
        case Step::Kind::view:
            view(step.view);
            done();
            current_view = step.view;
            break;
        case Step::Kind::remove: {
            PatchBox& target = entry();
            done();
            // What the box says while it is freed goes by the name it had.
            patch.name_of(target);
            target.deleting = true;
            patch.patcher->delete_box(*target.box);
            target.box = nullptr;
            target.deleted = true;
            break;
        }
        case Step::Kind::rename: {
            PatchBox& target = entry();
            done();
            target.box->set_varname(step.new_name);
            break;
        }
        case Step::Kind::hold:
            done();
            held = true;
            continue;
        case Step::Kind::idle:
            done();
            held = false;
            break;
        }
        if (!held) {
            host.idle();
        }
        trace.flush();
    }
    return current_view;
}

}  // namespace runner
