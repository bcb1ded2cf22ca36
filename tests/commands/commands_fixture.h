// A layer over a target in one patcher, bound and settled, for driving the
// layer's commands the way a patch would.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/host_fixture.h"

namespace headless {
inline void PrintTo(const Cursor& c, std::ostream* os) {
    *os << "{kind " << int(c.kind) << " type " << c.type << " hot " << c.hot_x << "," << c.hot_y << " image "
        << c.image_width << "x" << c.image_height << "}";
}
}  // namespace headless

class CommandsTest : public HostTest {
protected:
    // A box under the scripting name `name` (none when empty).
    headless::Box& add_box(headless::Patcher& p, const char* class_name, const std::string& name,
                           headless::Dict saved = {}) {
        if (!name.empty()) {
            saved.push_back({"varname", {name}});
        }
        headless::Box* box = p.new_box(class_name, saved);
        EXPECT_NE(box, nullptr) << class_name;
        return *box;
    }
    // A layer targeting `target` (no target when empty).
    headless::Box& add_layer(headless::Patcher& p, const std::string& target) {
        headless::Dict saved;
        if (!target.empty()) {
            saved.push_back({"target", {target}});
        }
        return add_box(p, "zelvane", "", saved);
    }
    // Runs what creation queued (readiness, the first look-up) and forgets
    // what it logged.
    void settle() {
        host().idle();
        host().clear_logs();
    }

    std::vector<std::string> methods_to(const headless::Box& box) {
        std::vector<std::string> names;
        for (const auto& r : calls_to(box)) {
            names.push_back(r.method);
        }
        return names;
    }
    // Whether every console line so far names `box` as its sender.
    bool console_from(const headless::Box& box) {
        for (const auto& line : host().console()) {
            if (line.box != &box) {
                return false;
            }
        }
        return true;
    }
    std::vector<std::string> errors() const { return console_texts(headless::Level::error); }
    std::vector<std::string> warnings() const { return console_texts(headless::Level::warning); }
    std::vector<std::string> posts() const { return console_texts(headless::Level::post); }

public:
    static std::string unmatched_warning(const std::string& name) {
        return "there's currently no object with the scripting-name: " + name + " ";
    }
};

// The usual scene: a layer in front of a recorder named "knob", targeting it.
class LayerOverRecorderTest : public CommandsTest {
protected:
    // Makes the scene; the caller settles it once it has placed the boxes.
    void lay_out(headless::PatcherOptions options = {}) {
        patcher = &new_patcher(std::move(options));
        target = &add_box(*patcher, "recorder", "knob");
        layer = &add_layer(*patcher, "knob");
    }
    // What the target should have received: the view first where the call
    // form hands one on.
    headless::Atoms with_view(headless::Atoms values) const {
        values.insert(values.begin(), headless::Atom::object(patcher->view(0)->object()));
        return values;
    }

    headless::Patcher* patcher = nullptr;
    headless::Box* target = nullptr;
    headless::Box* layer = nullptr;
};
