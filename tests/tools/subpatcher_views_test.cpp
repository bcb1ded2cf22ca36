// A view can be opened onto any subpatcher, named by a path of scripting
// names or ids; input then goes into it as into any view, and every step
// names boxes by such paths.
#include <gtest/gtest.h>

#include "tools/tool_run.h"

namespace {

// Runs the tool's run command on a patch with a small event script and holds its printed trace,
// error text or saved file to literal expectations. The first group opens views onto subpatchers
// with openview steps; the second looks at bpatchers, whose views are there without such a step.
// Traces are compared whole and in order, so an extra, missing or reordered line fails a case.
// Every scripted case writes its script to a scratch folder of its own and starts its own run, so
// views opened in one case never shift the numbers in the next.
const std::string patch = SOURCE_DIR "/tests/tools/patches/subpatcher_views.maxpat";

// Only the load lines are dropped, wherever they stand; notes printed before the first step would
// stay. The rest keeps its order and goes through tool::squeeze, so expected traces have to be
// written in squeezed form.
std::vector<std::string> after_steps(const tool::Result& r) {
    std::vector<std::string> lines;
    for (const auto& line : r.out_lines()) {
        if (line.rfind("load", 0) != 0) {
            lines.push_back(tool::squeeze(line));
        }
    }
    return lines;
}

// The step line repeats the path as typed, while the recv and out lines carry the path the trace
// uses. Sending to sub/deep/knob therefore prints that path once and obj-2/obj-2/knob twice.
TEST(SubpatcherViews, PathsNameBoxesByScriptingNameOrIdAtEveryLevel) {
    struct Case {
        const char* path;
        const char* traced;  // the trace names boxes inside by the ids of the boxes holding them
    };
    // An id counts only within the level the path has reached: obj-1 is the fader in sub but the
    // knob in sub/deep, and obj-2 is sub at the top level but deep inside sub. The last part of a
    // traced path is the scripting name even where the id was typed.
    const Case cases[] = {
        {"sub/fader", "obj-2/fader"},
        {"obj-2/fader", "obj-2/fader"},
        {"sub/obj-1", "obj-2/fader"},
        {"sub/deep/knob", "obj-2/obj-2/knob"},
        {"obj-2/deep/obj-1", "obj-2/obj-2/knob"},
        {"sub/obj-2/knob", "obj-2/obj-2/knob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        tool::ScratchDir dir;
        const auto r = tool::run({"run", patch, "--events", dir.write("s.txt", std::string("send ") + c.path + " 5\n").string()});
        // A failed run ends the whole test here, since its trace would say nothing; the cases
        // after it are then not tried.
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string traced = c.traced;
        EXPECT_EQ(after_steps(r), (std::vector<std::string>{std::string("step line 1 send ") + c.path + " 5",
                                                            "recv " + traced + " int 5", "out " + traced + " 0 int 5"}));
    }
}

// View 0 is the top level and each openview takes the next number. The view just opened also
// becomes the one that input goes to, until a view step picks another.
TEST(SubpatcherViews, InputGoesIntoAnOpenedViewAndViewNumbersFollowTheScript) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> trace;
    };
    // In the third case sub is view 1 and sub/deep view 2; closing 1 makes sub/deep view 1, so the
    // later "view 1" sends the press to the knob. In the fourth, sub and obj-2 are the same box,
    // yet the second openview gives a view of its own, and the press goes to that one, view 2.
    const Case cases[] = {
        {"opened, it takes the input that follows", "openview sub\npress 30 15\nrelease 30 15\n",
         {"step line 1 openview sub", "note view 1 onto obj-2", "step line 2 press 30 15",
          "recv obj-2/fader focusgained view 1", "state obj-2/fader focus_moved view 1",
          "recv obj-2/fader mousedown view 1 30. 15. 0", "out obj-2/fader 0 int 25", "step line 3 release 30 15",
          "recv obj-2/fader mouseup view 1 30. 15. 0"}},
        {"view 0 goes back to the top level", "openview sub\nview 0\npress 30 15\n",
         {"step line 1 openview sub", "note view 1 onto obj-2", "step line 2 view 0", "step line 3 press 30 15",
          "recv top focusgained view 0", "state top focus_moved view 0", "recv top mousedown view 0 30. 15. 0",
          "out top 0 int 25"}},
        {"closing one moves the later ones down", "openview sub\nopenview sub/deep\ncloseview 1\nview 1\npress 30 25\n",
         {"step line 1 openview sub", "note view 1 onto obj-2", "step line 2 openview sub/deep",
          "note view 2 onto obj-2/obj-2", "step line 3 closeview 1", "step line 4 view 1", "step line 5 press 30 25",
          "recv obj-2/obj-2/knob focusgained view 1", "state obj-2/obj-2/knob focus_moved view 1",
          "recv obj-2/obj-2/knob mousedown view 1 30. 25. 0", "out obj-2/obj-2/knob 0 int 13"}},
        {"two views onto one subpatcher", "openview sub\nopenview obj-2\npress 30 15\n",
         {"step line 1 openview sub", "note view 1 onto obj-2", "step line 2 openview obj-2",
          "note view 2 onto obj-2", "step line 3 press 30 15", "recv obj-2/fader focusgained view 2",
          "state obj-2/fader focus_moved view 2", "recv obj-2/fader mousedown view 2 30. 15. 0",
          "out obj-2/fader 0 int 25"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto r = tool::run({"run", patch, "--events", dir.write("s.txt", c.script).string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(after_steps(r), c.trace);
    }
}

// The message starts with the script's path and the line of the step that failed, and the run ends
// with status 1. Steps before it do run: the last case gets through two lines and fails on the
// third.
TEST(SubpatcherViews, AStepNamingWhatIsNotThereStopsTheRunThere) {
    struct Case {
        const char* script;
        const char* error;
    };
    // A bare name is looked up at the top level alone, so "send fader 1" fails although sub holds
    // a fader. A box that exists but holds no patcher, such as top, gets a different message from
    // a name that is not found. In the last case only view 0 is left after the closeview, so
    // number 1 is out of range.
    const Case cases[] = {
        {"openview sub/fader\n", ":1: sub/fader is no subpatcher\n"},
        {"openview top\n", ":1: top is no subpatcher\n"},
        {"openview nothing\n", ":1: no box named \"nothing\"\n"},
        {"send sub/nothing 1\n", ":1: no box named \"sub/nothing\"\n"},
        {"send fader 1\n", ":1: no box named \"fader\"\n"},
        {"send top/fader 1\n", ":1: no box named \"top/fader\"\n"},
        {"openview sub\ncloseview 1\nview 1\n", ":3: view 1 is not open (1 open, numbered from 0)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        tool::ScratchDir dir;
        const auto r = tool::run({"run", patch, "--events", dir.write("s.txt", c.script).string()});
        EXPECT_EQ(r.status, 1);
        // The whole error text is compared, so anything else printed there fails the case too.
        EXPECT_EQ(r.err, dir.file("s.txt").string() + c.error);
    }
}

}  // namespace

namespace {

// A bpatcher at 100, 20 (80 by 40) showing its patcher from 10, 5: a layer
// over a slider at 10, 10 (100 by 20) inside.
const std::string bpatcher = SOURCE_DIR "/tests/tools/patches/bpatcher_view.maxpat";

// A point on the box becomes a point inside by taking off the box's corner and adding the offset
// shown: 112, 30 gives 112 - 100 + 10 = 22 and 30 - 20 + 5 = 15. The layer's outlets print from
// the highest down to 0, so the number on outlet 0 closes each group.
TEST(BpatcherViews, InputOverTheBoxReachesTheBoxesInsideInTheirOwnViewAndCoordinates) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> trace;  // from the first step on
    };
    // The drag to 250, 150 lies outside the box but is still translated, to 160, 135; the layer
    // then also gives the distance from the press, 138 and 120, and the slider, whose right edge
    // is at 110, stops at 127. The box ends at x 180, so a press at 185 stays in view 0 with its
    // own coordinates, while 175, 55 becomes 85, 40 in view 1, below the slider. With view 1
    // chosen, coordinates are taken as they are: 22, 15 gives the same trace as 112, 30 from
    // outside.
    const Case cases[] = {
        {"a press reaches the layer and through it the slider, at the point inside", "press 112 30\nrelease 120 31\n",
         {"step line 1 press 112 30", "out obj-2/layer 0 int 8", "recv obj-2/inside focusgained view 1",
          "state obj-2/layer focus_moved view 1", "out obj-2/layer 3 int 0", "out obj-2/layer 2 float 15.",
          "out obj-2/layer 1 float 22.", "out obj-2/layer 0 int 1", "recv obj-2/inside mousedown view 1 22. 15. 0",
          "out obj-2/inside 0 int 15", "step line 2 release 120 31", "out obj-2/layer 3 int 0",
          "out obj-2/layer 2 float 16.", "out obj-2/layer 1 float 30.", "out obj-2/layer 0 int 0",
          "recv obj-2/inside mouseup view 1 30. 16. 0"}},
        {"the drag follows the press inside, wherever the pointer goes", "press 112 30\ndrag 250 150\n",
         {"step line 1 press 112 30", "out obj-2/layer 0 int 8",
          "recv obj-2/inside focusgained view 1", "state obj-2/layer focus_moved view 1", "out obj-2/layer 3 int 0",
          "out obj-2/layer 2 float 15.", "out obj-2/layer 1 float 22.", "out obj-2/layer 0 int 1",
          "recv obj-2/inside mousedown view 1 22. 15. 0", "out obj-2/inside 0 int 15", "step line 2 drag 250 150",
          "out obj-2/layer 3 int 0", "out obj-2/layer 2 float 135.", "out obj-2/layer 1 float 160.",
          "out obj-2/layer 0 int 2", "out obj-2/layer 3 int 0", "out obj-2/layer 2 float 120.",
          "out obj-2/layer 1 float 138.", "out obj-2/layer 0 int 10", "recv obj-2/inside mousedrag view 1 160. 135. 0",
          "out obj-2/inside 0 int 127"}},
        {"the wheel too", "wheel 112 30 0 1\n",
         {"step line 1 wheel 112 30 0 1", "out obj-2/layer 5 float 1.", "out obj-2/layer 4 float 0.",
          "out obj-2/layer 3 int 0", "out obj-2/layer 2 float 15.",
          "out obj-2/layer 1 float 22.", "out obj-2/layer 0 int 6", "recv obj-2/inside mousewheel view 1 22. 15. 0 0. 1.",
          "out obj-2/inside 0 int 1"}},
        {"leaving the box leaves the box inside", "move 112 30\nmove 250 150\n",
         {"step line 1 move 112 30", "note obj-2/inside has no mouseenter", "note obj-2/inside has no mousemove",
          "step line 2 move 250 150", "out obj-2/layer 3 int 0", "out obj-2/layer 2 float 135.",
          "out obj-2/layer 1 float 160.", "out obj-2/layer 0 int 4", "note obj-2/inside has no mouseleave"}},
        {"inside the box, where no box is inside", "press 175 55\n",
         {"step line 1 press 175 55", "note view 1 press 85. 40.: no box takes it"}},
        {"the patcher inside is clipped to the box", "press 185 30\n",
         {"step line 1 press 185 30", "note view 0 press 185. 30.: no box takes it"}},
        {"its own view takes input directly", "view 1\npress 22 15\n",
         {"step line 1 view 1", "step line 2 press 22 15", "out obj-2/layer 0 int 8",
          "recv obj-2/inside focusgained view 1", "state obj-2/layer focus_moved view 1", "out obj-2/layer 3 int 0",
          "out obj-2/layer 2 float 15.", "out obj-2/layer 1 float 22.", "out obj-2/layer 0 int 1",
          "recv obj-2/inside mousedown view 1 22. 15. 0", "out obj-2/inside 0 int 15"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto saved = dir.file("saved.maxpat").string();
        const auto r = tool::run({"run", bpatcher, "--events", dir.write("s.txt", c.script).string(), "--save", saved});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> trace;
        bool stepping = false;
        for (const auto& line : r.out_lines()) {
            // Once set, this stays set, so everything before the first step is left out. That
            // includes notes about a bpatcher's view, which come without any step and which
            // after_steps would keep.
            stepping = stepping || line.rfind("step", 0) == 0;
            if (stepping) {
                trace.push_back(tool::squeeze(line));
            }
        }
        EXPECT_EQ(trace, c.trace);
    }
}

TEST(BpatcherViews, EachBpatcherHasItsViewNumberedAfterTheTopLevelsAndSavesNothingOfIt) {
    // An embedded bpatcher and one from a file, after the top level's two views.
    tool::ScratchDir dir;
    const auto saved = dir.file("saved.maxpat").string();
    const std::string subpatchers = SOURCE_DIR "/tests/tools/patches/subpatchers.maxpat";
    // Two views on the top level take the numbers 0 and 1, so the bpatchers' views start at 2.
    const auto r = tool::run({"run", subpatchers, "--views", "2", "--save", saved});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> notes;
    for (const auto& line : tool::starting_with(r.out_lines(), "note")) {
        notes.push_back(tool::squeeze(line));
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"note view 2 onto obj-5, in its bpatcher's box",
                                               "note view 3 onto obj-6, in its bpatcher's box"}));
    // The saved patch has to equal its source byte for byte: neither the extra top-level view nor
    // the bpatchers' views may leave a trace in it.
    EXPECT_EQ(tool::read_file(saved), tool::read_file(subpatchers));
    // Writes over the file saved by the first run, so the last comparison sees the other patch
    // only if this run really saved.
    const auto again = tool::run({"run", bpatcher, "--save", saved});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(tool::read_file(saved), tool::read_file(bpatcher));
}

}  // namespace
