/*
 * Builds the patchers the benchmarks time and keeps the allocation count they read. A Scene owns
 * one host; each drag_side or press_side call adds a patcher to it and returns that patcher's
 * first view, so the views are usable only while the Scene lives. drag_side leaves its view
 * pressed and remembers it in pressed_, which the destructor goes through before it closes the
 * host.
 */
#include "scenes.h"

#include <atomic>

namespace {

std::atomic<uint64_t> allocations{0};

void note_allocation() { allocations.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

#include "support/counting_allocator.h"

namespace bench {

using headless::Box;
using headless::Dict;
using headless::Patcher;
using headless::View;

uint64_t heap_allocations() { return allocations.load(std::memory_order_relaxed); }

Scene::Scene() {
    headless::HostOptions options;
    options.search_path = {MODULE_DIR};
    host_ = std::make_unique<headless::Host>(options);
    // As the runner: nothing kept, so a long run's memory stays flat.
    host_->set_log_limit(0);
}

Scene::~Scene() {
    for (View* view : pressed_) {
        view->release({10, 20});
    }
    host_->close();
}

View& Scene::drag_side(const char* target_class, Through through) {
    Patcher& patcher = host_->new_patcher();
    View& view = *patcher.view(0);
    const Dict rect = {{"patching_rect", {0.0, 0.0, 100.0, 100.0}}};
    Box* target = patcher.new_box(target_class, rect);
    target->set_varname("t");
    if (through != Through::host) {
        Dict saved = rect;
        saved.push_back({"mode", {1}});
        Box* layer = patcher.new_box("zelvane", saved);
        layer->set_attr("target", {"t"});
        if (through == Through::layer_quiet) {
            for (const char* out : {"out_mousedown", "out_mousedrag", "out_mouseup", "out_mousedragdelta"}) {
                layer->set_attr(out, {0});
            }
        } else {
            layer->set_attr("out_mousedragdelta", {1});
            Box* listener = patcher.new_box("idletarget", {{"patching_rect", {200.0, 0.0, 50.0, 50.0}}});
            for (int outlet = 0; outlet < 4; ++outlet) {
                patcher.connect(*layer, outlet, *listener, 0);
            }
        }
    }
    host_->idle();
    view.press({10, 20});
    pressed_.push_back(&view);
    // Warm: records and buffers reach their size before anything is counted.
    Drags drags(view);
    // Drags steps x through 10 to 91, 82 positions, so 200 drags cross the target more than twice.
    for (int i = 0; i < 200; ++i) {
        drags();
    }
    return view;
}

View& Scene::press_side(int64_t boxes) {
    Patcher& patcher = host_->new_patcher();
    constexpr int64_t columns = 300;
    for (int64_t i = 0; i < boxes; ++i) {
        // Box 0 spans x 10 to 30 and box 1 spans 40 to 60, where press_twice's points at 15 and 45
        // land; box 300 starts the second row at y 40.
        const double x = 10.0 + (double)(i % columns) * 30.0;
        const double y = 10.0 + (double)(i / columns) * 30.0;
        patcher.new_box("idletarget", {{"patching_rect", {x, y, 20.0, 20.0}}});
    }
    host_->idle();
    return *patcher.view(0);
}

}  // namespace bench
