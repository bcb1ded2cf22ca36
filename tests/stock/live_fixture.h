// A live. control made as a saved box has it: its parameter under
// saved_attribute_attributes → valueof, each outlet into a recorder.
#pragma once

#include <string>
#include <vector>

#include "stock/flow_fixture.h"

class LiveTest : public FlowTest {
protected:
    // `valueof` holds the parameter's keys as the file has them.
    headless::Box& make_live(const char* class_name, const headless::Dict& valueof, headless::Dict saved = {},
                             headless::Rect r = {40, 40, 60, 60}) {
        for (const auto& [key, value] : valueof) {
            saved.push_back({"saved_attribute_attributes::valueof::" + key, value});
        }
        saved.push_back({"parameter_enable", {1}});
        saved.push_back({"patching_rect", {r.x, r.y, r.width, r.height}});
        headless::Box& box = add_box(class_name, saved);
        sinks.clear();
        for (size_t i = 0; i < box.outlet_count(); ++i) {
            headless::Box& sink = add_box_at("recorder", {500.0 + 60.0 * double(i), 500, 50, 50});
            patcher->connect(box, int(i), sink, 0);
            sinks.push_back(&sink);
        }
        host().clear_logs();
        return box;
    }

    // The value as the value interface gives it.
    headless::Atoms value_of(headless::Box& box) {
        t_host_long argc = 0;
        t_atom* argv = nullptr;
        if (object_getvalueof(box.object(), &argc, &argv) != MAX_ERR_NONE) {
            return {};
        }
        headless::Atoms out = from_atoms(argc, argv);
        if (argv) {
            sysmem_freeptr(argv);
        }
        return out;
    }

    // Every message into the control's inlet, each as a message box spells it.
    void play(headless::Box& box, const std::vector<const char*>& messages) {
        for (const char* m : messages) {
            send_text(box, m);
        }
    }
};

// One step of a person's pointer in the fixture's view.
struct Touch {
    enum Kind { press, drag, release, wheel } kind;
    headless::Point at;
    int32_t modifiers = 0;
    double dy = 0;  // the wheel's vertical turn
};

inline void touch(headless::View& view, const std::vector<Touch>& steps) {
    for (const Touch& t : steps) {
        switch (t.kind) {
        case Touch::press: view.press(t.at, t.modifiers); break;
        case Touch::drag: view.drag(t.at, t.modifiers); break;
        case Touch::release: view.release(t.at, t.modifiers); break;
        case Touch::wheel: view.wheel(t.at, 0, t.dy, t.modifiers); break;
        }
    }
}
