// What a patch can make happen, written as a patch and a script: reports
// answered inside the report, a patch editing itself, messages from the
// scheduler thread, odd numbers, closed views, reading state, and silence
// that is traced as silence.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/tool_run.h"

namespace {

// A layer over a recorder at (20, 20, 100, 40), beside whatever the case adds.
std::string patch_with(const std::string& boxes, const std::string& lines) {
    // The layer is listed first, which puts it in front of rec, and the two share one rectangle: a
    // press at 30 30 lands on both, the layer takes it and relays it to its target. Extra boxes
    // get their leading comma here; several boxes or lines must come already joined by commas.
    return R"({"patcher": {"boxes": [
      {"box": {"id": "obj-2", "maxclass": "zelvane", "varname": "layer", "target": "rec",
               "patching_rect": [20.0, 20.0, 100.0, 40.0]}},
      {"box": {"id": "obj-1", "maxclass": "recorder", "varname": "rec", "patching_rect": [20.0, 20.0, 100.0, 40.0]}})" +
           (boxes.empty() ? "" : ",\n" + boxes) + R"(
    ], "lines": [)" + lines + "]}}";
}

// Uses the id as the varname too, so scripts can name these boxes by it, unlike the layer, which
// is "layer" to scripts and "obj-2" to lines. The text goes into the JSON unescaped and must hold
// no quotes or backslashes. A recorder ignores it, and a class other than message or recorder
// stands for an object box whose text names the object.
std::string box(const std::string& id, const std::string& cls, const std::string& text, double x) {
    // At a y of 300 these boxes lie clear of the layer, so presses at 30 30 don't reach them. The
    // two closing braces end both the box and its wrapper, which is why pos has to come last.
    const std::string pos = R"(, "patching_rect": [)" + std::to_string(x) + R"(, 300.0, 60.0, 20.0]}})";
    if (cls == "message") {
        return R"({"box": {"id": ")" + id + R"(", "maxclass": "message", "varname": ")" + id + R"(", "text": ")" +
               text + "\"" + pos;
    }
    if (cls == "recorder") {
        return R"({"box": {"id": ")" + id + R"(", "maxclass": "recorder", "varname": ")" + id + "\"" + pos;
    }
    return R"({"box": {"id": ")" + id + R"(", "maxclass": "newobj", "varname": ")" + id + R"(", "text": ")" + text +
           "\"" + pos;
}

// Ends are given by id, not by varname: line("obj-2", 0, "is_press", 0) joins the layer's first
// outlet to the first inlet of is_press.
std::string line(const std::string& from, int outlet, const std::string& to, int inlet) {
    return R"({"patchline": {"source": [")" + from + "\", " + std::to_string(outlet) + R"(], "destination": [")" + to +
           "\", " + std::to_string(inlet) + "]}}";
}

// The lines are for exact comparison, free of column spacing; the result keeps the raw output for
// searches and failure messages.
struct Run {
    tool::Result result;
    std::vector<std::string> lines;  // squeezed
};

// Runs the patch with the script as its events and any extra options after them. The status isn't
// checked here, because some tests expect the run to end with 1.
Run play(const std::string& patch, const std::string& script, std::vector<std::string> extra = {}) {
    tool::ScratchDir dir;
    std::vector<std::string> args{"run", dir.write("p.maxpat", patch).string(), "--events",
                                  dir.write("s.txt", script).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    Run r{tool::run(args), {}};
    for (const auto& l : r.result.out_lines()) {
        r.lines.push_back(tool::squeeze(l));
    }
    return r;
}

// Matches a whole squeezed line, not a part of one, so expected lines must be written out in full.
bool has(const Run& r, const std::string& l) { return std::find(r.lines.begin(), r.lines.end(), l) != r.lines.end(); }

// The lines after the step of that line, up to the next step.
std::vector<std::string> after_step(const Run& r, int number, std::string_view prefix = "") {
    // Steps are numbered by their line in the script, from 1, and lines such as "hold" count. What
    // is traced before the first step, the load for one, is left out, and the default empty prefix
    // keeps everything inside the step.
    std::vector<std::string> out;
    bool inside = false;
    for (const auto& l : r.lines) {
        if (l.rfind("step ", 0) == 0) {
            // The space after the number matters: without it, asking for step 1 would also take in
            // step 10.
            inside = l.rfind("step line " + std::to_string(number) + " ", 0) == 0;
            continue;
        }
        if (inside && l.rfind(prefix, 0) == 0) {
            out.push_back(l);
        }
    }
    return out;
}

TEST(Situations, AReportAnsweredInsideTheReportChangesTheSameEvent) {
    struct Case {
        const char* name;
        const char* answer;  // the message box the press's event code bangs
        std::vector<std::string> received;  // by rec and rec2 during the press
    };
    const Case cases[] = {
        {"pass_mousedown 0 stops the press being relayed", "pass_mousedown 0", {}},
        {"target rec2 relays it to the other target", "target rec2", {"recv rec2 mousedown view 0 30. 30. 0"}},
        {"an unrelated answer leaves the relay alone", "out_mousemove 0", {"recv rec mousedown view 0 30. 30. 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wires form a loop: the layer reports the press from its first outlet, sel 1 bangs
        // the message box, and the answer goes back into the layer's inlet before the report has
        // returned. The relay comes after that, so it must follow the settings as the answer left
        // them.
        const auto r = play(patch_with(box("is_press", "newobj", "sel 1", 200) + ",\n" +
                                           box("answer", "message", c.answer, 300) + ",\n" +
                                           box("rec2", "recorder", "", 400),
                                       line("obj-2", 0, "is_press", 0) + "," + line("is_press", 0, "answer", 0) +
                                           "," + line("answer", 0, "obj-2", 0)),
                            "press 30 30\n");
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        std::vector<std::string> got;
        // The prefix "recv rec" matches rec2 as well, so a press relayed to the wrong target, or
        // to both, shows up in the comparison.
        for (const auto& l : after_step(r, 1, "recv rec")) {
            if (l.find("mousedown") != std::string::npos) {
                got.push_back(l);
            }
        }
        // An empty list is a real expectation here: with pass_mousedown 0 neither recorder may
        // hear the press.
        EXPECT_EQ(got, c.received);
    }
}

// A patch that deletes what its own report is about, by scripting, inside
// the report: the host frees at once, so what the trace shows is the
// layer's own care.
Run delete_from_report(const std::string& victim) {
    // The report reaches thispatcher through sel 1 and the message box, so the victim goes while
    // the press is still being handled. The script's third line then sends to the victim by name;
    // its failure is the proof that the box is gone.
    return play(patch_with(box("is_press", "newobj", "sel 1", 200) + ",\n" +
                               box("kill", "message", "script delete " + victim, 300) + ",\n" +
                               box("tp", "newobj", "thispatcher", 400),
                           line("obj-2", 0, "is_press", 0) + "," + line("is_press", 0, "kill", 0) + "," +
                               line("kill", 0, "tp", 0)),
                "press 30 30\nrelease 30 30\nsend " + victim + " bang\n");
}

TEST(Situations, APatchDeletesTheTargetFromTheLayersReport) {
    const auto r = delete_from_report("rec");
    // The run ends with 1 because of the script's third line, the send to the deleted box, and the
    // error text checked below names that line.
    EXPECT_EQ(r.result.status, 1);
    EXPECT_EQ(r.result.out.find("violation"), std::string::npos) << r.result.out;
    EXPECT_NE(r.result.err.find(":3: no box named \"rec\""), std::string::npos) << r.result.err;
    // The press whose report deleted it was not relayed to it.
    EXPECT_FALSE(has(r, "recv rec mousedown view 0 30. 30. 0")) << r.result.out;
}

// The layer freed by its own report: it must stop touching its record.
// Disabled until the layer checks that it still exists after each outlet
// call (today the run dies of a use of freed memory in the report).
TEST(Situations, APatchDeletesTheLayerFromItsOwnReport) {
    const auto r = delete_from_report("layer");
    EXPECT_EQ(r.result.status, 1);
    EXPECT_EQ(r.result.out.find("violation"), std::string::npos) << r.result.out;
    EXPECT_NE(r.result.err.find(":3: no box named \"layer\""), std::string::npos) << r.result.err;
    EXPECT_FALSE(has(r, "recv rec mousedown view 0 30. 30. 0"));
    EXPECT_TRUE(after_step(r, 2, "recv").empty());
}

TEST(Situations, ThePatchEditsItselfByScripting) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> expected;  // among the lines
    };
    // In the second case 7 goes into the new prepend go box and must reach rec as "go 7", which
    // shows both the text and the connection took effect. In the hiding case the first press finds
    // neither box; then only rec is shown again, so the second reaches it directly, without the
    // layer.
    const Case cases[] = {
        {"newdefault makes a box the script can name",
         "send tp script newdefault p2 10 200 print made\nsend p2 hello\n", {"post p2 print: made: hello"}},
        {"newobject with @text, connected and sent to",
         "send tp script newobject newobj @text \"prepend go\" @varname pre @patching_position 5 5\n"
         "send tp script connect pre 0 rec 0\nsend tp script sendbox pre 7\n",
         {"recv rec go 7"}},
        {"bringtofront", "send tp script bringtofront rec\n", {"state rec box_to_front"}},
        {"a hidden box takes no press, shown again it does",
         "send tp script hide layer\nsend tp script hide rec\npress 30 30\nsend tp script show rec\npress 30 30\n",
         {"note view 0 press 30. 30.: no box takes it", "recv rec mousedown view 0 30. 30. 0"}},
        {"what the patcher refuses is posted by thispatcher", "send tp script delete nobody\nsend tp script fly\n",
         {"error tp thispatcher: script delete: no box named \"nobody\"",
          "error tp thispatcher: script fly: unknown scripting message \"fly\""}},
        {"a message thispatcher does not understand", "send tp front\n",
         {"error tp thispatcher: doesn't understand \"front\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh patch for each case, so boxes made or hidden in one can't affect the next.
        const auto r = play(patch_with(box("tp", "newobj", "thispatcher", 400), ""), c.script);
        // Holds for the refused messages too: what thispatcher posts as an error doesn't make the
        // run fail.
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        // The lines are looked for anywhere in the trace and in no set order; extra lines don't
        // matter.
        for (const auto& l : c.expected) {
            EXPECT_TRUE(has(r, l)) << l << "\n" << r.result.out;
        }
    }
}

TEST(Situations, AMetroOnTheSchedulerThreadDrivesTheLayerAsTheClockAdvances) {
    // Each tick bangs the message box, whose text goes to the layer and from there to rec as a
    // mousedrag. The clock stands still between steps, so ticks are heard only at the start and
    // while a step advances it.
    const auto r = play(patch_with(box("m", "newobj", "metro 10", 200) + ",\n" +
                                       box("drag", "message", "send mousedrag 5 5 0", 300),
                                   line("m", 0, "drag", 0) + "," + line("drag", 0, "obj-2", 0)),
                        "send m 1\nadvance 25\nsend m 0\nadvance 100\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(after_step(r, 1, "recv rec").size(), 1u);  // at once, on the main thread
    EXPECT_EQ(after_step(r, 2, "recv rec"),
              std::vector<std::string>(2, "recv rec mousedrag view 0 5. 5. 0"));  // at 10 and 20
    // The clock stands at 25 when the metro is stopped, with a next tick due at 30. Advancing by
    // 100 must bring none, so the pending tick has to be cancelled and not merely followed by no
    // more.
    EXPECT_TRUE(after_step(r, 4, "recv rec").empty());
}

TEST(Situations, AThreadStepRunsOnTheSchedulerWhileTheMainThreadDrains) {
    const auto r = play(patch_with("", ""), "thread send layer cursor 3\nthread send layer setvalue 9\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    // The cursor command went through the main thread's queue, drained while the step ran.
    EXPECT_EQ(after_step(r, 1), (std::vector<std::string>{"state layer cursor_set standard 3"}));
    // No prefix is given, so this is everything the step may trace: the value arrives at the
    // layer's target and nowhere else.
    EXPECT_EQ(after_step(r, 2), (std::vector<std::string>{"recv rec setvalueof 9"}));
}

TEST(Situations, ReadingStateGetAssistAndQueued) {
    // The hold keeps deferred work waiting, so the message through deferlow is still in the queue
    // when the last line lists it. The delay waits on the clock, which hasn't moved: banged at 0,
    // it is due at 50.
    const auto r = play(patch_with(box("d", "newobj", "delay 50", 200) + ",\n" + box("dl", "newobj", "deferlow", 300),
                                   ""),
                        "get layer pass_mousedown\nsend layer pass_mousedown 0\nget layer pass_mousedown\n"
                        "get layer target\nassist layer outlet 0\nqueued\nhold\nsend dl go 1\nsend d bang\nqueued\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(after_step(r, 1), std::vector<std::string>{"attr layer pass_mousedown 1"});
    EXPECT_EQ(after_step(r, 3), std::vector<std::string>{"attr layer pass_mousedown 0"});
    EXPECT_EQ(after_step(r, 4), std::vector<std::string>{"attr layer target rec"});
    // Fatal, because the checks after it index the first line.
    ASSERT_EQ(after_step(r, 5).size(), 1u);
    EXPECT_EQ(after_step(r, 5)[0].rfind("assist layer outlet 0: ", 0), 0u) << after_step(r, 5)[0];
    // The wording of the assist text is left open; the line only has to be longer than its prefix,
    // so that some text is there.
    EXPECT_GT(after_step(r, 5)[0].size(), std::string("assist layer outlet 0: ").size());
    EXPECT_EQ(after_step(r, 6), std::vector<std::string>{"queued - nothing"});
    // The low queue comes before the clock, and the deferred entry shows the message name without
    // its argument: "go", not "go 1".
    EXPECT_EQ(after_step(r, 10), (std::vector<std::string>{"queued - low go", "queued d clock delay at 50. ms"}));
}

TEST(Situations, ReadingStateInJsonLines) {
    const auto r = play(patch_with(box("d", "newobj", "delay 50", 200), ""),
                        "get layer target\nassist layer inlet 0\nqueued\nsend d bang\nqueued\n", {"--trace", "jsonl"});
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    // An empty queue is still reported as one event with its fields null, where the text form says
    // "nothing". The due time is a number here, 50.0, without the unit.
    for (const char* expected : {
             R"({"event":"attribute","box":"layer","name":"target","value":["rec"]})",
             R"({"event":"queued","queue":null,"box":null,"object":null,"call":null,"due":null})",
             R"({"event":"queued","queue":"clock","box":"d","object":"delay","call":null,"due":50.0})",
         }) {
        EXPECT_TRUE(has(r, expected)) << expected << "\n" << r.result.out;
    }
    // Only the start of the line is compared, up to the opening quote of the text, since the
    // assist wording isn't fixed by this test.
    const auto assist = std::find_if(r.lines.begin(), r.lines.end(),
                                     [](const auto& l) { return l.rfind(R"({"event":"assist","box":"layer","kind":"inlet","index":0,"text":")", 0) == 0; });
    EXPECT_NE(assist, r.lines.end()) << r.result.out;
}

TEST(Situations, SilenceIsTracedAsSilence) {
    // Both points lie outside the boxes, which reach only to x 120 and y 60. The press lands on
    // nothing and so gives no box the focus, which is why the keys after it go unheard as well.
    const std::string script = "press 500 500\nwheel 500 500 0 1\nkey 65 'a'\nkeyup 65 'a'\ndoubleclick 600 10\n";
    const auto text = play(patch_with("", ""), script);
    ASSERT_EQ(text.result.status, 0) << text.result.err;
    EXPECT_EQ(after_step(text, 1, "note"), std::vector<std::string>{"note view 0 press 500. 500.: no box takes it"});
    EXPECT_EQ(after_step(text, 2, "note"), std::vector<std::string>{"note view 0 wheel 500. 500.: no box takes it"});
    EXPECT_EQ(after_step(text, 3, "note"), std::vector<std::string>{"note view 0 key 65: no box holds the focus"});
    EXPECT_EQ(after_step(text, 4, "note"), std::vector<std::string>{"note view 0 keyup 65: no box holds the focus"});
    EXPECT_EQ(after_step(text, 5, "note"),
              std::vector<std::string>{"note view 0 doubleclick 600. 10.: no box takes it"});

    // The JSON form gives the reason as a kind of its own, so a reader can tell an unheard press
    // from an unheard key without taking the text apart.
    const auto jsonl = play(patch_with("", ""), "press 500 500\nkey 65 'a'\n", {"--trace", "jsonl"});
    EXPECT_TRUE(has(jsonl, R"({"event":"note","text":"press 500. 500.: no box takes it","kind":"unheard_press","box":null,"view":0})"))
        << jsonl.result.out;
    EXPECT_TRUE(has(jsonl, R"({"event":"note","text":"key 65: no box holds the focus","kind":"unheard_key","box":null,"view":0})"))
        << jsonl.result.out;
}

TEST(Situations, NonFiniteNumbersReachTheBoxes) {
    // The wheel's amounts must come through the layer to rec as they were sent, nan and -inf. The
    // move to an infinite x has no line expected of it; for that step the test asks only that the
    // run goes on and ends with 0.
    const auto r = play(patch_with("", ""), "send layer ignorewheel 1\nwheel 30 30 nan -inf\nmove inf 30\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(has(r, "recv rec mousewheel view 0 30. 30. 0 nan -inf")) << r.result.out;
}

TEST(Situations, ClosingAViewWhileWorkForItWaits) {
    // The press in view 1 is made under hold, so work for that view is waiting when it closes, and
    // idle then lets the queue run with the view gone. The last press still aims at view 1, the
    // one chosen on the first line, and must be refused.
    const auto r = play(patch_with("", ""), "view 1\nhold\npress 30 30\nqueued\ncloseview 1\nidle\npress 30 30\n",
                        {"--in-live", "--views", "2"});
    EXPECT_EQ(r.result.status, 1);
    EXPECT_EQ(r.result.out.find("violation"), std::string::npos) << r.result.out;
    // Makes sure something really was waiting before the view closed; without it the test could
    // pass with an empty queue.
    EXPECT_FALSE(after_step(r, 4, "queued").empty());
    EXPECT_NE(r.result.err.find(":7: view 1 is not open (1 open, numbered from 0)"), std::string::npos) << r.result.err;
}

TEST(Situations, LoadbangBangsOnceThePatchIsLoaded) {
    // The script is empty, so whatever follows the load line comes from loading alone.
    const auto r = play(patch_with(box("lb", "newobj", "loadbang", 200) + ",\n" + box("p", "newobj", "print lb", 300),
                                   line("lb", 0, "p", 0)),
                        "");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    const auto load = std::find_if(r.lines.begin(), r.lines.end(), [](const auto& l) { return l.rfind("load ", 0) == 0; });
    ASSERT_NE(load, r.lines.end());
    // The three lines must follow the load line directly and in this order: the bang leaves
    // loadbang, arrives at print, and is posted under the name lb.
    EXPECT_EQ(*(load + 1), "out lb 0 bang");
    EXPECT_EQ(*(load + 2), "recv p bang");
    EXPECT_EQ(*(load + 3), "post p print: lb: bang");
}

}  // namespace
