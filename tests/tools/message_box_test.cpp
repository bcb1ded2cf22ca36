// A message box's text is its message, word by word as the host parses a
// typed one; a change to it is saved back as text a person could type.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/tool_run.h"

namespace {

using json = nlohmann::ordered_json;

// Builds the one-box patch most tests here run. json(text).dump() adds the quotes and escapes, so
// a case may hold quotes or backslashes and still give valid JSON. The box is named m, the name
// the scripts send to, and has no lines, so its output is read from the trace. Called twice with
// the same text it gives the same bytes, which lets a test rebuild the original to compare with.
std::string message_patch(const std::string& text) {
    return R"({"patcher": {"boxes": [{"box": {"id": "obj-1", "maxclass": "message", "varname": "m", "text": )" +
           json(text).dump() + R"(, "patching_rect": [10.0, 10.0, 50.0, 22.0]}}], "lines": []}})";
}

// Keeps only what boxes sent, squeezed; received messages, notes and errors are dropped. Tests
// that need those too use after_steps.
std::vector<std::string> outs(const tool::Result& r) {
    std::vector<std::string> lines;
    for (const auto& line : tool::starting_with(r.out_lines(), "out")) {
        lines.push_back(tool::squeeze(line));
    }
    return lines;
}

// The words decide the kind of message: several numbers make a list, a single one an int or a
// float, and a leading word becomes the selector, as in "set 5". Extra spaces around and between
// words vanish.
TEST(MessageBox, ItsTextGoesOutAsTheMessageItSpells) {
    struct Case {
        const char* text;
        const char* out;
    };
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
        EXPECT_EQ(outs(r), std::vector<std::string>{c.out});
    }
}

// Two runs for each case: the first changes the box and saves, the second opens the saved file and
// bangs the box. The second proves that the saved text parses back to the same message, which
// comparing text alone would not.
TEST(MessageBox, NewContentsAreSavedAsTextAndReopenAsTheSameMessage) {
    struct Case {
        const char* name;
        const char* text;  // in the file
        const char* step;  // changes it
        const char* saved;
        const char* out;  // a bang after reopening
    };
    // A float must be written with its point: "3" would reopen as an int. In the last case only 7
    // goes out of the box after reopening, since the parts behind the semicolon are meant for foo
    // and leave no "out" line.
    const Case cases[] = {
        {"set replaces", "set 5", "send m set 1 2 3", "1 2 3", "out m 0 list 1 2 3"},
        {"appended", "set 5", "send m append 9", "set 5 9", "out m 0 anything set 5 9"},
        {"prepended", "5", "send m prepend set", "set 5", "out m 0 anything set 5"},
        {"a float stays a float", "1 2", "send m set 3.", "3.", "out m 0 float 3."},
        {"selector and arguments", "1 2 3", "send m set foo 4 bar", "foo 4 bar", "out m 0 anything foo 4 bar"},
        {"emptied", "set 5", "send m set", "", ""},
        {"separators written as typed", "5", "send m set 7; foo 3, 4", "7; foo 3, 4", "out m 0 int 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto patch = dir.write("p.maxpat", message_patch(c.text)).string();
        const auto saved = dir.file("saved.maxpat").string();
        const auto events = dir.write("s.txt", std::string(c.step) + "\n").string();
        const auto change = tool::run({"run", patch, "--events", events, "--save", saved});
        ASSERT_EQ(change.status, 0) << change.err;
        const json doc = json::parse(tool::read_file(saved));
        const json& box = doc["patcher"]["boxes"][0]["box"];
        // An emptied box must still hold a string, "", rather than a list or null.
        ASSERT_TRUE(box["text"].is_string()) << box.dump();
        EXPECT_EQ(box["text"], c.saved);
        // Only the text changed, in its place.
        json expected = json::parse(message_patch(c.text));
        // Assigning to a key that exists keeps its position, so expected is the original patch
        // with one value replaced.
        expected["patcher"]["boxes"][0]["box"]["text"] = c.saved;
        // The ordered json type dumps keys in the order they were read, so a save that moved a key
        // fails here as well as one that changed a value. Whitespace is not compared, as both
        // sides were parsed first.
        EXPECT_EQ(doc.dump(), expected.dump());

        const auto reopen = tool::run({"run", saved, "--events", dir.write("b.txt", "send m bang\n").string()});
        ASSERT_EQ(reopen.status, 0) << reopen.err;
        // An empty out stands for no output at all: the emptied box must send nothing, not an
        // empty message.
        EXPECT_EQ(outs(reopen), *c.out ? std::vector<std::string>{c.out} : std::vector<std::string>{});
    }
}

// The trace's lines from the first step on, squeezed.
std::vector<std::string> after_steps(const tool::Result& r) {
    std::vector<std::string> lines;
    bool stepping = false;
    for (const auto& line : r.out_lines()) {
        // Once set, stepping stays set, so the lines written while the patch loads are skipped.
        // The step lines themselves are left out too, and what remains keeps its order.
        stepping = stepping || line.rfind("step", 0) == 0;
        if (stepping && line.rfind("step", 0) != 0) {
            lines.push_back(tool::squeeze(line));
        }
    }
    return lines;
}

// Each case checks the full trace after the step, so the order of the parts counts, and so do the
// notes and errors that outs would hide.
TEST(MessageBox, CommasAndSemicolonsPartItsContentsIntoMessagesSentInTurn) {
    struct Case {
        const char* name;
        const char* text;
        const char* step;
        std::vector<std::string> trace;
    };
    // With "set $1, $2 $1, $3" and the arguments 5 6, the parts become "set 5", "6 5" and 0, as an
    // argument that was not given counts as 0. A receiver holds for every comma part up to the
    // next semicolon: "3; foo 1, bar $1" gives two notes for foo. In the same way "; 5 x, y; foo
    // z" gives one error for the bad name, nothing for x or y, and starts afresh at foo.
    const Case cases[] = {
        {"a comma between two numbers", "1, 2", "send m bang",
         {"recv m bang", "out m 0 int 1", "out m 0 int 2"}},
        {"no space needed", "set 5,7,foo bar", "send m bang",
         {"recv m bang", "out m 0 anything set 5", "out m 0 int 7", "out m 0 anything foo bar"}},
        {"the arguments in every part", "set $1, $2 $1, $3", "send m 5 6",
         {"recv m list 5 6", "out m 0 anything set 5", "out m 0 list 6 5", "out m 0 int 0"}},
        {"empty parts send nothing", ", 1,, 2,", "send m bang",
         {"recv m bang", "out m 0 int 1", "out m 0 int 2"}},
        {"a semicolon names the receiver of what follows", "3; foo 1, bar $1", "send m 9",
         {"recv m int 9", "out m 0 int 3", "note m ; foo: nothing is bound to the name",
          "note m ; foo: nothing is bound to the name"}},
        {"each semicolon names its own", "; foo 1; bar 2", "send m bang",
         {"recv m bang", "note m ; foo: nothing is bound to the name",
          "note m ; bar: nothing is bound to the name"}},
        {"the receiver's name from an argument", "; $1 go", "send m baz",
         {"recv m baz", "note m ; baz: nothing is bound to the name"}},
        {"a name alone sends nothing", "; foo", "send m bang", {"recv m bang"}},
        {"a number is no name", "; 5 x, y; foo z", "send m bang",
         {"recv m bang", "error m message: a receiver's name must be a word, not a number",
          "note m ; foo: nothing is bound to the name"}},
        {"escaped, a comma is a word", "a \\, b", "send m bang", {"recv m bang", "out m 0 anything a \",\" b"}},
        {"quoted, a semicolon is a word", "a \";\" b", "send m bang", {"recv m bang", "out m 0 anything a \";\" b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto patch = dir.write("p.maxpat", message_patch(c.text)).string();
        const auto saved = dir.file("saved.maxpat").string();
        const auto events = dir.write("s.txt", std::string(c.step) + "\n").string();
        const auto r = tool::run({"run", patch, "--events", events, "--save", saved});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(after_steps(r), c.trace);
        // The text is the file's still.
        EXPECT_EQ(tool::read_file(saved), tool::read_file(patch));
    }
}

TEST(MessageBox, EveryPartReachesThePatchAndOneThatFreesTheBoxEndsIt) {
    // "script delete a, script delete b" deletes both; a box whose first part
    // deletes the box itself sends nothing more.
    struct Case {
        const char* name;
        const char* text;
        // The boxes left in the saved file, in file order. In the second case obj-4, the slider b,
        // must survive: it is the sign that the second part was never sent.
        std::vector<std::string> saved_ids;
    };
    const Case cases[] = {
        {"both deleted", "script delete a, script delete b", {"obj-1", "obj-2"}},
        {"the box deletes itself first", "script delete m, script delete b", {"obj-2", "obj-3", "obj-4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line from the message box to thispatcher is what lets the box's words act on the
        // patch that holds it. In the second case the box is therefore deleted while it is still
        // working through its own parts, so the loop over them must notice this and not touch the
        // box again.
        const std::string patch_text = R"({"patcher": {"boxes": [
  {"box": {"id": "obj-1", "maxclass": "message", "varname": "m", "text": )" + json(c.text).dump() +
                                       R"(, "patching_rect": [10.0, 10.0, 50.0, 22.0]}},
  {"box": {"id": "obj-2", "maxclass": "newobj", "text": "thispatcher", "patching_rect": [10.0, 50.0, 60.0, 22.0]}},
  {"box": {"id": "obj-3", "maxclass": "slider", "varname": "a", "patching_rect": [10.0, 90.0, 20.0, 140.0]}},
  {"box": {"id": "obj-4", "maxclass": "slider", "varname": "b", "patching_rect": [40.0, 90.0, 20.0, 140.0]}}
], "lines": [{"patchline": {"source": ["obj-1", 0], "destination": ["obj-2", 0]}}]}})";
        tool::ScratchDir dir;
        const auto patch = dir.write("p.maxpat", patch_text).string();
        const auto saved = dir.file("saved.maxpat").string();
        const auto r = tool::run({"run", patch, "--events", dir.write("s.txt", "send m bang\n").string(), "--save",
                                  saved});
        ASSERT_EQ(r.status, 0) << r.err;
        // The deletion must also leave no violation in the trace; the right set of boxes alone
        // would not be enough.
        EXPECT_EQ(r.out.find("violation"), std::string::npos) << r.out;
        std::vector<std::string> ids;
        const json doc = json::parse(tool::read_file(saved));
        for (const auto& entry : doc["patcher"]["boxes"]) {
            ids.push_back(entry["box"]["id"]);
        }
        EXPECT_EQ(ids, c.saved_ids);
    }
}

TEST(MessageBox, ARealPatchsMessageBoxSendsItsWords) {
    const std::filesystem::path file = SHARED_DIR "/patches/xebra_dat_varnames.maxpat";
    // The shared patch may be absent from a checkout, so its absence skips the test instead of
    // failing it.
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no real patch at " << file;
    }
    tool::ScratchDir dir;
    const auto r = tool::run({"run", file.string(), "--events", dir.write("s.txt", "send message bang\n").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The apostrophe is an ordinary character of its word and opens no quotation, and the whole
    // text leaves as one message.
    EXPECT_EQ(outs(r), std::vector<std::string>{"out message 0 anything Hi I'm a message"});
}

}  // namespace
