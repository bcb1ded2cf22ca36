// Each kind of step reaches the patch as the host would deliver it, and
// the run's options (Live, views, holding the queues) shape what follows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/tool_run.h"

namespace {

// A layer over a target; the layer's own reports are switched off where
// they would only repeat what the target's calls show.
std::string layer_over(const char* target_class) {
    // The first raw string ends inside an open JSON quote, which the string after the class name
    // closes, so the name must need no escaping. Both boxes cover 10, 10 to 110, 50, so a pointer
    // step at 20 20 falls on the layer and on its target alike.
    return std::string(R"({"patcher": {"boxes": [
      {"box": {"id": "obj-2", "maxclass": "zelvane", "varname": "layer", "target": "t",
               "patching_rect": [10.0, 10.0, 100.0, 40.0]}},
      {"box": {"id": "obj-1", "maxclass": ")") +
           target_class + R"(", "varname": "t", "patching_rect": [10.0, 10.0, 100.0, 40.0]}}
    ], "lines": []}})";
}

// What the target received, squeezed, in order.
std::vector<std::string> target_calls(const tool::Result& r) {
    std::vector<std::string> calls;
    for (const auto& line : r.out_lines()) {
        const std::string s = tool::squeeze(line);
        // rfind with position 0 looks only at the start of the line, so this is a prefix test. The
        // space after the t keeps out boxes whose names merely begin with t. The step lines are
        // kept so that a test can see which step caused a call.
        if (s.rfind("recv t ", 0) == 0 || s.rfind("step ", 0) == 0) {
            calls.push_back(s);
        }
    }
    return calls;
}

tool::Result play(const tool::ScratchDir& dir, const char* target_class, const std::string& script,
                  std::vector<std::string> options = {}) {
    // Each call writes over the same two files, so a test may play several times in one directory,
    // but only the last patch and script remain there.
    const auto patch = dir.write("p.maxpat", layer_over(target_class)).string();
    const auto events = dir.write("s.txt", script).string();
    std::vector<std::string> args{"run", patch, "--events", events};
    args.insert(args.end(), options.begin(), options.end());
    return tool::run(args);
}

// The press gives the target focus before its mousedown, and the later steps bring no second
// focusgained, which comparing the whole list would show.
TEST(Steps, PointerAndKeyStepsArriveWithTheirArgumentsInTheHostsOrder) {
    tool::ScratchDir dir;
    const auto r = play(dir, "recorder",
                        "press 20 20\nrelease 20 20\nkey 65 a\nkeyup 66 '1' 2\nkey 0x25 37 0x2\n"
                        "doubleclick 15 25 1\nwheel 30 30 -1.5 2 8\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // A key arrives as key code, modifiers, then character: a becomes 97, the quoted '1' becomes
    // 49, while the bare 37 is taken as the character's number, and 0x25 and 0x2 are read as hex.
    // The wheel step names its modifiers last, but they arrive before the two deltas: -1.5 2 8
    // becomes 8 -1.5 2.
    EXPECT_EQ(target_calls(r), (std::vector<std::string>{
                                   "step line 1 press 20 20",
                                   "recv t focusgained view 0",
                                   "recv t mousedown view 0 20. 20. 0",
                                   "step line 2 release 20 20",
                                   "recv t mouseup view 0 20. 20. 0",
                                   "step line 3 key 65 a",
                                   "recv t key view 0 65 0 97",
                                   "step line 4 keyup 66 '1' 2",
                                   "recv t keyup view 0 66 2 49",
                                   "step line 5 key 0x25 37 0x2",
                                   "recv t key view 0 37 2 37",
                                   "step line 6 doubleclick 15 25 1",
                                   "recv t mousedoubleclick view 0 15. 25. 1",
                                   "step line 7 wheel 30 30 -1.5 2 8",
                                   "recv t mousewheel view 0 30. 30. 8 -1.5 2.",
                               }));
}

TEST(Steps, SendParsesTheMessageAsTheHostDoes) {
    tool::ScratchDir dir;
    const auto r = play(dir, "recorder",
                        "send t 5\nsend t 2.5\nsend t 1 2 three\nsend t set \"two words\" 3\nsend obj-1 bang\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The form of the text picks the message: one whole number is an int, one with a point a
    // float, several items led by a number a list, and a leading word is the message's own name.
    // The last send uses the box's id in place of its varname and reaches the same box.
    EXPECT_EQ(tool::starting_with(target_calls(r), "recv"), (std::vector<std::string>{
                                                                "recv t int 5",
                                                                "recv t float 2.5",
                                                                "recv t list 1 2 three",
                                                                "recv t set two words 3",
                                                                "recv t bang",
                                                            }));
}

TEST(Steps, LiveHoldAndViewsShapeWhatFollowsAPress) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> options;
        std::vector<std::string> calls;  // the target's, after the first step line
    };
    // The 32 after the position is what makes it a right press. The second and third cases run the
    // same press in Live and differ only in hold: without it the queued focusgained comes before
    // step 2, with it only after the idle step. In the views case the release still goes to view 1
    // and the move to view 0, as the view step between them changes the target of later input
    // only.
    const Case cases[] = {
        {"outside Live a right press is only a press", "press 20 20 32\nsend t marker\n", {},
         {"recv t focusgained view 0", "recv t mousedown view 0 20. 20. 32", "step line 2 send t marker",
          "recv t marker"}},
        {"inside Live it opens the context menu, then the queued focus arrives with the idle after the step",
         "press 20 20 32\nsend t marker\n", {"--in-live"},
         {"recv t focusgained view 0", "recv t mousedown view 0 20. 20. 32", "recv t boxcontextmenu view 0",
          "recv t focusgained view 0", "step line 2 send t marker", "recv t marker"}},
        {"hold keeps the queued focus back until idle", "hold\npress 20 20 32\nsend t marker\nidle\n", {"--in-live"},
         {"step line 2 press 20 20 32", "recv t focusgained view 0", "recv t mousedown view 0 20. 20. 32",
          "recv t boxcontextmenu view 0", "step line 3 send t marker", "recv t marker", "step line 4 idle",
          "recv t focusgained view 0"}},
        {"input goes to the view last chosen", "view 1\npress 20 20\nrelease 20 20\nview 0\nmove 20 20\n",
         {"--views", "2"},
         {"step line 2 press 20 20", "recv t focusgained view 1", "recv t mousedown view 1 20. 20. 0",
          "step line 3 release 20 20", "recv t mouseup view 1 20. 20. 0", "step line 4 view 0",
          "step line 5 move 20 20", "recv t mouseenter view 0 20. 20. 0", "recv t mousemove view 0 20. 20. 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto r = play(dir, "recorder", c.script, c.options);
        ASSERT_EQ(r.status, 0) << r.err;
        auto calls = target_calls(r);
        // erase on an empty vector is undefined, so an empty trace has to end the test first.
        ASSERT_FALSE(calls.empty());
        // The first line kept is the header of step 1, which only repeats the script; the expected
        // lists begin after it.
        calls.erase(calls.begin());
        EXPECT_EQ(calls, c.calls);
    }
}

// The layer handles a message before the delete and again after it, with a press at the place
// where the target stood in between, so both input and the layer itself have a chance to touch the
// freed box.
TEST(Steps, DeleteFreesTheBoxAndTheLayerLetsGoOfIt) {
    tool::ScratchDir dir;
    const auto r = play(dir, "recorder", "send layer bang\ndelete t\npress 20 20\nsend layer targetinfo\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("violation"), std::string::npos) << r.out;
    // After the delete nothing reaches the freed recorder.
    const auto calls = target_calls(r);
    const auto deleted = std::find(calls.begin(), calls.end(), "step line 2 delete t");
    // Without the step's line the loop below would start at the end and check nothing.
    ASSERT_NE(deleted, calls.end());
    // Starts at the delete step's own line, so a call made to the recorder during the delete
    // counts as well as one made after it.
    for (auto it = deleted; it != calls.end(); ++it) {
        EXPECT_NE(it->rfind("recv t ", 0), 0u) << *it;
    }
}

// The drag step gives no modifiers and the event shows 0, so the 16 of the press is not carried
// over to it.
TEST(Steps, PointerEventsOfTheMultitouchFamilyShowEveryField) {
    tool::ScratchDir dir;
    const auto text = play(dir, "mtpad", "press 20 25 16\ndrag 30 35\n");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(tool::starting_with(target_calls(text), "recv t mt_"),
              (std::vector<std::string>{
                  "recv t mt_mousedown view 0 {kind 1 id 0 x 20. y 25. modifiers 16 rest zeroed}",
                  "recv t mt_mousedrag view 0 {kind 1 id 0 x 30. y 35. modifiers 0 rest zeroed}",
              }));
    // The same press once more, now as JSON lines: the view stays in the arguments and the event's
    // fields move to a pointer object of their own.
    const auto jsonl = play(dir, "mtpad", "press 20 25 16\n", {"--trace", "jsonl"});
    ASSERT_EQ(jsonl.status, 0) << jsonl.err;
    std::vector<std::string> mt;
    for (const auto& line : jsonl.out_lines()) {
        // The ordered kind keeps the keys as they were written, so the text from dump can be
        // compared with a fixed string; the plain kind would sort them. A line that is not JSON
        // throws and fails the test.
        const auto j = nlohmann::ordered_json::parse(line);
        // The event is tested first because other lines need not have a method, and taking a
        // string from a missing one would throw.
        if (j["event"] == "received" && j["method"].get<std::string>().rfind("mt_", 0) == 0) {
            mt.push_back(j.dump());
        }
    }
    EXPECT_EQ(mt, (std::vector<std::string>{
                      R"({"event":"received","box":"t","method":"mt_mousedown","args":[{"view":0}],)"
                      R"("pointer":{"kind":1,"id":0,"x":20.0,"y":25.0,"modifiers":16,"rest_zeroed":true}})",
                  }));
}

}  // namespace
