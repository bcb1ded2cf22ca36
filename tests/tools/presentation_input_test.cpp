// A patch that opens in presentation, or is run with --presentation, takes
// input there: a press finds the boxes of the presentation at their
// presentation rectangles, and a layer's putontop lays it over its target's
// presentation rectangle, which the saved file keeps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/tool_run.h"

namespace {

using json = nlohmann::ordered_json;

// A slider shown at (200, 100) in the presentation and at (20, 20) in
// patching; a recorder at (200, 100) in patching only; a layer over
// nothing yet, targeting the slider.
std::string patch(bool opens_in_presentation) {
    // Only the openinpresentation flag varies; the boxes stay the same. The slider's presentation
    // rectangle equals the recorder's patching rectangle, so a press at 210 110 tells the two
    // views apart by which box hears it. The recorder has no presentation key and so is not part
    // of that view.
    return std::string(R"({"patcher": {"openinpresentation": )") + (opens_in_presentation ? "1" : "0") + R"(, "boxes": [
      {"box": {"id": "obj-3", "maxclass": "zelvane", "varname": "layer", "target": "fader",
               "patching_rect": [300.0, 300.0, 20.0, 20.0], "presentation": 1,
               "presentation_rect": [0.0, 300.0, 20.0, 20.0]}},
      {"box": {"id": "obj-1", "maxclass": "slider", "varname": "fader", "patching_rect": [20.0, 20.0, 100.0, 20.0],
               "presentation": 1, "presentation_rect": [200.0, 100.0, 100.0, 20.0]}},
      {"box": {"id": "obj-2", "maxclass": "recorder", "varname": "rec", "patching_rect": [200.0, 100.0, 100.0, 20.0]}}
    ], "lines": []}})";
}

struct Played {
    tool::Result result;
    std::vector<std::string> lines;  // squeezed
    // The text of the saved patch; it stays empty when the run fails.
    std::string saved;
};

// Runs a patch with a script and brings back everything the tests look at. The saved file is read
// into the result here, because the scratch directory's scope ends with this function. The text in
// saved can be passed back in as patch_text to play the patch again.
Played play(const std::string& patch_text, const std::string& script, std::vector<std::string> extra = {}) {
    tool::ScratchDir dir;
    const auto out = dir.file("saved.maxpat");
    std::vector<std::string> args{"run", dir.write("p.maxpat", patch_text).string(), "--events",
                                  dir.write("s.txt", script).string(), "--save", out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    Played r{tool::run(args), {}, {}};
    for (const auto& l : r.result.out_lines()) {
        r.lines.push_back(tool::squeeze(l));
    }
    // A failed run may have written no file, so it is read only on status 0. Callers check the
    // status first, which then reports the error text instead of an empty patch.
    if (r.result.status == 0) {
        r.saved = tool::read_file(out);
    }
    return r;
}

// Keeps the note of a press that found no box as well as the presses heard. A miss therefore gives
// one line, which tells it from a press that was never played.
std::vector<std::string> presses(const Played& r) {
    std::vector<std::string> out;
    for (const auto& l : r.lines) {
        if (l.find(" mousedown ") != std::string::npos || l.find("no box takes it") != std::string::npos) {
            out.push_back(l);
        }
    }
    return out;
}

TEST(PresentationInput, APressFindsTheBoxesThereAtTheirPresentationRectangles) {
    struct Case {
        const char* name;
        bool opens_in_presentation;
        std::vector<std::string> options;
        const char* at;
        std::vector<std::string> heard;
    };
    // 30 30 lies in the slider's patching rectangle, 20 to 120 across and 20 to 40 down, where the
    // presentation has nothing. The third case starts from a patch that opens in patching, so the
    // option alone must switch the view.
    const Case cases[] = {
        {"opened in presentation, at the slider's presentation rectangle", true, {}, "210 110",
         {"recv fader mousedown view 0 210. 110. 0"}},
        {"opened in presentation, nothing at its patching rectangle", true, {}, "30 30",
         {"note view 0 press 30. 30.: no box takes it"}},
        {"with --presentation, at the presentation rectangle", false, {"--presentation"}, "210 110",
         {"recv fader mousedown view 0 210. 110. 0"}},
        {"in patching, the recorder lies there", false, {}, "210 110", {"recv rec mousedown view 0 210. 110. 0"}},
        {"in patching, the slider at its patching rectangle", false, {}, "30 30",
         {"recv fader mousedown view 0 30. 30. 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played r = play(patch(c.opens_in_presentation), std::string("press ") + c.at + "\n", c.options);
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_EQ(presses(r), c.heard) << r.result.out;
    }
}

// Both views play the same script. The layer must take the slider's rectangle of the view in use,
// and its rectangle in the other view must stay as it was saved.
TEST(PresentationInput, PutontopLaysTheLayerOverTheTargetsPresentationRectangleThere) {
    struct Case {
        const char* name;
        bool opens_in_presentation;
        const char* moved;                 // the layer's move as traced
        json patching_rect;                // as saved
        json presentation_rect;
    };
    const Case cases[] = {
        {"in presentation", true, "state layer box_moved presentation 200. 100. 100. 20.",
         json::array({300.0, 300.0, 20.0, 20.0}), json::array({200.0, 100.0, 100.0, 20.0})},
        {"in patching", false, "state layer box_moved 20. 20. 100. 20.", json::array({20.0, 20.0, 100.0, 20.0}),
         json::array({0.0, 300.0, 20.0, 20.0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played r = play(patch(c.opens_in_presentation), "send layer bang\nsend layer putontop\n");
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        // A whole-line match anywhere in the trace: the move and the step to the front must both
        // be there, but their order is not checked.
        EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), c.moved), r.lines.end()) << r.result.out;
        EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "state layer box_to_front"), r.lines.end());
        const json saved = json::parse(r.saved);
        // The layer is the first box of the patch and is expected first in the saved file too. The
        // varname check tells a changed order from a wrong rectangle.
        const json& layer = saved["patcher"]["boxes"][0]["box"];
        EXPECT_EQ(layer["varname"], "layer");
        // In presentation this stays at 300, 300, 20, 20 while the other becomes 200, 100, 100,
        // 20; in patching it is the other way round.
        EXPECT_EQ(layer["patching_rect"], c.patching_rect);
        EXPECT_EQ(layer["presentation_rect"], c.presentation_rect);
    }
    // Opened again in presentation, the layer takes the press there and relays it.
    const Played moved = play(patch(true), "send layer bang\nsend layer putontop\n");
    ASSERT_EQ(moved.result.status, 0) << moved.result.err;
    // No option is passed, so the saved file must still carry the flag that opens it in
    // presentation. 210 110 is inside the layer only because of the move; before it, the layer lay
    // at 0, 300.
    const Played again = play(moved.saved, "press 210 110\n");
    ASSERT_EQ(again.result.status, 0) << again.result.err;
    EXPECT_NE(std::find(again.lines.begin(), again.lines.end(), "out layer 0 int 1"), again.lines.end())
        << again.result.out;
}

}  // namespace
