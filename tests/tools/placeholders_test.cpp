// Placeholders behave as their boxes would for what the host models: a
// background panel lies behind the controls it covers, hidden and
// click-ignoring boxes let presses through, saved outlets connect lines,
// and a message or a call reaching a placeholder is traced as dropped
// there; a saved key that the class of a box has no attribute for is said.
#include <gtest/gtest.h>

#include "tools/tool_run.h"

namespace {

// SOURCE_DIR has to be a string literal, since the path is built by literal concatenation. The
// first three tests share this patch, so moving, adding or removing a box in it changes the
// coordinates, the traced lines and the load counts they expect.
const std::string layers = SOURCE_DIR "/tests/tools/patches/layers.maxpat";

// Passes each line through tool::squeeze and keeps order and count, so the expected strings below
// can be compared with whole lines and not by searching inside them.
std::vector<std::string> squeezed(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        out.push_back(tool::squeeze(line));
    }
    return out;
}

// Each case is a run of its own, because a press can move the focus or change a value and the next
// case must not start from that state.
TEST(Placeholders, APressReachesWhatLiesUnderABackgroundHiddenOrClickIgnoringBox) {
    struct Case {
        const char* name;
        const char* point;
        const char* reached;  // the press as the box that took it reports it
    };
    const Case cases[] = {
        {"under a background panel", "50 50", "recv under_panel mousedown view 0 50. 50. 0"},
        {"under a hidden box", "250 50", "recv under_ghost mousedown view 0 250. 50. 0"},
        {"under a box that ignores clicks", "350 50", "recv under_glass mousedown view 0 350. 50. 0"},
        {"under a panel of the foreground, which takes it", "50 180", "recv lid mousedown view 0 50. 180. 0"},
        {"on the background panel alone", "150 95", "recv backdrop mousedown view 0 150. 95. 0"},
    };
    // Cases differ only in the point pressed, so what decides the outcome is which boxes of the
    // patch lie there and how they are set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        // The release at the same point ends the press. The first case plays "press 50 50" and
        // then "release 50 50".
        const auto events = dir.write("s.txt", std::string("press ") + c.point + "\nrelease " + c.point + "\n");
        const auto r = tool::run({"run", layers, "--events", events.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> presses;
        // The filter on "recv" runs before squeezing, so notes and output lines never reach the
        // check. The loop holds on to the vector squeezed returns, and the inner temporaries are
        // used up before the first pass.
        for (const auto& line : squeezed(tool::starting_with(r.out_lines(), "recv"))) {
            // The spaces on both sides pick out the method as a whole word, which leaves out the
            // mouseup of the release and anything else the box hears.
            if (line.find(" mousedown ") != std::string::npos) {
                presses.push_back(line);
            }
        }
        // Comparing the whole list does two jobs: the right box must report the press, and no
        // second box may report it as well.
        EXPECT_EQ(presses, std::vector<std::string>{c.reached}) << r.out;
    }
}

// The two sends take different routes to the placeholder. The bang makes msg put out the list 1 2,
// which arrives over a line, while the 5 is sent to obj-10 directly. Both must end in the same
// kind of dropped line.
TEST(Placeholders, AMessageReachingOneIsTracedAsDroppedThereOnce) {
    tool::ScratchDir dir;
    const auto events = dir.write("s.txt", "send msg bang\nsend obj-10 5\n");
    for (const char* trace : {"text", "jsonl"}) {
        SCOPED_TRACE(trace);
        const auto r = tool::run({"run", layers, "--events", events.string(), "--trace", trace});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> dropped;
        for (const auto& line : r.out_lines()) {
            // Searched without surrounding spaces, because in the jsonl trace the word stands
            // between quotes; the same test then serves both formats.
            if (line.find("dropped") != std::string::npos) {
                dropped.push_back(tool::squeeze(line));
            }
        }
        if (std::string(trace) == "text") {
            EXPECT_EQ(dropped, (std::vector<std::string>{"recv obj-10 dropped list 1 2", "recv obj-10 dropped int 5"}));
        } else {
            // Has to stop the test when the count is wrong, since the next check reads the first
            // element.
            ASSERT_EQ(dropped.size(), 2u) << r.out;
            // In jsonl the arguments keep their types: the word list is a string, and 1 and 2 stay
            // numbers. Only the first line is checked in this form; the second is covered by the
            // count.
            EXPECT_NE(dropped[0].find(R"("box":"obj-10","method":"dropped","args":["list",1,2])"), std::string::npos)
                << dropped[0];
        }
        // Nothing passes on: the recorder behind the placeholder hears nothing.
        EXPECT_EQ(r.out.find("under_glass"), std::string::npos) << r.out;
    }
}

TEST(Placeholders, LinesToAndFromThemConnectAndSaveBack) {
    tool::ScratchDir dir;
    const auto out = dir.file("saved.maxpat");
    // The press and the bang make the patch do some work before it is saved, so the comparison at
    // the end also shows that playing these events leaves nothing behind in the file.
    const auto events = dir.write("s.txt", "press 50 50\nrelease 50 50\nsend msg bang\n");
    const auto r = tool::run({"run", layers, "--events", events.string(), "--save", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto load = squeezed(tool::starting_with(r.out_lines(), "load"));
    // The single expected line also says that one load is reported. The placeholder is among the
    // 11 boxes, and both lines count as connected.
    EXPECT_EQ(load, std::vector<std::string>{"load - layers.maxpat: 11 boxes, 1 placeholders, 2 lines connected"});
    // Compared as text and not as parsed JSON, so key order, spacing and number format must
    // survive the round trip too.
    EXPECT_EQ(tool::read_file(out), tool::read_file(layers));
}

// A layer over a box of a class the host lacks: whatever the layer relays,
// and whatever a person does to the box itself, ends there and says so.
const std::string layer_over_ghost = R"({"patcher": {"boxes": [
  {"box": {"id": "obj-2", "maxclass": "zelvane", "varname": "layer", "target": "ghost",
           "patching_rect": [20.0, 20.0, 100.0, 40.0]}},
  {"box": {"id": "obj-1", "maxclass": "unknownthing", "varname": "ghost", "patching_rect": [20.0, 20.0, 100.0, 40.0]}},
  {"box": {"id": "obj-3", "maxclass": "unknownthing", "varname": "bare", "patching_rect": [200.0, 20.0, 40.0, 40.0]}}
], "lines": []}})";

// Each script runs after "press 30 30", a point inside the rectangle that the layer and ghost
// share. 210 30 lies on bare, which spans 200 to 240 across, and 400 400 lies on no box, so it
// only takes the focus away.
TEST(Placeholders, EveryRelayOrCallEndingInOneIsTracedAsDropped) {
    struct Case {
        const char* name;
        const char* script;  // after a press on the layer, which gives it the focus
        std::vector<std::string> dropped;
    };
    // Order matters in these lists: focusgained comes before the mousedown that caused it, and
    // focuslost before the press on the next box. In the key case, 49 is the character code of
    // '1'.
    const Case cases[] = {
        {"the press and the focus it moved", "", {"recv ghost dropped focusgained view 0", "recv ghost dropped mousedown view 0 30. 30. 0"}},
        {"a drag and its release", "drag 40 30\nrelease 40 30\n",
         {"recv ghost dropped mousedrag view 0 40. 30. 0", "recv ghost dropped mouseup view 0 40. 30. 0"}},
        {"keys", "key 30 '1'\nkeyup 30 '1'\n", {"recv ghost dropped key view 0 30 0 49", "recv ghost dropped keyup view 0 30 0 49"}},
        {"the focus going", "press 400 400\n", {"recv ghost dropped focuslost view 0"}},
        {"a double click", "doubleclick 30 30\n", {"recv ghost dropped mousedoubleclick view 0 30. 30. 0"}},
        {"an injected event", "send layer send mouseup 5 6\n", {"recv ghost dropped mouseup view 0 5. 6. 0"}},
        {"a press on a placeholder itself", "press 210 30\n", {"recv ghost dropped focuslost view 0", "recv bare dropped mousedown view 0 210. 30. 0"}},
        {"hovering onto one", "move 210 30\n", {"recv bare dropped mouseenter view 0 210. 30. 0", "recv bare dropped mousemove view 0 210. 30. 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto r = tool::run({"run", dir.write("p.maxpat", layer_over_ghost).string(), "--events",
                                  dir.write("s.txt", std::string("press 30 30\n") + c.script).string()});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> dropped;
        // With an empty script there is no second step to wait for, so the opening press itself is
        // what the case checks. Otherwise its two dropped lines are skipped.
        bool after_first = *c.script == '\0';
        for (const auto& line : squeezed(r.out_lines())) {
            // Collecting starts at the step of the script's second line. For the drag case this
            // leaves out focusgained and mousedown and keeps mousedrag and mouseup.
            if (line.rfind("step line 2", 0) == 0) {
                after_first = true;
            }
            if (after_first && line.find(" dropped ") != std::string::npos) {
                dropped.push_back(line);
            }
        }
        EXPECT_EQ(dropped, c.dropped) << r.out;
    }
}

TEST(Placeholders, ASavedKeyOfNoAttributeIsNotedOnceForItsClass) {
    // Three layers share one misspelt key, and the notes must be merged for them. The known keys
    // fontsize and value, and the key whatever on a box of an unknown class, are there to show
    // that they bring no note.
    const std::string patch = R"({"patcher": {"boxes": [
  {"box": {"id": "obj-1", "maxclass": "zelvane", "varname": "layer", "target": "s", "pass_mousdown": 0,
           "fontsize": 12.0, "patching_rect": [0.0, 0.0, 10.0, 10.0]}},
  {"box": {"id": "obj-2", "maxclass": "zelvane", "pass_mousdown": 1, "patching_rect": [0.0, 0.0, 10.0, 10.0]}},
  {"box": {"id": "obj-3", "maxclass": "zelvane", "pass_mousdown": 1, "patching_rect": [0.0, 0.0, 10.0, 10.0]}},
  {"box": {"id": "obj-4", "maxclass": "slider", "varname": "s", "knobshape": 2, "value": 3,
           "patching_rect": [0.0, 0.0, 10.0, 10.0]}},
  {"box": {"id": "obj-5", "maxclass": "newobj", "text": "p sub", "patching_rect": [0.0, 90.0, 10.0, 10.0],
           "patcher": {"boxes": [{"box": {"id": "obj-1", "maxclass": "slider", "colour": 1,
                                          "patching_rect": [0.0, 0.0, 10.0, 10.0]}}], "lines": []}}},
  {"box": {"id": "obj-6", "maxclass": "unknownthing", "whatever": 1, "patching_rect": [0.0, 90.0, 10.0, 10.0]}}
], "lines": []}})";
    // The notes must be given even when tracing is off; they then go to the error stream instead
    // of the trace.
    for (const char* trace : {"text", "none"}) {
        SCOPED_TRACE(trace);
        tool::ScratchDir dir;
        const auto p = dir.write("p.maxpat", patch);
        const auto r = tool::run({"run", p.string(), "--trace", trace});
        ASSERT_EQ(r.status, 0) << r.err;
        // One entry for each class and key, in the order the boxes are saved. A box is called by
        // its varname if it has one and otherwise by its id, and a box in a subpatcher gets the
        // path to it, as in obj-5/obj-1.
        const std::vector<std::string> said = {
            "layer and 2 more boxes: saved key pass_mousdown is no attribute of zelvane",
            "s: saved key knobshape is no attribute of slider",
            "obj-5/obj-1: saved key colour is no attribute of slider",
        };
        std::vector<std::string> notes;
        for (const auto& line : squeezed(std::string(trace) == "text" ? r.out_lines() : tool::split_lines(r.err))) {
            if (line.find("saved key") != std::string::npos) {
                // The two streams put a different lead before the same words. Cutting it off turns
                // "note - s: saved key knobshape ..." into "s: saved key knobshape ...", so one
                // expected list serves both.
                const std::string before = std::string(trace) == "text" ? "note - " : "p.maxpat: ";
                notes.push_back(line.substr(line.find(before) + before.size()));
            }
        }
        EXPECT_EQ(notes, said) << r.out << r.err;
    }
}

}  // namespace
