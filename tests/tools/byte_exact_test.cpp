// Saving keeps the file's bytes: an untouched patch comes back identical,
// and a run's changes alter only the text of the values they changed, in
// the layout the file already has.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tools/tool_run.h"

namespace {

// A box as the host lays it out: tab indentation, " : " between key and
// value, one-line lists, the boxes joined by "\n, ".
struct FileBox {
    // The order of the pairs is the order in the rendered text, which a map would lose. Values are
    // pasted in as they stand, so a string carries its own quotes and escapes while a number is
    // bare digits.
    std::vector<std::pair<std::string, std::string>> keys;  // value as written
};

// Plain concatenation, with nothing parsed or rounded, so 162.806395999999978 comes out digit for
// digit. The change test renders both its input and its expected output here, so the two differ
// just where the models differ.
std::string host_style(const std::vector<FileBox>& boxes, const std::vector<std::string>& lines) {
    std::string out = "{\n\t\"patcher\" : \t{\n\t\t\"fileversion\" : 1,\n\t\t\"rect\" : [ 34.0, 79.0, 640.0, 480.0 ],\n";
    out += "\t\t\"boxes\" : [ ";
    for (size_t i = 0; i < boxes.size(); ++i) {
        // The separator leads every box but the first, so no comma is left behind the last one,
        // whichever box a case removes.
        out += i == 0 ? "\t\t\t{\n" : "\n, \t\t\t{\n";
        out += "\t\t\t\t\"box\" : \t\t\t\t{\n";
        for (size_t k = 0; k < boxes[i].keys.size(); ++k) {
            out += "\t\t\t\t\t\"" + boxes[i].keys[k].first + "\" : " + boxes[i].keys[k].second;
            out += k + 1 < boxes[i].keys.size() ? ",\n" : "\n";
        }
        out += "\t\t\t\t}\n\n\t\t\t}";
    }
    // An empty list closes on the line it opened on, as "[ ]"; with boxes the bracket gets a line
    // of its own. The case that deletes every box needs this branch here and for the lines.
    out += boxes.empty() ? "]" : "\n\t\t]";
    out += ",\n\t\t\"lines\" : [ ";
    for (size_t i = 0; i < lines.size(); ++i) {
        out += i == 0 ? "\t\t\t{\n" : "\n, \t\t\t{\n";
        // The tabs here indent the first row of the entry; line_of puts the tabs of the second row
        // into its own text.
        out += "\t\t\t\t\"patchline\" : \t\t\t\t{\n\t\t\t\t\t" + lines[i] + "\n\t\t\t\t}\n\n\t\t\t}";
    }
    out += lines.empty() ? "]" : "\n\t\t]";
    out += "\n\t}\n\n}\n";
    return out;
}

// Arguments run from source to destination, but the destination is written first. line_of("obj-1",
// 0, "obj-2", 0) gives the destination row with obj-2, then the source row with obj-1.
std::string line_of(const char* from, int outlet, const char* to, int inlet) {
    return std::string("\"destination\" : [ \"") + to + "\", " + std::to_string(inlet) + " ],\n\t\t\t\t\t\"source\" : [ \"" +
           from + "\", " + std::to_string(outlet) + " ]";
}

// A slider, a recorder, a placeholder and a message box, with numbers
// written as the host writes them (more digits than a double needs).
std::vector<FileBox> fixture() {
    // The cases below address these boxes by index, 0 to 3, and the script by varname or id. The
    // third box has no varname on purpose of the rename case, which must add that key.
    return {
        {{{"maxclass", "\"slider\""},
          {"varname", "\"sl\""},
          {"id", "\"obj-1\""},
          {"value", "3"},
          {"patching_rect", "[ 162.806395999999978, 40.0, 20.0, 140.0 ]"}}},
        {{{"maxclass", "\"recorder\""},
          {"id", "\"obj-2\""},
          {"varname", "\"rec\""},
          {"patching_rect", "[ 40.0, 200.0, 60.0, 22.0 ]"}}},
        {{{"maxclass", "\"umenu\""},
          {"id", "\"obj-3\""},
          {"numinlets", "1"},
          {"numoutlets", "3"},
          {"patching_rect", "[ 100.0, 10.0, 1.000000000000000056, 22.0 ]"}}},
        {{{"maxclass", "\"message\""}, {"id", "\"obj-4\""}, {"text", "\"1 2 \\u00e9\""}}},
    };
}

// The order matters to the delete cases: obj-1 is in the first and last line, obj-2 in the first
// two, obj-4 in the last.
std::vector<std::string> fixture_lines() {
    return {line_of("obj-1", 0, "obj-2", 0), line_of("obj-3", 0, "obj-2", 0), line_of("obj-4", 0, "obj-1", 0)};
}

// Runs the tool on a scratch copy and returns the bytes it saved. The save goes to another file
// than the patch, so the text read back can't be the input left in place.
std::string saved_after(const std::string& content, const std::string& script, tool::Result* result = nullptr) {
    tool::ScratchDir dir;
    const auto patch = dir.write("p.maxpat", content).string();
    const auto events = dir.write("s.txt", script).string();
    const auto out = dir.file("saved.maxpat");
    const auto r = tool::run({"run", patch, "--events", events, "--save", out.string()});
    // This expectation doesn't stop the function: after a failed run the saved file is still read
    // and compared, and the tool's error text is in the report.
    EXPECT_EQ(r.status, 0) << r.err;
    if (result != nullptr) {
        *result = r;
    }
    return tool::read_file(out);
}

TEST(ByteExact, AnUntouchedPatchSavesTheSameBytes) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"the host's layout", host_style(fixture(), fixture_lines())},
        {"one line, no final line end",
         R"({"patcher":{"boxes":[{"box":{"id":"obj-1","maxclass":"slider","value":3}}],"lines":[]}})"},
        {"windows line ends", "{\r\n  \"patcher\": {\r\n    \"boxes\": [ {\"box\": {\"id\": \"a\", \"maxclass\": \"x\"}} ]\r\n  }\r\n}\r\n"},
        {"escapes and text as written",
         R"({"patcher": {"t": "\u00e9\/\"\\\t", "u": "é ✓", "boxes": [{"box": {"id": "b\u0031", "maxclass": "comment", "text": "a\nb"}}]}})"},
        {"numbers as written",
         R"({"patcher": {"n": [1E2, -0.0, 0.1000000000000000055511151231257827, 12345678901234567890, 1e-400, 5e+0], "boxes": []}})"},
        // Read exactly as written, also where the reader's own conversion stumbles.
        {"a zero with a far exponent in a rectangle",
         R"({"patcher": {"boxes": [{"box": {"id": "a", "maxclass": "slider", "patching_rect": [0e-300, -0.0, 1.5e2, 26]}}]}})"},
        {"spaces everywhere", " \t{ \"patcher\" :{ \"boxes\" :[ ] , \"lines\":[] } }  \n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script is empty, so the run has nothing to change and the input itself is the
        // expected output.
        EXPECT_EQ(saved_after(c.content, ""), c.content);
    }
}

TEST(ByteExact, AChangeRewritesOnlyTheTextOfWhatChanged) {
    struct Case {
        const char* name;
        const char* script;
        std::function<void(std::vector<FileBox>&, std::vector<std::string>&)> change;
    };
    // Replaces a value where it stands, so the key keeps its place among the others. The new value
    // must be file text, quotes included.
    const auto set = [](FileBox& box, const std::string& key, const std::string& value) {
        for (auto& [k, v] : box.keys) {
            if (k == key) {
                v = value;
                return;
            }
        }
        // Reached by the rename of obj-3: its box has four keys, and varname becomes the fifth.
        box.keys.emplace_back(key, value);
    };
    const Case cases[] = {
        {"a value", "send sl 50\n", [&](auto& b, auto&) { set(b[0], "value", "50"); }},
        {"one number of a list keeps the others' text", "send sl patching_rect 162.806395999999978 60 20 140\n",
         [&](auto& b, auto&) { set(b[0], "patching_rect", "[ 162.806395999999978, 60.0, 20.0, 140.0 ]"); }},
        {"a placeholder's place", "send obj-3 patching_rect 100 10 1 30\n",
         [&](auto& b, auto&) { set(b[2], "patching_rect", "[ 100.0, 10.0, 1.000000000000000056, 30.0 ]"); }},
        {"a name", "rename sl fader\n", [&](auto& b, auto&) { set(b[0], "varname", "\"fader\""); }},
        {"a new key goes last, laid out as the one before", "rename obj-3 menu\n",
         [&](auto& b, auto&) { set(b[2], "varname", "\"menu\""); }},
        {"a message box's text", "send obj-4 set 3 \"a b\"\n",
         [&](auto& b, auto&) { set(b[3], "text", "\"3 \\\"a b\\\"\""); }},
        {"the first box and its line", "delete sl\n",
         [](auto& b, auto& l) {
             // sl is obj-1, the source of the first line and the destination of the last, so both
             // go and obj-3 to obj-2 stays.
             b.erase(b.begin());
             l.erase(l.begin());
             l.pop_back();
         }},
        {"a middle box and its line", "delete rec\n",
         [](auto& b, auto& l) {
             // rec is obj-2, where the first two lines end; the line from obj-4 to obj-1 is left.
             b.erase(b.begin() + 1);
             l.erase(l.begin(), l.begin() + 2);
         }},
        {"the last box and its line", "delete obj-4\n",
         [](auto& b, auto& l) {
             b.pop_back();
             l.pop_back();
         }},
        {"every box", "delete sl\ndelete rec\ndelete obj-3\ndelete obj-4\n",
         [](auto& b, auto& l) {
             b.clear();
             l.clear();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh copies for each case, since the change edits them in place.
        auto boxes = fixture();
        auto lines = fixture_lines();
        c.change(boxes, lines);
        // The script acts on the unchanged fixture through the tool, the callback on the model;
        // the two results must agree byte for byte, untouched boxes included.
        EXPECT_EQ(saved_after(host_style(fixture(), fixture_lines()), c.script), host_style(boxes, lines));
    }
}

}  // namespace
