// Loading and saving: what the host has no class for stays as it was, key
// for key and in order; what the run changed is written in.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/tool_run.h"

namespace {

using json = nlohmann::ordered_json;

// Two comments, unknown classes (a multislider, an object box), a subpatcher
// holding a box of a known class, keys no atom can hold, non-ASCII text,
// an object box whose text sets an attribute.
constexpr const char* mixed_patch = R"({
  "patcher": {
    "fileversion": 1,
    "appversion": {"major": 8, "minor": 1, "revision": 11, "architecture": "x64", "modernui": 1},
    "rect": [34.0, 87.0, 640.0, 480.0],
    "openinpresentation": 1,
    "boxes": [
      {"box": {"id": "obj-1", "maxclass": "comment", "text": "Grüße ✓ — naïve", "patching_rect": [10.0, 10.0, 150.0, 20.0],
               "presentation": 1, "presentation_rect": [5.0, 5.0, 150.0, 20.0]}},
      {"box": {"id": "obj-2", "maxclass": "comment", "text": "second comment", "patching_rect": [10.0, 40.0, 150.0, 20.0]}},
      {"box": {"id": "obj-3", "maxclass": "multislider", "numinlets": 1, "numoutlets": 1, "outlettype": ["bang"],
               "parameter_enable": 0, "patching_rect": [10.0, 70.0, 24.0, 24.0]}},
      {"box": {"id": "obj-4", "maxclass": "newobj", "text": "coll 100 @active 1", "numinlets": 2, "numoutlets": 1,
               "outlettype": ["bang"], "patching_rect": [10.0, 110.0, 80.0, 22.0]}},
      {"box": {"id": "obj-5", "maxclass": "recorder", "varname": "rec", "patching_rect": [200.0, 70.0, 60.0, 30.0],
               "frobnicate": {"nested": [1, {"a": 2}], "empty": {}}, "flag": true, "nothing": null,
               "big": 18446744073709551615, "matrix": [[1, 2], [3, 4]], "tag": "ü"}},
      {"box": {"id": "obj-6", "maxclass": "slider", "varname": "slider1", "value": 10,
               "patching_rect": [200.0, 120.0, 140.0, 20.0], "saved_attribute_attributes": {"valueof": {"parameter_type": 3}}}},
      {"box": {"id": "obj-7", "maxclass": "newobj", "text": "p inner", "numinlets": 1, "numoutlets": 0,
               "patching_rect": [10.0, 150.0, 60.0, 22.0],
               "patcher": {"fileversion": 1, "rect": [0.0, 0.0, 200.0, 200.0],
                           "boxes": [{"box": {"id": "obj-1", "maxclass": "slider", "varname": "inside", "patching_rect": [1.0, 2.0, 20.0, 140.0]}}],
                           "lines": []}}},
      {"box": {"id": "obj-8", "maxclass": "newobj", "text": "slider @value 42", "varname": "sl",
               "patching_rect": [200.0, 160.0, 140.0, 20.0]}}
    ],
    "lines": [
      {"patchline": {"source": ["obj-3", 0], "destination": ["obj-4", 0], "order": 1}},
      {"patchline": {"source": ["obj-4", 0], "destination": ["obj-5", 0], "hidden": 0, "midpoints": []}},
      {"patchline": {"source": ["obj-6", 0], "destination": ["obj-5", 0]}}
    ],
    "dependency_cache": [],
    "autosave": 0
  }
})";

struct Saved {
    tool::Result result;
    json doc;
};

Saved load_and_save(const tool::ScratchDir& dir, const std::string& script) {
    const auto patch = dir.write("mixed.maxpat", mixed_patch).string();
    const auto events = dir.write("events.txt", script).string();
    const auto out = dir.file("saved.maxpat");
    Saved saved{tool::run({"run", patch, "--events", events, "--save", out.string()}), json()};
    const std::string text = tool::read_file(out);
    if (!text.empty()) {
        saved.doc = json::parse(text);
    }
    return saved;
}

TEST(RoundTrip, WithoutInputThePatchComesBackEquivalent) {
    tool::ScratchDir dir;
    const auto saved = load_and_save(dir, "");
    ASSERT_EQ(saved.result.status, 0) << saved.result.err;
    EXPECT_EQ(saved.doc, json::parse(mixed_patch));
    // Equal as parsed JSON and in the order of keys too.
    EXPECT_EQ(saved.doc.dump(), json::parse(mixed_patch).dump());
}

TEST(RoundTrip, EachUnknownClassIsWarnedOnceAndStandsInItsPlace) {
    tool::ScratchDir dir;
    const auto saved = load_and_save(dir, "");
    ASSERT_EQ(saved.result.status, 0) << saved.result.err;
    const std::string patch = dir.file("mixed.maxpat").string();
    // Said once: in the trace, which is being written (without one, on standard error).
    EXPECT_EQ(saved.result.err, "") << patch;
    std::vector<std::string> notes;
    for (const auto& line : tool::starting_with(saved.result.out_lines(), "note")) {
        notes.push_back(tool::squeeze(line));
    }
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "note - unknown class multislider: kept as a placeholder",
                         "note - unknown class coll: kept as a placeholder",
                         // The recorder's keys of no attribute are kept in the file, and said.
                         "note - rec: saved key frobnicate is no attribute of recorder",
                         "note - rec: saved key flag is no attribute of recorder",
                         "note - rec: saved key nothing is no attribute of recorder",
                         "note - rec: saved key big is no attribute of recorder",
                         "note - rec: saved key matrix is no attribute of recorder",
                         "note - rec: saved key tag is no attribute of recorder",
                     }));
    // Eight boxes at the top level, the subpatcher's slider in a patcher of
    // its own; every line connects, placeholders keeping their saved outlets.
    const auto loads = tool::starting_with(saved.result.out_lines(), "load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(tool::squeeze(loads[0]), "load - mixed.maxpat: 8 boxes, 2 placeholders, 3 lines connected");
    EXPECT_EQ(tool::squeeze(loads[1]), "load - mixed.maxpat/obj-7: 1 boxes, 0 placeholders, 0 lines connected");
}

TEST(RoundTrip, PlaceholdersCanBeNamedAndTheTextsAttributesApply) {
    tool::ScratchDir dir;
    // A placeholder is found by its id and answers nothing; the object box's
    // @value set the slider before its first output.
    const auto saved = load_and_save(dir, "send sl bang\nsend slider1 bang\nsend obj-1 bang\n");
    ASSERT_EQ(saved.result.status, 0) << saved.result.err;
    std::vector<std::string> outs;
    for (const auto& line : tool::starting_with(saved.result.out_lines(), "out")) {
        outs.push_back(tool::squeeze(line));
    }
    EXPECT_EQ(outs, (std::vector<std::string>{"out sl 0 int 42", "out slider1 0 int 10"}));
    EXPECT_EQ(saved.doc, json::parse(mixed_patch));
}

TEST(RoundTrip, WhatTheRunChangedIsWrittenInAndTheRestKept) {
    tool::ScratchDir dir;
    const auto saved = load_and_save(dir,
                                     "send slider1 50\n"
                                     "rename rec recorder2\n"
                                     "rename obj-3 btn\n"
                                     "delete obj-4\n"
                                     "send sl set 7\n");
    ASSERT_EQ(saved.result.status, 0) << saved.result.err;

    json expected = json::parse(mixed_patch);
    json& boxes = expected["patcher"]["boxes"];
    boxes[5]["box"]["value"] = 50;            // in its place
    boxes[4]["box"]["varname"] = "recorder2";  // in its place
    boxes[2]["box"]["varname"] = "btn";        // a placeholder's new key, last
    boxes[7]["box"]["text"] = "slider @value 7";  // where the file set it
    boxes.erase(3);                            // the coll, and its two lines
    json& lines = expected["patcher"]["lines"];
    lines.erase(0);
    lines.erase(0);
    EXPECT_EQ(saved.doc.dump(1), expected.dump(1));
}

// An attribute the run changed must hold its new value once the saved file
// is opened again, wherever the file had set it.
TEST(RoundTrip, AChangedAttributeHoldsItsNewValueOnReopening) {
    struct Case {
        const char* name;
        const char* fields;  // of the slider's box
        const char* text;    // saved; empty: no text
        const char* value;   // the saved "value" key; empty: none
    };
    const Case cases[] = {
        {"set in the text", R"("maxclass": "newobj", "text": "slider @value 42")", "slider @value 7", ""},
        {"the rest of the text as written", R"("maxclass": "newobj", "text": "slider  @value   42  @active 1 ")",
         "slider  @value   7  @active 1 ", ""},
        {"a pair without a value", R"("maxclass": "newobj", "text": "slider @value")", "slider @value 7", ""},
        {"set twice in the text", R"("maxclass": "newobj", "text": "slider @value 1 @value 42")",
         "slider @value 7 @value 7", ""},
        {"in the text and as a key", R"("maxclass": "newobj", "text": "slider @value 42", "value": 42)",
         "slider @value 7", "7"},
        {"not in the text", R"("maxclass": "newobj", "text": "slider @valued 3")", "slider @valued 3", "7"},
        {"a key of a UI box", R"("maxclass": "slider", "value": 42)", "", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto patch =
            dir.write("p.maxpat", std::string(R"({"patcher": {"boxes": [{"box": {"id": "obj-1", "varname": "sl", )") +
                                      c.fields + "}}], \"lines\": []}}")
                .string();
        const auto saved = dir.file("saved.maxpat").string();
        const auto change =
            tool::run({"run", patch, "--events", dir.write("s.txt", "send sl set 7\n").string(), "--save", saved});
        ASSERT_EQ(change.status, 0) << change.err;
        const json box = json::parse(tool::read_file(saved))["patcher"]["boxes"][0]["box"];
        EXPECT_EQ(box.value("text", std::string()), c.text);
        EXPECT_EQ(box.contains("value") ? box["value"].dump() : std::string(), c.value);

        const auto reopen = tool::run({"run", saved, "--events", dir.write("b.txt", "send sl bang\n").string()});
        ASSERT_EQ(reopen.status, 0) << reopen.err;
        EXPECT_EQ(tool::starting_with(reopen.out_lines(), "out").size(), 1u) << reopen.out;
        for (const auto& line : tool::starting_with(reopen.out_lines(), "out")) {
            EXPECT_EQ(tool::squeeze(line), "out sl 0 int 7");
        }
    }
}

// A value with no JSON form (a name that is not UTF-8, an infinite width),
// or one whose text would read back as something else (an infinite float
// in a message box's text reads as a word), can be traced but not saved:
// the run fails as any other would, naming the box and key, and the file
// already there is left alone.
TEST(RoundTrip, AValueTheFileCannotHoldFailsTheRunAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        const char* script;
        const char* reason;  // after "cannot write the patch: "
    };
    const Case cases[] = {
        {"a name not UTF-8", "rename m \xff\xfe\n", "box obj-1 \"varname\": text that is not UTF-8"},
        {"an infinite width", "send sl patching_rect 40 60 1e999 24\n",
         "box obj-2 \"patching_rect\": a value that is not a finite number"},
        {"an infinite float in a message", "send m set 1.5 1e999\n",
         "box obj-1 \"text\": a number that is not finite would read back as a word"},
    };
    for (const auto& c : cases) {
        for (const char* trace : {"text", "jsonl"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + trace);
            tool::ScratchDir dir;
            const auto patch = dir.write("p.maxpat", R"({"patcher": {"boxes": [
          {"box": {"id": "obj-1", "maxclass": "message", "varname": "m", "text": "1"}},
          {"box": {"id": "obj-2", "maxclass": "slider", "varname": "sl", "value": 3, "patching_rect": [1.0, 2.0, 3.0, 4.0]}}], "lines": []}})");
            const auto events = dir.write("s.txt", std::string(c.script) + "send obj-1 bang\n");
            const auto out = dir.write("saved.maxpat", "old contents\n");
            const auto r = tool::run(
                {"run", patch.string(), "--events", events.string(), "--trace", trace, "--save", out.string()});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, out.string() + ": cannot write the patch: " + c.reason + "\n");
            EXPECT_NE(r.out.find("bang"), std::string::npos) << "the script ran to its end:\n" << r.out;
            EXPECT_EQ(tool::read_file(out), "old contents\n");
        }
    }
}

}  // namespace
