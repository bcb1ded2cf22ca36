// A patcher's file lists its front-most box first: that box takes a press
// where boxes overlap, a box made during the run goes in front of all, and
// a run that changes the order saves the boxes in the new order, each
// entry's own text kept, inside subpatchers too.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "tools/tool_run.h"

namespace {

using json = nlohmann::ordered_json;

// Writes one box entry exactly as it stands in a patcher's file, tabs included, because the save
// test compares bytes and searches the saved text for whole entries. `more` goes in between the
// class and the rectangle, so it must bring its own tabs, trailing comma and newline. The default
// rectangle covers x 20 to 120 and y 20 to 40, which takes in the point 30 30 that the tests
// press.
std::string box(const std::string& id, const std::string& cls, const std::string& name, const std::string& more = "",
                const std::string& rect = "20.0, 20.0, 100.0, 20.0") {
    return "\t\t\t{\n\t\t\t\t\"box\" : {\n\t\t\t\t\t\"id\" : \"" + id + "\",\n\t\t\t\t\t\"maxclass\" : \"" + cls +
           "\",\n" + more + "\t\t\t\t\t\"patching_rect\" : [ " + rect + " ],\n\t\t\t\t\t\"varname\" : \"" + name +
           "\"\n\t\t\t\t}\n\t\t\t}";
}

// Its rectangle starts at x 300, away from the pressed point, so this box never competes with the
// sliders for a press.
std::string thispatcher(const std::string& id, const std::string& name) {
    return "\t\t\t{\n\t\t\t\t\"box\" : {\n\t\t\t\t\t\"id\" : \"" + id +
           "\",\n\t\t\t\t\t\"maxclass\" : \"newobj\",\n\t\t\t\t\t\"patching_rect\" : [ 300.0, 20.0, 80.0, 20.0 ],\n"
           "\t\t\t\t\t\"text\" : \"thispatcher\",\n\t\t\t\t\t\"varname\" : \"" +
           name + "\"\n\t\t\t\t}\n\t\t\t}";
}

// A comma follows each entry but the last, as JSON requires. Nothing follows the closing bracket,
// so the caller adds the comma and newline that come next.
std::string list(const std::vector<std::string>& entries) {
    std::string out = "[\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        out += entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
    }
    return out + "\t\t]";
}

// Three sliders on one spot (a in front, c at the back), a thispatcher,
// and a subpatcher holding two sliders on one spot and its own thispatcher.
const std::vector<std::string> inner_boxes = {
    box("obj-1", "slider", "x"), box("obj-2", "slider", "y"), thispatcher("obj-3", "itp")};
// Namespace-scope objects in one file are built from top to bottom: this list reads inner_boxes,
// and the fixture below reads this one, so the three must keep their order. The subpatcher's box
// lies at y 100, clear of the press at y 30, and its id is the prefix in script addresses such as
// obj-5/y.
const std::vector<std::string> outer_boxes = {
    box("obj-1", "slider", "a"), box("obj-2", "slider", "b"), box("obj-3", "slider", "c"),
    thispatcher("obj-4", "tp"),
    box("obj-5", "newobj", "sub",
        "\t\t\t\t\t\"text\" : \"p sub\",\n\t\t\t\t\t\"patcher\" : {\n\t\t\"boxes\" : " + list(inner_boxes) +
            ",\n\t\t\"lines\" : [ ]\n\t\t\t\t\t},\n",
        "20.0, 100.0, 100.0, 20.0")};
const std::string fixture = "{\n\t\"patcher\" : {\n\t\t\"boxes\" : " + list(outer_boxes) + ",\n\t\t\"lines\" : [ ]\n\t}\n}\n";

// The text stays empty when the run fails.
struct Saved {
    tool::Result run;
    std::string text;
};

// Does not check the status itself. Callers look at `run`, or compare `text`, which a failed run
// leaves empty and so unequal to a real patch.
Saved run_and_save(const std::string& patch, const std::string& script) {
    tool::ScratchDir dir;
    const auto out = dir.file("saved.maxpat");
    Saved s{tool::run({"run", dir.write("p.maxpat", patch).string(), "--events", dir.write("s.txt", script).string(),
                       "--save", out.string()}),
            {}};
    if (s.run.status == 0) {
        s.text = tool::read_file(out);
    }
    return s;
}

// Each entry needs a varname: the lookup is on a const json, which cannot add a missing key.
std::vector<std::string> names(const json& boxes) {
    std::vector<std::string> out;
    for (const auto& b : boxes) {
        out.push_back(b["box"]["varname"]);
    }
    return out;
}

// The slider that a press on the common spot reaches, once the file is opened.
std::string pressed(const std::string& patch) {
    tool::ScratchDir dir;
    const auto r = tool::run({"run", dir.write("p.maxpat", patch).string(), "--events",
                              dir.write("s.txt", "press 30 30\n").string()});
    // EXPECT, since ASSERT can only be used in a function returning void. A run without a
    // mousedown ends in the empty string, which matches no slider's name.
    EXPECT_EQ(r.status, 0) << r.err;
    for (const auto& line : tool::starting_with(r.out_lines(), "recv")) {
        const std::string l = tool::squeeze(line);
        if (l.find(" mousedown ") != std::string::npos) {
            // The name sits between "recv ", five characters, and the next space: in "recv a
            // mousedown ..." that space is at 6, so one character is taken from 5.
            return l.substr(5, l.find(' ', 5) - 5);
        }
    }
    return "";
}

TEST(DrawingOrder, TheFirstBoxOfTheFileTakesThePressAndANewBoxOrOneBroughtToFrontTakesItThen) {
    struct Case {
        const char* name;
        const char* script;
        const char* taker;
    };
    // Each script ends its own line, so the press can be appended straight after it. With a
    // deleted, b is next in the list on the same spot and takes the press.
    const Case cases[] = {
        {"as the file lists them", "", "a"},
        {"a box made during the run", "send tp script newdefault m 20 20 slider\n", "m"},
        {"the back-most brought to the front", "send tp script bringtofront c\n", "c"},
        {"the front-most deleted", "send tp script delete a\n", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto r = tool::run({"run", dir.write("p.maxpat", fixture).string(), "--events",
                                  dir.write("s.txt", std::string(c.script) + "press 30 30\n").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> presses;
        for (const auto& line : tool::starting_with(r.out_lines(), "recv")) {
            if (line.find(" mousedown ") != std::string::npos) {
                presses.push_back(tool::squeeze(line));
            }
        }
        // Comparing the whole list also fails when a second box under the point gets the press.
        EXPECT_EQ(presses, std::vector<std::string>{"recv " + std::string(c.taker) + " mousedown view 0 30. 30. 0"});
    }
}

// A layer setting the cursor of every box walks them as the host keeps them.
TEST(DrawingOrder, ALayerWalksTheBoxesFrontMostFirst) {
    // The order walked comes from the list and not from where boxes lie: c is lower down than the
    // others, yet leads the walk once it is brought to the front.
    const std::string patch = R"({"patcher": {"boxes": [
      {"box": {"id": "obj-1", "maxclass": "slider", "varname": "a", "patching_rect": [20.0, 20.0, 100.0, 20.0]}},
      {"box": {"id": "obj-2", "maxclass": "zelvane", "varname": "layer", "target": "a",
               "patching_rect": [20.0, 20.0, 100.0, 20.0]}},
      {"box": {"id": "obj-3", "maxclass": "slider", "varname": "c", "patching_rect": [20.0, 60.0, 100.0, 20.0]}},
      {"box": {"id": "obj-4", "maxclass": "newobj", "varname": "tp", "text": "thispatcher",
               "patching_rect": [200.0, 20.0, 80.0, 20.0]}}
    ], "lines": []}})";
    struct Case {
        const char* name;
        const char* before;
        std::vector<std::string> walked;
    };
    const Case cases[] = {
        {"as the file lists them", "", {"a", "layer", "c", "tp"}},
        {"with a box brought to the front", "send tp script bringtofront c\n", {"c", "a", "layer", "tp"}},
        {"with a box made during the run", "send tp script newdefault m 20 100 slider\n", {"m", "a", "layer", "c", "tp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto r = tool::run({"run", dir.write("p.maxpat", patch).string(), "--events",
                                  dir.write("s.txt", std::string(c.before) + "send layer cursor_objects 3\n").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> walked;
        for (const auto& line : tool::starting_with(r.out_lines(), "state")) {
            const std::string l = tool::squeeze(line);
            if (l.find(" cursor_set standard 3") != std::string::npos) {
                // "state " is six characters, so in "state layer cursor_set standard 3" the name
                // runs from 6 up to the space at 11. The layer sets its own box's cursor too and
                // appears in the walk.
                walked.push_back(l.substr(6, l.find(' ', 6) - 6));
            }
        }
        EXPECT_EQ(walked, c.walked) << r.out;
    }
}

TEST(DrawingOrder, ARunThatChangesTheOrderSavesItAndOneThatDoesNotSavesTheSameBytes) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> outer;  // the saved order; empty: the file's own bytes
        // Read only when `outer` is not empty, as a byte comparison already covers the subpatcher.
        std::vector<std::string> inner;
    };
    // Steps build on each other. Making m gives m a b c tp sub, and bringing b forward then gives
    // b m a c tp sub. Bringing a to the front, where it already is, must leave the file untouched.
    const Case cases[] = {
        {"nothing changes", "", {}, {}},
        {"the front-most brought to the front", "send tp script bringtofront a\n", {}, {}},
        {"the back-most brought to the front", "send tp script bringtofront c\n", {"c", "a", "b", "tp", "sub"},
         {"x", "y", "itp"}},
        {"a new box, then a box of the file in front of it",
         "send tp script newdefault m 20 20 slider\nsend tp script bringtofront b\n", {"b", "m", "a", "c", "tp", "sub"},
         {"x", "y", "itp"}},
        {"a box deleted and one brought to the front",
         "send tp script delete b\nsend tp script bringtofront tp\n", {"tp", "a", "c", "sub"}, {"x", "y", "itp"}},
        {"inside the subpatcher, with a value changed in the moved box",
         "send obj-5/y 30\nsend obj-5/itp script bringtofront y\n", {"a", "b", "c", "tp", "sub"}, {"y", "x", "itp"}},
        {"inside the subpatcher and of the subpatcher itself",
         "send obj-5/y 30\nsend obj-5/itp script bringtofront y\nsend tp script bringtofront sub\n",
         {"sub", "a", "b", "c", "tp"}, {"y", "x", "itp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Saved s = run_and_save(fixture, c.script);
        ASSERT_EQ(s.run.status, 0) << s.run.err;
        if (c.outer.empty()) {
            // The text is compared, not the parsed JSON, so a change in spacing or key order fails
            // as well.
            EXPECT_EQ(s.text, fixture);
            continue;
        }
        const json saved = json::parse(s.text);
        const json& outer = saved["patcher"]["boxes"];
        EXPECT_EQ(names(outer), c.outer);
        // Found by name because its index differs between cases, from 0 when it was itself brought
        // forward to 5 when m was added.
        const auto sub = std::find_if(outer.begin(), outer.end(), [](const json& b) { return b["box"]["varname"] == "sub"; });
        ASSERT_NE(sub, outer.end());
        const json& inner = (*sub)["box"]["patcher"]["boxes"];
        EXPECT_EQ(names(inner), c.inner);
        // The entries no step changed are written as they were.
        for (const std::string* entry : {&outer_boxes[0], &outer_boxes[2], &outer_boxes[3], &inner_boxes[0], &inner_boxes[2]}) {
            // Left out of this check are b, which one case deletes, y, whose value may change, and
            // sub, whose text contains the inner list. The entries carry no trailing comma, so
            // they match wherever they land in the list.
            EXPECT_NE(s.text.find(*entry), std::string::npos) << *entry;
        }
        const auto y = std::find_if(inner.begin(), inner.end(), [](const json& b) { return b["box"]["varname"] == "y"; });
        ASSERT_NE(y, inner.end());
        // Other cases never give y a value, so the key is looked up only where the script set it.
        if (std::string(c.script).find("obj-5/y 30") != std::string::npos) {
            EXPECT_EQ((*y)["box"]["value"], 30) << "the moved box's own change goes with it";
        }
        // Opened again, the saved order is the host's.
        const auto front = std::find_if(c.outer.begin(), c.outer.end(), [](const std::string& n) { return n.size() == 1; });
        // One-letter names are the sliders on the common spot, while tp and sub lie elsewhere and
        // cannot take the press. For tp, a, c, sub the expected taker is therefore a.
        EXPECT_EQ(pressed(s.text), *front);
        // Saving once more without a script must give the same bytes, so a reordered file is as
        // stable as the fixture.
        const Saved again = run_and_save(s.text, "");
        EXPECT_EQ(again.text, s.text);
    }
}

}  // namespace
