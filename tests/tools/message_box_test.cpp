// A message box's text is its message, word by word as the host parses a
// typed one; a change to it is saved back as text a person could type.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/tool_run.h"

namespace {

using json = nlohmann::ordered_json;

// A patch with a single message box, named m so that a script can send to it, and no lines.
// Dumping the text as JSON adds the quotes and escapes what needs it, so a case may use any
// characters.
std::string message_patch(const std::string& text) {
    return R"({"patcher": {"boxes": [{"box": {"id": "obj-1", "maxclass": "message", "varname": "m", "text": )" +
           json(text).dump() + R"(, "patching_rect": [10.0, 10.0, 50.0, 22.0]}}], "lines": []}})";
}

// Keeps only what left an outlet, in order. The box is connected to nothing, so these trace lines
// are where its message can be seen.
std::vector<std::string> outs(const tool::Result& r) {
    std::vector<std::string> lines;
    for (const auto& line : tool::starting_with(r.out_lines(), "out")) {
        lines.push_back(tool::squeeze(line));
    }
    return lines;
}

TEST(MessageBox, ItsTextGoesOutAsTheMessageItSpells) {
    struct Case {
        const char* text;
        const char* out;
    };
    // The first word decides: a lone number goes out as int or float, several words led by a
    // number as a list, and any other word as the selector of its message. Spaces only part the
    // words, so extra ones do not reach the output.
    const Case cases[] = {
        {"set 5", "out m 0 anything set 5"},
        {"1 2 3", "out m 0 list 1 2 3"},
        {"7", "out m 0 int 7"},
        {"2.5", "out m 0 float 2.5"},
        {"  hello   world ", "out m 0 anything hello world"},
        {"bang", "out m 0 bang"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tool::ScratchDir dir;
        const auto patch = dir.write("p.maxpat", message_patch(c.text)).string();
        const auto events = dir.write("s.txt", "send m bang\n").string();
        const auto r = tool::run({"run", patch, "--events", events});
        ASSERT_EQ(r.status, 0) << r.err;
        // The whole list is compared, so the bang must cause this one output and no second.
        EXPECT_EQ(outs(r), std::vector<std::string>{c.out});
    }
}

TEST(MessageBox, NewContentsAreSavedAsTextAndReopenAsTheSameMessage) {
    struct Case {
        const char* name;
        const char* text;  // in the file
        const char* step;  // changes it
        const char* saved;
        const char* out;  // a bang after reopening
    };
    // The saved text must keep the type. "3." needs its point, because "3" would reopen as an int,
    // just as "7" does in the test above. An emptied box is saved with an empty text and then
    // sends nothing on a bang.
    const Case cases[] = {
        {"set replaces", "set 5", "send m set 1 2 3", "1 2 3", "out m 0 list 1 2 3"},
        {"appended", "set 5", "send m append 9", "set 5 9", "out m 0 anything set 5 9"},
        {"prepended", "5", "send m prepend set", "set 5", "out m 0 anything set 5"},
        {"a float stays a float", "1 2", "send m set 3.", "3.", "out m 0 float 3."},
        {"selector and arguments", "1 2 3", "send m set foo 4 bar", "foo 4 bar", "out m 0 anything foo 4 bar"},
        {"emptied", "set 5", "send m set", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto patch = dir.write("p.maxpat", message_patch(c.text)).string();
        const auto saved = dir.file("saved.maxpat").string();
        const auto events = dir.write("s.txt", std::string(c.step) + "\n").string();
        // The first run changes the box and saves it, and a second run opens the saved file. Only
        // the file links the two, so the later output depends on what was written.
        const auto change = tool::run({"run", patch, "--events", events, "--save", saved});
        ASSERT_EQ(change.status, 0) << change.err;
        const json doc = json::parse(tool::read_file(saved));
        const json& box = doc["patcher"]["boxes"][0]["box"];
        // Contents such as 1 2 3 must still be written as one string, not as a number or an array.
        ASSERT_TRUE(box["text"].is_string()) << box.dump();
        EXPECT_EQ(box["text"], c.saved);
        // Only the text changed, in its place.
        json expected = json::parse(message_patch(c.text));
        expected["patcher"]["boxes"][0]["box"]["text"] = c.saved;
        // The keys keep their order in both documents, so a text that was taken out and added
        // again at the end would fail here.
        EXPECT_EQ(doc.dump(), expected.dump());

        const auto reopen = tool::run({"run", saved, "--events", dir.write("b.txt", "send m bang\n").string()});
        ASSERT_EQ(reopen.status, 0) << reopen.err;
        // An empty expected output means no line at all, not one empty line, hence the look at the
        // first character.
        EXPECT_EQ(outs(reopen), *c.out ? std::vector<std::string>{c.out} : std::vector<std::string>{});
    }
}

TEST(MessageBox, ARealPatchsMessageBoxSendsItsWords) {
    const std::filesystem::path file = SHARED_DIR "/patches/xebra_dat_varnames.maxpat";
    // The patch lies outside the project's own sources and may not be there; the test is then
    // shown as skipped, not as passed.
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no real patch at " << file;
    }
    tool::ScratchDir dir;
    const auto r = tool::run({"run", file.string(), "--events", dir.write("s.txt", "send message bang\n").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The apostrophe is an ordinary character and stays inside its word; Hi is the selector and
    // the rest are its arguments.
    EXPECT_EQ(outs(r), std::vector<std::string>{"out message 0 anything Hi I'm a message"});
}

}  // namespace
