// What a patch's scripting makes or deletes while it runs is saved: a new
// box goes into its patcher's "boxes" and a new line into "lines", laid out
// as their neighbours (or as the host writes a list it fills), and a
// deleted box leaves the file with its lines. The saved file opens again
// with the same boxes, connected.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/tool_run.h"

namespace {

using json = nlohmann::ordered_json;

// Builds one "boxes" entry with the tabs, key order and blank line that the layout tests compare
// byte for byte, so a whitespace change here changes what they expect. Every box gets one inlet
// and one outlet whatever its class. "varname" is written last without a comma, which lets the
// optional "text" before it end in one.
std::string box(const char* id, const char* maxclass, const char* varname, const char* text, int y) {
    std::string out = "\t\t\t{\n\t\t\t\t\"box\" : \t\t\t\t{\n";
    out += std::string("\t\t\t\t\t\"id\" : \"") + id + "\",\n";
    out += std::string("\t\t\t\t\t\"maxclass\" : \"") + maxclass + "\",\n";
    out += "\t\t\t\t\t\"numinlets\" : 1,\n\t\t\t\t\t\"numoutlets\" : 1,\n";
    out += "\t\t\t\t\t\"patching_rect\" : [ 20.0, " + std::to_string(y) + ".0, 120.0, 22.0 ],\n";
    // A null text leaves the key out altogether, as the two sliders need; adding a null pointer to
    // a string would be undefined.
    if (text != nullptr) {
        out += std::string("\t\t\t\t\t\"text\" : \"") + text + "\",\n";
    }
    out += std::string("\t\t\t\t\t\"varname\" : \"") + varname + "\"\n";
    out += "\t\t\t\t}\n\n\t\t\t}\n";
    return out;
}

// The source is the first argument but the destination is written first, in the key order of the
// file. Both ends use index 0, so line("obj-1", "obj-2") reads back through line_ends as
// "obj-1:0->obj-2:0".
std::string line(const char* from, const char* to) {
    return std::string("\t\t\t{\n\t\t\t\t\"patchline\" : \t\t\t\t{\n\t\t\t\t\t\"destination\" : [ \"") + to +
           "\", 0 ],\n\t\t\t\t\t\"source\" : [ \"" + from + "\", 0 ]\n\t\t\t\t}\n\n\t\t\t}\n";
}

// The file's lines: two to copy, an empty list as the host writes it, or
// no "lines" key at all.
enum class Lines { some, empty, missing };

// Two sliders a -> b, a thispatcher, and a message box that, banged, asks
// it for a third slider.
std::string fixture(Lines lines = Lines::some) {
    // The ids run 1, 2, 4, 7 with gaps on purpose for the checks below: four boxes are in the
    // file, yet the next id expected is obj-8, one past the highest, and not a number taken from
    // the count or from a gap.
    std::string out = "{\n\t\"patcher\" : \t{\n\t\t\"fileversion\" : 1,\n\t\t\"boxes\" : [ ";
    out += box("obj-1", "slider", "a", nullptr, 20) + ", ";
    out += box("obj-2", "slider", "b", nullptr, 60) + ", ";
    out += box("obj-4", "message", "mk", "script newobject slider @varname c @patching_rect 200 20 120 22", 100) + ", ";
    out += box("obj-7", "newobj", "tp", "thispatcher", 140);
    out += " ]";
    // With the key missing, the patcher closes right after the list of boxes, so a run that
    // connects something has to add the comma, the key and the brackets itself.
    if (lines != Lines::missing) {
        out += ",\n\t\t\"lines\" : [ ";
        // The empty list comes out with two spaces between its brackets, one from the opening text
        // and one from the closing.
        out += lines == Lines::some ? line("obj-1", "obj-2") + ", " + line("obj-4", "obj-7") + " ]" : std::string(" ]");
    }
    out += "\n\t}\n\n}\n";
    return out;
}

// What the message box asks for, asked by the script itself.
const std::string make_c = "send tp script newobject slider @varname c @patching_rect 200 20 120 22\n";

// One run and the file it saved. The text serves comparisons of layout, the parsed form those of
// content; both stay empty when the run fails, so callers assert the status before they look at
// either.
struct Saved {
    tool::Result run;
    std::string text;
    json patch;
};

// Runs the patch with the script as its events and has the result saved under a second name. The
// saved file is read into the returned struct while the scratch folder is still in scope, so
// callers need no path into it.
Saved save(const std::string& patch, const std::string& script) {
    tool::ScratchDir dir;
    const auto out = dir.file("saved.maxpat");
    Saved s;
    s.run = tool::run({"run", dir.write("p.maxpat", patch).string(), "--events", dir.write("s.txt", script).string(),
                       "--save", out.string()});
    if (s.run.status == 0) {
        s.text = tool::read_file(out);
        // The ordered JSON type keeps keys as the file has them, which lets a later dump show
        // their order too. Text that doesn't parse throws, and the test fails there.
        s.patch = json::parse(s.text);
    }
    return s;
}

// The saved file run again: its load line and what `script` then traces.
std::vector<std::string> reopened(const std::string& saved, const std::string& script) {
    tool::ScratchDir dir;
    // A failed run is only noted, not fatal, so the caller still gets whatever lines were traced
    // and its own comparison shows what is missing.
    const auto r = tool::run({"run", dir.write("again.maxpat", saved).string(), "--events",
                              dir.write("s.txt", script).string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> out;
    for (const auto& l : r.out_lines()) {
        const std::string s = tool::squeeze(l);
        // Finding the prefix at position 0 is a starts-with test. Other traced lines, such as
        // steps or outlet output, are dropped, so a caller can compare the whole list.
        if (s.rfind("load", 0) == 0 || s.rfind("recv", 0) == 0) {
            out.push_back(s);
        }
    }
    return out;
}

// Writes a line as "source:outlet->destination:inlet" and keeps the file's order, so comparing the
// lists checks the place of a new line as well as its ends.
std::vector<std::string> line_ends(const json& patch) {
    std::vector<std::string> out;
    for (const auto& l : patch["patcher"]["lines"]) {
        const auto& p = l["patchline"];
        out.push_back(p["source"][0].get<std::string>() + ":" + std::to_string(p["source"][1].get<int>()) + "->" +
                      p["destination"][0].get<std::string>() + ":" + std::to_string(p["destination"][1].get<int>()));
    }
    return out;
}

TEST(ScriptedSave, BoxesAndLinesMadeByScriptingAreSavedAndOpenConnected) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> lines;  // the saved file's, in order
        const char* through;             // sent after reopening
        std::vector<std::string> heard;  // recv lines then
    };
    // In the first case the bang makes c, saved as obj-8, and the script's connect adds
    // obj-2:0->obj-8:0 after the file's own two lines. After reopening, 5 sent to a must travel a,
    // b, c, which it does only if that line was both saved and connected again.
    const Case cases[] = {
        {"a message box asks, the script connects",
         "send mk bang\nsend tp script connect b 0 c 0\n",
         {"obj-1:0->obj-2:0", "obj-4:0->obj-7:0", "obj-2:0->obj-8:0"},
         "send a 5\n",
         {"recv a int 5", "recv b int 5", "recv c int 5"}},
        {"an object box from its text, between two file boxes",
         "send tp script newobject newobj @text \"route 5 6\" @varname r @patching_position 200 60\n"
         "send tp script connect a 0 r 0\nsend tp script connect r 0 b 0\n",
         {"obj-1:0->obj-2:0", "obj-4:0->obj-7:0", "obj-1:0->obj-8:0", "obj-8:0->obj-2:0"},
         "send a 5\n",
         {"recv a int 5", "recv b bang", "recv b int 5"}},  // b hears the route too
        {"a second line beside the file's, between the same two boxes",
         "send mk bang\nsend tp script connect a 0 b 0\n",
         {"obj-1:0->obj-2:0", "obj-4:0->obj-7:0", "obj-1:0->obj-2:0"},
         "send a 5\n",
         {"recv a int 5", "recv b int 5", "recv b int 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Saved s = save(fixture(), c.script);
        ASSERT_EQ(s.run.status, 0) << s.run.err;
        EXPECT_EQ(line_ends(s.patch), c.lines);
        std::set<std::string> ids;
        for (const auto& b : s.patch["patcher"]["boxes"]) {
            // The insert reports false for an id already in the set, so a duplicate is caught at
            // the box that repeats it.
            EXPECT_TRUE(ids.insert(b["box"]["id"].get<std::string>()).second) << b.dump();
        }
        // The fixture's four boxes and the one each script makes.
        EXPECT_EQ(ids.size(), 5u);
        const auto heard = reopened(s.text, c.through);
        // Guards the front() and begin() + 1 below, which need at least the load line.
        ASSERT_FALSE(heard.empty());
        // The number of lines is taken from the case: three where one was added, four where the
        // route box got one on either side. A line that was saved but couldn't be connected would
        // lower the count.
        EXPECT_EQ(heard.front(), "load - again.maxpat: 5 boxes, 0 placeholders, " + std::to_string(c.lines.size()) +
                                     " lines connected");
        EXPECT_EQ(std::vector<std::string>(heard.begin() + 1, heard.end()), c.heard);
    }
}

TEST(ScriptedSave, ANewBoxHoldsWhatAnyBoxHolds) {
    struct Case {
        const char* name;
        const char* script;
        const char* saved;  // the box as saved, in JSON
    };
    const Case cases[] = {
        {"an object box, its text as given",
         "send tp script newobject newobj @text \"route 5 6\" @varname r @patching_position 200 60\n",
         R"({"id": "obj-8", "maxclass": "newobj", "numinlets": 1, "numoutlets": 3,
             "patching_rect": [200.0, 60.0, 100.0, 22.0], "text": "route 5 6", "varname": "r"})"},
        {"its inlets counted with the proxies",
         "send tp script newdefault d 5 5 delay 50\n",
         R"({"id": "obj-8", "maxclass": "newobj", "numinlets": 2, "numoutlets": 1,
             "patching_rect": [5.0, 5.0, 100.0, 22.0], "text": "delay 50", "varname": "d"})"},
        {"a box of its own class, with its saved attributes",
         "send mk bang\n",
         R"({"id": "obj-8", "maxclass": "slider", "numinlets": 1, "numoutlets": 1,
             "patching_rect": [200.0, 20.0, 120.0, 22.0], "value": 0, "varname": "c"})"},
        {"a message box, its contents as typed",
         "send tp script newdefault m 5 5 message go 7\n",
         R"({"id": "obj-8", "maxclass": "message", "numinlets": 1, "numoutlets": 1,
             "patching_rect": [5.0, 5.0, 100.0, 22.0], "text": "go 7", "varname": "m"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Saved s = save(fixture(), c.script);
        ASSERT_EQ(s.run.status, 0) << s.run.err;
        // The box under test is compared as dumped text, so the order of its keys and the form of
        // its numbers count: 200.0 and 200 would differ. Parsing the expected JSON first removes
        // only its spacing.
        const auto& boxes = s.patch["patcher"]["boxes"];
        ASSERT_EQ(boxes.size(), 5u);
        EXPECT_EQ(boxes.front()["box"].dump(), json::parse(c.saved).dump()) << "the front-most, listed first";
    }
}

TEST(ScriptedSave, NewIdsAreUniqueInThePatcher) {
    // Three boxes are made, c, m and n, and m is deleted before the save. The saved ids are obj-8
    // for c and obj-9 for n, so the deleted box uses up no number in the file.
    const Saved s = save(fixture(), "send mk bang\nsend tp script newdefault m 5 5 message go 7\n"
                                    "send tp script delete m\nsend tp script newdefault n 5 5 message go 8\n");
    ASSERT_EQ(s.run.status, 0) << s.run.err;
    std::vector<std::string> ids;
    for (const auto& b : s.patch["patcher"]["boxes"]) {
        ids.push_back(b["box"]["id"]);
    }
    // Past the file's highest, whatever boxes the run made and deleted in
    // between; the newest, in front, listed first with the highest.
    EXPECT_EQ(ids, (std::vector<std::string>{"obj-9", "obj-8", "obj-1", "obj-2", "obj-4", "obj-7"}));
}

TEST(ScriptedSave, NewEntriesAreLaidOutAsTheirNeighboursOrAsTheHostFillsAList) {
    for (const Lines lines : {Lines::some, Lines::empty, Lines::missing}) {
        SCOPED_TRACE(lines == Lines::some ? "lines to copy" : lines == Lines::empty ? "an empty list" : "no list");
        const std::string before = fixture(lines);
        // The box is asked for by the script here and not through mk, then connected from b, so
        // one run adds an entry to both lists.
        const Saved s = save(before, make_c + "send tp script connect b 0 c 0\n");
        ASSERT_EQ(s.run.status, 0) << s.run.err;
        // The new box is the front-most: it goes before the file's first box,
        // in the file's layout, and the file's text is kept around it.
        const size_t first_box = before.find("\t\t\t{");
        // Fatal, because the offsets used below hold in the saved text only if everything ahead of
        // the first box is unchanged.
        ASSERT_EQ(s.text.substr(0, first_box), before.substr(0, first_box));
        // The separator belongs to the added text: the new entry comes first, so its comma stands
        // between it and the file's first box.
        const std::string added = std::string("\t\t\t{\n\t\t\t\t\"box\" : \t\t\t\t{\n\t\t\t\t\t\"id\" : \"obj-8\",\n"
                                              "\t\t\t\t\t\"maxclass\" : \"slider\",\n\t\t\t\t\t\"numinlets\" : 1,\n"
                                              "\t\t\t\t\t\"numoutlets\" : 1,\n"
                                              "\t\t\t\t\t\"patching_rect\" : [ 200.0, 20.0, 120.0, 22.0 ],\n"
                                              "\t\t\t\t\t\"value\" : 0,\n\t\t\t\t\t\"varname\" : \"c\"\n"
                                              "\t\t\t\t}\n\n\t\t\t}\n") +
                                  ", ";
        EXPECT_EQ(s.text.substr(first_box, added.size()), added);
        // Starts from the varname of the last box and finds the end of that entry. The pattern is
        // seven characters long, two newlines, three tabs, a brace and a newline, so adding 7
        // lands just past the box.
        const size_t last_box = before.find("\n\n\t\t\t}\n", before.find("\"tp\"")) + 7;
        // The file's four boxes, with the separators between them, must follow the added text
        // unchanged.
        EXPECT_EQ(s.text.substr(first_box + added.size(), last_box - first_box),
                  before.substr(first_box, last_box - first_box));
        // An offset in the old text becomes one in the saved text by adding the length of what was
        // put in front.
        const size_t boxes_end = last_box + added.size();
        const std::string new_line = line("obj-2", "obj-8");
        const std::string tail = s.text.substr(boxes_end);
        // Only a list that had lines needs a comma before the new one. An empty list and a missing
        // one therefore end the same: the key, one line, the closing bracket.
        EXPECT_EQ(tail, " ],\n\t\t\"lines\" : [ " +
                            (lines == Lines::some ? line("obj-1", "obj-2") + ", " + line("obj-4", "obj-7") + ", " : "") +
                            new_line + " ]\n\t}\n\n}\n");
    }
}

TEST(ScriptedSave, DeletedBoxesLeaveWithTheirLines) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> boxes;  // varnames left
        std::vector<std::string> lines;
    };
    // In the second case a has two lines when it goes, the file's to b and the run's to c, and
    // both must go with it, leaving obj-4:0->obj-7:0. There c is listed first, since a new box is
    // the front-most.
    const Case cases[] = {
        {"a box of the file", "send tp script delete b\n", {"a", "mk", "tp"}, {"obj-4:0->obj-7:0"}},
        {"the first box, with a new line to it", "send mk bang\nsend tp script connect a 0 c 0\nsend tp script delete a\n",
         {"c", "b", "mk", "tp"}, {"obj-4:0->obj-7:0"}},
        {"a box the run made", "send mk bang\nsend tp script connect b 0 c 0\nsend tp script delete c\n",
         {"a", "b", "mk", "tp"}, {"obj-1:0->obj-2:0", "obj-4:0->obj-7:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Saved s = save(fixture(), c.script);
        ASSERT_EQ(s.run.status, 0) << s.run.err;
        std::vector<std::string> names;
        for (const auto& b : s.patch["patcher"]["boxes"]) {
            names.push_back(b["box"]["varname"]);
        }
        EXPECT_EQ(names, c.boxes);
        EXPECT_EQ(line_ends(s.patch), c.lines);
        // An empty script sends nothing, so the load line is all that may be left.
        const auto heard = reopened(s.text, "");
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], "load - again.maxpat: " + std::to_string(c.boxes.size()) + " boxes, 0 placeholders, " +
                                std::to_string(c.lines.size()) + " lines connected");
    }
}

TEST(ScriptedSave, WhatTheRunMadeAndUnmadeLeavesTheFileAsItWas) {
    for (const Lines lines : {Lines::some, Lines::missing}) {
        SCOPED_TRACE(lines == Lines::some ? "with lines" : "without a list of lines");
        const std::string before = fixture(lines);
        // The line from a to c goes when c does, so nothing new remains to save. Without a "lines"
        // key in the file, this also checks that none is left behind by a list that was filled and
        // emptied again.
        const Saved s = save(before, make_c + "send tp script connect a 0 c 0\nsend tp script delete c\n");
        ASSERT_EQ(s.run.status, 0) << s.run.err;
        // The whole text is compared, not the parsed patch, so a change in spacing alone fails.
        EXPECT_EQ(s.text, before);
    }
}

}  // namespace
