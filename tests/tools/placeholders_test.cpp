// Placeholders behave as their boxes would for what the host models: a
// background panel lies behind the controls it covers, hidden and
// click-ignoring boxes let presses through, saved outlets connect lines,
// and a message reaching a placeholder is traced as dropped there.
#include <gtest/gtest.h>

#include "tools/tool_run.h"

namespace {

// Drives the host as a command on one fixed patch and judges it by its trace and by the file it
// saves. Each run gets a fresh scratch directory and a small event script, and its exit status is
// asserted first, so a failed run ends the test there with the error text. Trace lines are then
// picked by their prefix or by a word in them, and squeezed before comparison. The patch itself is
// read in place; what a run saves goes to the scratch directory.
const std::string layers = SOURCE_DIR "/tests/tools/patches/layers.maxpat";

// Keeps order and number of lines, so results can be compared as whole vectors.
std::vector<std::string> squeezed(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        out.push_back(tool::squeeze(line));
    }
    return out;
}

TEST(Placeholders, APressReachesWhatLiesUnderABackgroundHiddenOrClickIgnoringBox) {
    struct Case {
        const char* name;
        const char* point;
        const char* reached;  // the press as the recorder reports it; empty: none reports one
    };
    const Case cases[] = {
        {"under a background panel", "50 50", "recv under_panel mousedown view 0 50. 50. 0"},
        {"under a hidden box", "250 50", "recv under_ghost mousedown view 0 250. 50. 0"},
        {"under a box that ignores clicks", "350 50", "recv under_glass mousedown view 0 350. 50. 0"},
        {"under a panel of the foreground", "50 180", ""},
        {"on the background panel alone", "150 95", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        // The release at the same point ends the press, so the script leaves no button held down.
        const auto events = dir.write("s.txt", std::string("press ") + c.point + "\nrelease " + c.point + "\n");
        const auto r = tool::run({"run", layers, "--events", events.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> presses;
        for (const auto& line : squeezed(tool::starting_with(r.out_lines(), "recv"))) {
            // The blanks on both sides make this match the whole word, so other lines a recorder
            // reports for the same click are left out.
            if (line.find(" mousedown ") != std::string::npos) {
                presses.push_back(line);
            }
        }
        if (*c.reached == '\0') {
            EXPECT_TRUE(presses.empty()) << r.out;
        } else {
            // Comparing the whole vector also fails when a second recorder hears the press, not
            // just when the right one misses it.
            EXPECT_EQ(presses, std::vector<std::string>{c.reached});
        }
    }
}

TEST(Placeholders, AMessageReachingOneIsTracedAsDroppedThereOnce) {
    tool::ScratchDir dir;
    // Two ways to reach the placeholder: through a line, where banging msg delivers the list 1 2,
    // and directly by id with the int 5.
    const auto events = dir.write("s.txt", "send msg bang\nsend obj-10 5\n");
    for (const char* trace : {"text", "jsonl"}) {
        SCOPED_TRACE(trace);
        const auto r = tool::run({"run", layers, "--events", events.string(), "--trace", trace});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> dropped;
        for (const auto& line : r.out_lines()) {
            if (line.find("dropped") != std::string::npos) {
                dropped.push_back(tool::squeeze(line));
            }
        }
        if (std::string(trace) == "text") {
            EXPECT_EQ(dropped, (std::vector<std::string>{"recv obj-10 dropped list 1 2", "recv obj-10 dropped int 5"}));
        } else {
            // Must be an ASSERT, since dropped[0] is read next.
            ASSERT_EQ(dropped.size(), 2u) << r.out;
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
    const auto events = dir.write("s.txt", "press 50 50\nrelease 50 50\nsend msg bang\n");
    const auto r = tool::run({"run", layers, "--events", events.string(), "--save", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto load = squeezed(tool::starting_with(r.out_lines(), "load"));
    // Counts are part of the expected text, so adding a box or line to the patch means changing
    // this string.
    EXPECT_EQ(load, std::vector<std::string>{"load - layers.maxpat: 11 boxes, 6 placeholders, 2 lines connected"});
    // The press and the bang both ran before the save, so this also shows that playing events
    // leaves no mark in the file.
    EXPECT_EQ(tool::read_file(out), tool::read_file(layers));
}

}  // namespace
