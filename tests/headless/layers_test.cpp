// The background layer: boxes marked "background" are drawn and take
// presses behind every box of the foreground, whatever their own order.
#include "headless/probe.h"

using namespace headless;

namespace {

class Layers : public ProbeTest {
protected:
    void SetUp() override {
        ProbeTest::SetUp();
        // The three boxes the test overlaps share this class, so a press differs between them only
        // by their order and their layer.
        register_probe({.name = "flat", .box_flags = 0});
    }
};

TEST_F(Layers, TheBackgroundLiesBehindTheForegroundForDrawingAndPresses) {
    Box* under = place("under", {10, 10, 20, 20}, "flat");
    Box* panel = place("panel", {0, 0, 100, 100}, "flat");
    Box* over = place("over", {50, 50, 20, 20}, "flat");
    // Marked after all three boxes exist, so the order they were made in still stands: over,
    // panel, under from the front.
    panel->set_attr("background", {1});
    // The mark leaves boxes() as it was. It is drawn(), listed from back to front, that puts panel
    // ahead of under, although under was made first.
    EXPECT_EQ(patcher().boxes(), (std::vector<Box*>{over, panel, under})) << "the front-most first";
    EXPECT_EQ(patcher().drawn(), (std::vector<Box*>{panel, under, over}));
    struct Case {
        const char* name;
        Point at;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"a box made before the panel", {15, 15}, {"under mousedown 15 15 0"}},
        {"a box made after it", {55, 55}, {"over mousedown 55 55 0"}},
        {"the panel where nothing of the foreground lies", {90, 5}, {"panel mousedown 90 5 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view().press(c.at);
        std::vector<std::string> presses;
        // The log may hold other lines than the press itself, so just the mousedown lines are
        // compared.
        for (const auto& line : take_log()) {
            if (line.find("mousedown") != std::string::npos) {
                presses.push_back(line);
            }
        }
        EXPECT_EQ(presses, c.log);
        view().release(c.at);
        take_log();
    }
    // The point 15, 15 lies in both under and panel, and panel was made later, so without the mark
    // it takes the press.
    panel->set_attr("background", {0});
    view().press({15, 15});
    std::vector<std::string> log = take_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "panel mousedown 15 15 0"), log.end())
        << "back in the foreground, the panel is on top again";
}

}  // namespace
