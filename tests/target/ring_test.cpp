// Layers that name each other as target in a ring: each event goes once
// round the ring, every layer reporting it once, and stops where it began.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/host_fixture.h"

namespace {

using headless::Atom;
using headless::Box;
using headless::Patcher;
using headless::View;

using Lines = std::vector<std::string>;

std::string atom_text(const Atom& a) {
    if (a.kind == Atom::Kind::Long) {
        return std::to_string(a.l);
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", a.f);
    std::string s = buf;
    return s.find('.') == std::string::npos ? s + "." : s;
}

// One report as it leaves a layer's outlets, right to left: "name 3:mods
// 2:y 1:x 0:code".
std::string report(const std::string& layer, int code, const char* x, const char* y, int mods = 0) {
    return layer + " 3:" + std::to_string(mods) + " 2:" + y + " 1:" + x + " 0:" + std::to_string(code);
}

// The wheel's report: its deltas on outlets 5 and 4 before the rest.
std::string wheel_report(const std::string& layer, const char* dx, const char* dy, const char* x, const char* y,
                         int mods) {
    return layer + " 5:" + dy + " 4:" + dx + report("", 6, x, y, mods);
}

class Ring : public HostTest {
protected:
    // Mode 1: no layer takes the focus, so a press reports the press alone.
    Box* add_layer(Patcher& p, const std::string& name) {
        Box* box = p.new_box("zelvane", {{"patching_rect", {10.0, 10.0, 100.0, 40.0}}, {"mode", {1}}});
        EXPECT_NE(box, nullptr);
        if (box) {
            box->set_varname(name);
            names_[box] = name;
        }
        return box;
    }

    // Every report in the order the outlets fired, one line per report: a
    // report ends with its code on outlet 0.
    Lines reports() {
        Lines lines;
        bool report_open = false;
        const Box* last = nullptr;
        for (const auto& o : host().outlet_log()) {
            if (!report_open || o.box != last) {
                lines.push_back(names_.at(o.box));
            }
            lines.back() += " " + std::to_string(o.outlet) + ":" + atom_text(o.value);
            report_open = o.outlet != 0;
            last = o.box;
        }
        return lines;
    }

    std::map<const Box*, std::string> names_;
};

struct Step {
    const char* name;
    void (*act)(View&);
    Lines reports;  // every report of every layer, in order
};

// front targets middle, middle targets back, back targets front. The person
// acts on front, the topmost; each layer relays to the next as it reports.
const Step three_layer_steps[] = {
    {"press", [](View& v) { v.press({20, 20}); },
     {report("front", 1, "20.", "20."), report("middle", 1, "20.", "20."), report("back", 1, "20.", "20.")}},
    {"drag: the position, then the movement since the press", [](View& v) { v.drag({25, 28}); },
     {report("front", 2, "25.", "28."), report("front", 10, "5.", "8."), report("middle", 2, "25.", "28."),
      report("middle", 10, "5.", "8."), report("back", 2, "25.", "28."), report("back", 10, "5.", "8.")}},
    {"release", [](View& v) { v.release({25, 28}); },
     {report("front", 0, "25.", "28."), report("middle", 0, "25.", "28."), report("back", 0, "25.", "28.")}},
    {"double click", [](View& v) { v.doubleclick({30, 30}); },
     {report("front", 7, "30.", "30."), report("middle", 7, "30.", "30."), report("back", 7, "30.", "30.")}},
    {"wheel: the deltas first", [](View& v) { v.wheel({30, 30}, 0.5, -1, 2); },
     {wheel_report("front", "0.5", "-1.", "30.", "30.", 2), wheel_report("middle", "0.5", "-1.", "30.", "30.", 2),
      wheel_report("back", "0.5", "-1.", "30.", "30.", 2)}},
};

TEST_F(Ring, ThreeLayersEachReportOnce) {
    Patcher& p = new_patcher();
    Box* back = add_layer(p, "back");
    Box* middle = add_layer(p, "middle");
    Box* front = add_layer(p, "front");
    ASSERT_TRUE(back && middle && front);
    front->set_attr("target", {"middle"});
    middle->set_attr("target", {"back"});
    back->set_attr("target", {"front"});
    host().idle();
    host().clear_logs();

    for (const Step& s : three_layer_steps) {
        SCOPED_TRACE(s.name);
        s.act(*p.view(0));
        host().idle();
        EXPECT_EQ(reports(), s.reports);
        EXPECT_TRUE(host().console().empty());
        host().clear_logs();
    }
}

// With draghide on, the host hands the front layer movements; the back layer
// relays them as movements (dragdelta), so the ring closes on the front
// layer's mousedragdelta while it is still relaying.
const Step delta_ring_steps[] = {
    {"press", [](View& v) { v.press({20, 20}); },
     {report("front", 1, "20.", "20."), report("back", 1, "20.", "20.")}},
    {"movement (5, 8): front rebuilds the position, back takes it as a position", [](View& v) { v.drag({25, 28}); },
     {report("front", 2, "25.", "28."), report("front", 10, "5.", "8."), report("back", 2, "25.", "28."),
      report("back", 10, "5.", "8.")}},
    {"movement (2, -3)", [](View& v) { v.drag({27, 25}); },
     {report("front", 2, "27.", "25."), report("front", 10, "2.", "-3."), report("back", 2, "27.", "25."),
      report("back", 10, "2.", "-3.")}},
    {"release where the rebuilt pointer is", [](View& v) { v.release({90, 90}); },
     {report("front", 0, "27.", "25."), report("back", 0, "27.", "25.")}},
};

TEST_F(Ring, MovementsComingBackAreDropped) {
    Patcher& p = new_patcher();
    Box* back = add_layer(p, "back");
    Box* front = add_layer(p, "front");
    ASSERT_TRUE(back && front);
    front->set_attr("target", {"back"});
    back->set_attr("target", {"front"});
    front->set_attr("draghide", {1});
    back->set_attr("dragdelta", {1});
    host().idle();
    ASSERT_TRUE(front->in_drag_delta_mode());
    host().clear_logs();

    for (const Step& s : delta_ring_steps) {
        SCOPED_TRACE(s.name);
        s.act(*p.view(0));
        host().idle();
        EXPECT_EQ(reports(), s.reports);
        EXPECT_TRUE(host().console().empty());
        host().clear_logs();
    }
}

}  // namespace
