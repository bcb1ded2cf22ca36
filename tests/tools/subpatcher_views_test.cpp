// A view can be opened onto any subpatcher, named by a path of scripting
// names or ids; input then goes into it as into any view, and every step
// names boxes by such paths.
#include <gtest/gtest.h>

#include "tools/tool_run.h"

namespace {

const std::string patch = SOURCE_DIR "/tests/tools/patches/subpatcher_views.maxpat";

std::vector<std::string> after_steps(const tool::Result& r) {
    std::vector<std::string> lines;
    for (const auto& line : r.out_lines()) {
        if (line.rfind("load", 0) != 0) {
            lines.push_back(tool::squeeze(line));
        }
    }
    return lines;
}

TEST(SubpatcherViews, PathsNameBoxesByScriptingNameOrIdAtEveryLevel) {
    struct Case {
        const char* path;
        const char* traced;  // the trace names boxes inside by the ids of the boxes holding them
    };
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
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string traced = c.traced;
        EXPECT_EQ(after_steps(r), (std::vector<std::string>{std::string("step line 1 send ") + c.path + " 5",
                                                            "recv " + traced + " int 5", "out " + traced + " 0 int 5"}));
    }
}

TEST(SubpatcherViews, InputGoesIntoAnOpenedViewAndViewNumbersFollowTheScript) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> trace;
    };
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

TEST(SubpatcherViews, AStepNamingWhatIsNotThereStopsTheRunThere) {
    struct Case {
        const char* script;
        const char* error;
    };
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
        EXPECT_EQ(r.err, dir.file("s.txt").string() + c.error);
    }
}

}  // namespace
