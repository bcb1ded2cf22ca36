// The help patch as a patch author meets it: opened in the host, a hand
// drags across the slider through the layer, and the decoded events, the
// pointer's x and the slider's value show in the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "headless/host.h"
#include "tools/tool_run.h"

namespace {

const std::string help_patch = SOURCE_DIR "/help/zelvane.maxhelp";

// The first tab, basic: its slider spans x 60 to 300, y 120 to 144, under a
// layer from x 40; the targetinfo box lies at x 40 to 120, y 80 to 102.
constexpr const char* hand =
    "openview basic\npress 80 132\ndrag 140 132\nrelease 140 132\npress 50 90\nrelease 50 90\n";

std::vector<std::string> posts_of(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        const auto at = line.find("print: " + prefix + ": ");
        if (line.rfind("post", 0) == 0 && at != std::string::npos) {
            out.push_back(line.substr(at + prefix.size() + 9));
        }
    }
    return out;
}

bool class_available(const char* name) {
    headless::Host host({{MODULE_DIR}});
    const bool found = host.load_class(name) && host.class_info(name);
    host.close();
    return found;
}

tool::Result play_hand(const tool::ScratchDir& dir) {
    const auto script = dir.write("hand.txt", hand).string();
    return tool::run({"run", help_patch, "--events", script});
}

TEST(HelpPatch, TheSliderFollowsTheDragAndTheLayerReportsIt) {
    tool::ScratchDir dir;
    const auto r = play_hand(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.out_lines();

    EXPECT_EQ(posts_of(lines, "x"), (std::vector<std::string>{"80.", "140.", "140."}))
        << "outlet 1 decoded as x: press, drag, release";
    const auto slider = posts_of(lines, "slider");
    ASSERT_GE(slider.size(), 2u) << r.out;
    EXPECT_NE(slider.front(), slider.back()) << "the drag moved the slider";

    // The command box reaches the layer, which describes its target.
    const bool described = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Target Info:") != std::string::npos;
    });
    EXPECT_TRUE(described) << r.out;
}

TEST(HelpPatch, TheEventCodesAreDecodedIntoNames) {
    if (!class_available("sel")) {
        GTEST_SKIP() << "\n\n*** THE STOCK CLASS `sel` IS MISSING: the help patch decodes the event codes "
                        "through it, so this test cannot run until it is built. ***\n\n";
    }
    tool::ScratchDir dir;
    const auto r = play_hand(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(posts_of(r.out_lines(), "event"), (std::vector<std::string>{"press", "drag", "release"})) << r.out;
    EXPECT_EQ(r.out.find("unknown class sel"), std::string::npos) << r.out;
}

}  // namespace
