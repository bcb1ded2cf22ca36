// The bundled example end to end: a layer over a slider, its outlets into a
// print box, a person hovering, pressing, dragging (once with the cursor
// hidden), wheeling, and a few commands. Each step's happenings are
// checked as the trace shows them.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "tools/tool_run.h"

namespace {

// The tests below refer to steps by their line number in the script, so adding or removing a line
// there shifts the numbers they use.
const std::string patch = SOURCE_DIR "/examples/layer_over_slider.maxpat";
const std::string script = SOURCE_DIR "/examples/layer_over_slider.txt";

// The trace cut at its step lines: for each script line, what followed it,
// squeezed, leaving out the print box (it echoes every outlet value).
std::map<int, std::vector<std::string>> by_step(const std::string& out) {
    // Key 0 collects whatever is traced before the first step, such as the load line.
    std::map<int, std::vector<std::string>> steps;
    int current = 0;
    for (const auto& raw : tool::split_lines(out)) {
        const std::string line = tool::squeeze(raw);
        if (line.rfind("step line ", 0) == 0) {
            current = std::stoi(line.substr(10));
            // Creates the entry even if nothing follows, so a step without happenings can be told
            // from a line that was never run.
            steps[current];
            continue;
        }
        if (line.find(" obj-3 ") == std::string::npos) {
            steps[current].push_back(line);
        }
    }
    return steps;
}

// Outlets are listed from 3 down to 0, the order in which the layer sends them, with the code
// last. Coordinates are passed as text to match the trace's own spelling, "72." for 72. With code
// 10 the same two outlets carry a movement: a drag from 80 to 120 is report(10, "40.", "0.").
std::vector<std::string> report(int code, const char* x, const char* y) {
    return {"out layer 3 int 0", std::string("out layer 2 float ") + y, std::string("out layer 1 float ") + x,
            "out layer 0 int " + std::to_string(code)};
}

// Lets a case mix reports with single lines while keeping one flat list in trace order.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// The run is made once for the suite and shared, so tests using this fixture must only read the
// result. The pointer is static because the suite's set-up and tear-down run without a fixture
// object.
class Example : public ::testing::Test {
protected:
    static void SetUpTestSuite() { result_ = new tool::Result(tool::run({"run", patch, "--events", script})); }
    static void TearDownTestSuite() {
        delete result_;
        result_ = nullptr;
    }
    static tool::Result* result_;
};
tool::Result* Example::result_ = nullptr;

TEST_F(Example, RunsCleanly) {
    EXPECT_EQ(result_->status, 0) << result_->err;
    EXPECT_EQ(result_->err, "");
    EXPECT_EQ(result_->out.find("violation"), std::string::npos);
    const auto steps = by_step(result_->out);
    // The load line must be the last one before the first step.
    EXPECT_EQ(steps.at(0).back(), "load - layer_over_slider.maxpat: 3 boxes, 0 placeholders, 6 lines connected");
}

TEST_F(Example, EachStepShowsWhatTheLayerReportsAndTheSliderDoes) {
    struct Case {
        int line;
        const char* what;
        std::vector<std::string> expected;
    };
    // State carries over from step to step, so altering one script line can change later
    // expectations. The slider's numbers fit x 40 to 200 spread over 0 to 127 and rounded: x 80
    // gives 40 / 160 * 127 = 31.75, traced as 32. The hidden drag starts at 150 and moves by -20
    // twice, giving 130 and 110, where the release lands too. The wheel then steps 56 up to 57.
    const Case cases[] = {
        {5, "a move beside the slider reaches no box", {}},
        {6, "entering the layer is reported once, the move at the same point not; the slider has neither handler",
         join({report(3, "60.", "72."), {"note slider1 has no mouseenter", "note slider1 has no mousemove"}})},
        {9, "the press gives the layer the focus, then reports and relays; the slider jumps to the point",
         join({{"out layer 0 int 8", "recv slider1 focusgained view 0", "state layer focus_moved view 0"},
               report(1, "80.", "72."),
               {"recv slider1 mousedown view 0 80. 72. 0", "out slider1 0 int 32"}})},
        {10, "a drag reports the position, then the movement, and the slider follows",
         join({report(2, "120.", "72."), report(10, "40.", "0."),
               {"recv slider1 mousedrag view 0 120. 72. 0", "out slider1 0 int 64"}})},
        {11, "the next drag", join({report(2, "160.", "72."), report(10, "40.", "0."),
                                    {"recv slider1 mousedrag view 0 160. 72. 0", "out slider1 0 int 95"}})},
        {12, "the release", join({report(0, "160.", "72."), {"recv slider1 mouseup view 0 160. 72. 0"}})},
        {17, "draghide puts the layer's box into drag-delta mode", {"state layer drag_delta_mode on"}},
        {18, "the press hides the cursor for the drag",
         join({{"state layer cursor_visibility view 0 hidden (counter -1)"}, report(1, "150.", "72."),
               {"recv slider1 mousedown view 0 150. 72. 0", "out slider1 0 int 87"}})},
        {19, "a hidden drag comes as a movement; the layer rebuilds the position",
         join({report(2, "130.", "72."), report(10, "-20.", "0."),
               {"recv slider1 mousedrag view 0 130. 72. 0", "out slider1 0 int 71"}})},
        {20, "and the next", join({report(2, "110.", "72."), report(10, "-20.", "0."),
                                   {"recv slider1 mousedrag view 0 110. 72. 0", "out slider1 0 int 56"}})},
        {21, "the release lands where the drag ended, not at the host's point, and the cursor is back",
         join({report(0, "110.", "72."),
               {"recv slider1 mouseup view 0 110. 72. 0", "state layer cursor_visibility view 0 shown (counter 0)"}})},
        {24, "the wheel reports deltas first and the slider steps up",
         {"out layer 5 float 1.", "out layer 4 float 0.", "out layer 3 int 0", "out layer 2 float 72.",
          "out layer 1 float 100.", "out layer 0 int 6", "recv slider1 mousewheel view 0 100. 72. 0 0. 1.",
          "out slider1 0 int 57"}},
        {28, "send makes the slider handle a press it did not get from the pointer; the layer reports nothing",
         {"recv slider1 mousedown view 0 10. 20. 0", "out slider1 0 int 0"}},
        {29, "setvalue goes through the value interface", {"recv slider1 setvalueof 64", "out slider1 0 int 64"}},
        {31, "cursor 3 sets a standard cursor on the layer", {"state layer cursor_set standard 3"}},
        {32, "putontop moves the layer onto the slider and to the front",
         {"state layer box_moved 40. 60. 160. 24.", "state layer box_to_front"}},
    };
    const auto steps = by_step(result_->out);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ": " + c.what);
        // Checked first because at() throws on a missing key.
        ASSERT_TRUE(steps.count(c.line)) << "no step traced for line " << c.line;
        // The whole list is compared, so an extra, missing or reordered line fails the step.
        EXPECT_EQ(steps.at(c.line), c.expected);
    }
}

TEST_F(Example, TargetinfoDescribesTheSliderOnTheConsole) {
    const auto steps = by_step(result_->out);
    ASSERT_TRUE(steps.count(30));
    std::vector<std::string> posts;
    for (const auto& line : steps.at(30)) {
        if (line.rfind("post layer ", 0) == 0) {
            posts.push_back(line);
        }
    }
    ASSERT_FALSE(posts.empty());
    // Searched for one by one, so the layer may post other lines around these.
    EXPECT_NE(std::find(posts.begin(), posts.end(), "post layer zelvane: varname: slider1"), posts.end());
    EXPECT_NE(std::find(posts.begin(), posts.end(), "post layer zelvane: maxclass: slider"), posts.end());
    EXPECT_NE(std::find(posts.begin(), posts.end(), "post layer zelvane: getvalue: 64"), posts.end());
}

TEST_F(Example, ThePrintBoxHearsEveryOutletValue) {
    // Its console line follows each value the layer sends, in the same order.
    const auto lines = result_->out_lines();
    std::vector<std::string> sent;
    std::vector<std::string> printed;
    for (const auto& raw : lines) {
        const std::string line = tool::squeeze(raw);
        if (line.rfind("out layer ", 0) == 0) {
            // Only the last word is kept, as the two kinds of line share nothing but the value:
            // "out layer 1 float 80." gives "80.".
            sent.push_back(line.substr(line.rfind(' ') + 1));
        } else if (line.rfind("post obj-3 ", 0) == 0) {
            printed.push_back(line.substr(line.rfind(' ') + 1));
        }
    }
    // Without this, two empty lists would count as equal.
    EXPECT_FALSE(sent.empty());
    EXPECT_EQ(printed, sent);
}

TEST(ExampleJsonl, SameHappeningsOneObjectPerLine) {
    const auto text = tool::run({"run", patch, "--events", script, "--trace", "text"});
    const auto jsonl = tool::run({"run", patch, "--events", script, "--trace", "jsonl"});
    ASSERT_EQ(jsonl.status, 0) << jsonl.err;
    const auto lines = jsonl.out_lines();
    // Both formats must trace the same number of happenings, one line each.
    ASSERT_EQ(lines.size(), text.out_lines().size());

    using json = nlohmann::ordered_json;
    std::map<std::string, int> events;
    std::vector<json> slider_calls;
    for (const auto& line : lines) {
        const json j = json::parse(line);
        ++events[j.at("event").get<std::string>()];
        // The event is tested first, so the other keys are looked up only on received lines. On a
        // non-const json a missing key would be added as null.
        if (j["event"] == "received" && j["box"] == "slider1" && j["method"] == "mousedown") {
            slider_calls.push_back(j);
        }
    }
    for (const char* kind : {"console", "load", "step", "outlet", "received", "state"}) {
        EXPECT_GT(events[kind], 0) << kind;
    }
    ASSERT_FALSE(slider_calls.empty());
    EXPECT_EQ(slider_calls.front().dump(),
              R"({"event":"received","box":"slider1","method":"mousedown","args":[{"view":0},80.0,72.0,0]})");
    EXPECT_EQ(json::parse(lines[1]).dump(),
              R"({"event":"load","patch":"layer_over_slider.maxpat","boxes":3,"placeholders":0,"connected":6})");
}

TEST(ExampleSave, TheSavedPatchHoldsWhatTheRunChanged) {
    tool::ScratchDir dir;
    const auto out = dir.file("saved.maxpat");
    const auto r = tool::run({"run", patch, "--events", script, "--save", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    using json = nlohmann::ordered_json;
    // Starts from the original patch and applies only what the script changed, so any other
    // difference in the saved file fails.
    json expected = json::parse(tool::read_file(patch));
    json& boxes = expected["patcher"]["boxes"];
    // The layer is listed first: it lies in front of the slider.
    boxes[0]["box"]["patching_rect"] = json::array({40.0, 60.0, 160.0, 24.0});
    boxes[0]["box"]["draghide"] = 1;
    boxes[1]["box"]["value"] = 64;
    // Indented dumps put each value on its own line, which makes a mismatch easy to read.
    EXPECT_EQ(json::parse(tool::read_file(out)).dump(1), expected.dump(1));
}

}  // namespace
