// The example patches a patch author copies from, each doing what its
// comment says: a slider that takes the wheel only with shift, a number
// scrubbed with the cursor hidden, a slider whose gestures the patch hears,
// and a dial in Live whose presses are counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/tool_run.h"

namespace {

std::string example(const char* name) { return std::string(SOURCE_DIR "/examples/") + name + ".maxpat"; }

// The run's trace, each line squeezed, a placeholder's "dropped" left out
// so that the lines read the same before and after its class exists.
std::vector<std::string> run_lines(const char* name, const std::string& script, bool in_live = false) {
    tool::ScratchDir dir;
    std::vector<std::string> args{"run", example(name), "--events", dir.write("hand.txt", script).string()};
    if (in_live) {
        args.push_back("--in-live");
    }
    const auto r = tool::run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    for (const auto& raw : r.out_lines()) {
        std::string line = tool::squeeze(raw);
        if (const auto at = line.find(" dropped "); at != std::string::npos) {
            line.erase(at, 8);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return out;
}

TEST(ExamplePatches, TheSliderTakesTheWheelOnlyWithShift) {
    const auto lines = run_lines("wheel_with_shift",
                                 "wheel 100 82 0 2\nwheel 100 82 0 2 2\nwheel 100 82 0 3 3\nwheel 100 82 0 -1 1\n"
                                 "press 100 82\ndrag 160 82\nrelease 160 82\n");
    EXPECT_EQ(starting(lines, "recv slider1 mousewheel"),
              (std::vector<std::string>{"recv slider1 mousewheel view 0 100. 82. 2 0. 2.",
                                        "recv slider1 mousewheel view 0 100. 82. 3 0. 3."}))
        << "only the turns with the shift bit reach the slider";
    EXPECT_EQ(starting(lines, "recv slider1 mousedrag"),
              (std::vector<std::string>{"recv slider1 mousedrag view 0 160. 82. 0"}))
        << "a drag without shift is handed on";
}

TEST(ExamplePatches, TheNumberIsScrubbedWithTheCursorHidden) {
    const auto lines = run_lines("scrub_hidden", "press 80 90\ndrag 80 80\ndrag 80 60\nrelease 80 60\nmove 300 200\n");
    EXPECT_EQ(starting(lines, "recv num mouse"),
              (std::vector<std::string>{"recv num mousedown view 0 80. 90. 0", "recv num mousedrag view 0 80. 80. 0",
                                        "recv num mousedrag view 0 80. 60. 0", "recv num mouseup view 0 80. 60. 0"}))
        << "the number gets the positions the hand reached and the release there";
    EXPECT_EQ(starting(lines, "state layer cursor_visibility"),
              (std::vector<std::string>{"state layer cursor_visibility view 0 hidden (counter -1)",
                                        "state layer cursor_visibility view 0 shown (counter 0)"}))
        << "hidden for the drag, shown at its end";
}

TEST(ExamplePatches, ThePatchHearsEachGestureAndHowFarItWent) {
    const auto lines = run_lines("gesture_report", "press 100 82\ndrag 150 82\nrelease 220 82\n"
                                                   "press 250 82\nrelease 130 82\n");
    std::vector<std::string> posts;
    for (const auto& l : starting(lines, "post ")) {
        if (const auto at = l.find("print: "); at != std::string::npos) {
            posts.push_back(l.substr(at + 7));
        }
    }
    // The release bangs the f to the right before the name to its left, as
    // the host fires an outlet's cords from right to left.
    EXPECT_EQ(posts, (std::vector<std::string>{"gesture: press", "gesture: drag", "moved: 120.", "gesture: release",
                                               "gesture: press", "moved: -120.", "gesture: release"}));
    EXPECT_EQ(starting(lines, "recv slider1 mouse").size(), 5u) << "every press, drag and release reached the slider";
}

TEST(ExamplePatches, InsideLiveTheDialIsCountedAndTakesTheFocus) {
    struct Case {
        bool in_live;
        std::vector<std::string> dial;  // what the dial hears of the right press
    };
    const std::vector<Case> cases = {
        // The dial answers the context menu the layer asks it for.
        {true,
         {"recv dial1 mousedown view 0 80. 100. 32", "recv dial1 boxcontextmenu view 0",
          "recv dial1 focusgained view 0"}},
        {false, {"recv dial1 mousedown view 0 80. 100. 32"}},
    };
    for (const auto& c : cases) {
        const auto lines =
            run_lines("live_dial", "press 80 100 0x10\nrelease 80 100\npress 80 100 0x20\n", c.in_live);
        const auto step = std::find(lines.begin(), lines.end(), "step line 3 press 80 100 0x20");
        ASSERT_NE(step, lines.end());
        std::vector<std::string> dial;
        std::copy_if(step, lines.end(), std::back_inserter(dial),
                     [](const std::string& l) { return l.rfind("recv dial1 ", 0) == 0; });
        EXPECT_EQ(dial, c.dial) << (c.in_live ? "in Live" : "outside Live");
        const auto counted = starting(lines, "post obj-7 print: presses:");
        EXPECT_EQ(counted, (std::vector<std::string>{"post obj-7 print: presses: 1", "post obj-7 print: presses: 2"}));
    }
}

TEST(ExamplePatches, EachIsACaseWithItsScriptAndTrace) {
    // An example without a script beside it would never run as a case.
    size_t examples = 0;
    for (const auto& e : std::filesystem::directory_iterator(SOURCE_DIR "/examples")) {
        if (e.path().extension() != ".maxpat") {
            continue;
        }
        ++examples;
        auto beside = e.path();
        EXPECT_TRUE(std::filesystem::exists(beside.replace_extension(".txt"))) << e.path();
        EXPECT_TRUE(std::filesystem::exists(beside.replace_extension(".expected"))) << e.path();
    }
    EXPECT_GT(examples, 0u) << "no example patches found";
}

}  // namespace
