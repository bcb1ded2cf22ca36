// The scenes the relay and hit-testing measurements run in: one host, as
// the runner makes it, holding one patcher for each side of a comparison,
// so that both sides run in one process, turn about.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "headless/host.h"

namespace bench {

// How a drag reaches its target: from the host straight, or relayed by a
// layer lying over it with its reports off, or on into connected outlets.
enum class Through { host, layer_quiet, layer_reporting };

class Scene {
public:
    Scene();
    ~Scene();  // lets go of every press, then closes the host
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    headless::Host& host() { return *host_; }
    // A patcher where a drag reaches a box of `target_class` `through` the
    // given road; its view pressed on the target, ready to drag.
    headless::View& drag_side(const char* target_class, Through through);
    // A patcher holding a grid of `boxes` boxes that take presses; two
    // presses land on the two boxes made first, the last a top-down scan
    // of the drawing order reaches.
    headless::View& press_side(int64_t boxes);

private:
    std::unique_ptr<headless::Host> host_;
    std::vector<headless::View*> pressed_;
};

// One drag after another on a pressed view, walking across the target.
class Drags {
public:
    explicit Drags(headless::View& view) : view_(&view) {}
    void operator()() {
        x_ = x_ > 90 ? 10 : x_ + 1;
        view_->drag({x_, 20});
    }

private:
    headless::View* view_;
    double x_ = 10;
};

// Two presses and releases on a press side, each taking the focus from the other.
inline void press_twice(headless::View& view) {
    const headless::Point first{15, 15};
    const headless::Point second{45, 15};
    view.press(first);
    view.release(first);
    view.press(second);
    view.release(second);
}

// Heap allocations of the whole program so far, each counted once.
uint64_t heap_allocations();

}  // namespace bench
