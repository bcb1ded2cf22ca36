// Playing the script into the patch. Each step is checked against the
// patch as it is now (boxes come and go, views are numbered) before it is
// traced and done.
#include "failure.h"
#include "patch.h"
#include "script.h"
#include "trace.h"

namespace runner {
namespace {

// The host puts the pointer on a press, move or double-click before any
// handler runs, so right after one the pointer shows where the view sits.
void learn_origin(Patch& patch, headless::Host& host, int view, headless::Point p) {
    if (patch.view_origins.size() <= static_cast<size_t>(view)) {
        patch.view_origins.resize(static_cast<size_t>(view) + 1);
    }
    auto& origin = patch.view_origins[static_cast<size_t>(view)];
    if (!origin) {
        const headless::Point screen = host.pointer_position();
        origin = headless::Point{screen.x - p.x, screen.y - p.y};
    }
}

}  // namespace

void run_script(const std::vector<Step>& steps, std::string_view origin, Patch& patch, headless::Host& host,
                trace::Sink& trace) {
    int current_view = 0;
    bool held = false;
    for (const Step& step : steps) {
        const auto fail = [&](const std::string& message) {
            throw Failure(std::string(origin) + ":" + std::to_string(step.line) + ": " + message);
        };
        const auto box = [&]() -> PatchBox& {
            PatchBox* entry = patch.find(step.name);
            if (entry == nullptr || entry->box == nullptr) {
                fail("no box named \"" + step.name + "\"");
            }
            return *entry;
        };
        const auto view = [&]() -> headless::View& {
            headless::View* v = patch.patcher->view(current_view);
            if (v == nullptr) {
                fail("view " + std::to_string(current_view) + " is not open");
            }
            return *v;
        };

        switch (step.kind) {
        case Step::Kind::press:
            trace.write(trace::Step{step.line, step.text});
            view().press(step.point, step.modifiers);
            learn_origin(patch, host, current_view, step.point);
            break;
        case Step::Kind::drag:
            trace.write(trace::Step{step.line, step.text});
            view().drag(step.point, step.modifiers);
            break;
        case Step::Kind::release:
            trace.write(trace::Step{step.line, step.text});
            view().release(step.point, step.modifiers);
            break;
        case Step::Kind::move:
            trace.write(trace::Step{step.line, step.text});
            view().move(step.point, step.modifiers);
            learn_origin(patch, host, current_view, step.point);
            break;
        case Step::Kind::doubleclick:
            trace.write(trace::Step{step.line, step.text});
            view().doubleclick(step.point, step.modifiers);
            learn_origin(patch, host, current_view, step.point);
            break;
        case Step::Kind::wheel:
            trace.write(trace::Step{step.line, step.text});
            view().wheel(step.point, step.dx, step.dy, step.modifiers);
            break;
        case Step::Kind::key:
            trace.write(trace::Step{step.line, step.text});
            view().key(step.keycode, step.modifiers, step.character);
            break;
        case Step::Kind::keyup:
            trace.write(trace::Step{step.line, step.text});
            view().keyup(step.keycode, step.modifiers, step.character);
            break;
        case Step::Kind::send: {
            PatchBox& target = box();
            trace.write(trace::Step{step.line, step.text});
            target.box->send(step.selector, step.atoms);
            break;
        }
        case Step::Kind::view:
            if (patch.patcher->view(step.view) == nullptr) {
                fail("view " + std::to_string(step.view) + " is not open (" +
                     std::to_string(patch.patcher->views().size()) + " open, numbered from 0)");
            }
            trace.write(trace::Step{step.line, step.text});
            current_view = step.view;
            break;
        case Step::Kind::remove: {
            PatchBox& target = box();
            trace.write(trace::Step{step.line, step.text});
            patch.name_of(target);
            target.deleting = true;
            patch.patcher->delete_box(*target.box);
            target.box = nullptr;
            target.deleted = true;
            break;
        }
        case Step::Kind::rename: {
            PatchBox& target = box();
            trace.write(trace::Step{step.line, step.text});
            target.box->set_varname(step.new_name);
            break;
        }
        case Step::Kind::hold:
            trace.write(trace::Step{step.line, step.text});
            held = true;
            continue;
        case Step::Kind::idle:
            trace.write(trace::Step{step.line, step.text});
            held = false;
            break;
        }
        if (!held) {
            host.idle();
        }
    }
}

}  // namespace runner
