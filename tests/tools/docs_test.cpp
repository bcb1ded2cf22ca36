// The documents show what the program does: their examples are run, and
// what they say the run prints is what it prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tools/tool_run.h"

namespace {

// The fenced blocks of a document, by their info string, in order.
std::multimap<std::string, std::string> fenced_blocks(const std::string& path) {
    // A multimap, since a document may have several blocks with the same info string. Those keep
    // the order in which they were added.
    std::multimap<std::string, std::string> blocks;
    std::string info;
    std::string body;
    // Turned over at each fence, because an opening and a closing fence both start with three
    // backticks and only this tells them apart.
    bool inside = false;
    for (const auto& line : tool::split_lines(tool::read_file(path))) {
        // Searching backwards from position 0 can match only at the start of the line, so
        // backticks further along do not count as a fence.
        if (line.rfind("```", 0) == 0) {
            // A closing fence stores the block. An opening one keeps what follows the backticks,
            // so "```script" gives "script", and clears the body left by the block before. A block
            // that is never closed is not stored.
            if (inside) {
                blocks.emplace(info, body);
            } else {
                info = line.substr(3);
                body.clear();
            }
            inside = !inside;
        } else if (inside) {
            body += line + "\n";
        }
    }
    return blocks;
}

// For blocks a document must have exactly once. It uses EXPECT because gtest's ASSERT macros
// cannot stand in a function that returns a value. A missing block is therefore reported and comes
// back as an empty string, and the calling test goes on.
std::string only(const std::multimap<std::string, std::string>& blocks, const std::string& info) {
    EXPECT_EQ(blocks.count(info), 1u) << "one ```" << info << " block";
    const auto it = blocks.find(info);
    return it == blocks.end() ? std::string() : it->second;
}

TEST(Docs, TheTraceExamplePrintsWhatTheDocumentShows) {
    const auto blocks = fenced_blocks(SOURCE_DIR "/docs/trace.md");
    tool::ScratchDir dir;
    const auto patch = dir.write("example.maxpat", only(blocks, "maxpat")).string();
    const auto script = dir.write("script.txt", only(blocks, "script")).string();
    struct Case {
        const char* format;
        const char* block;
    };
    // The same patch and script are run for both formats. The output is compared whole with the
    // document's block, so any change in the trace's wording has to be made in the document too.
    for (const Case c : {Case{"text", "trace-text"}, Case{"jsonl", "trace-jsonl"}}) {
        SCOPED_TRACE(c.format);
        const auto r = tool::run({"run", patch, "--events", script, "--trace", c.format});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, only(blocks, c.block));
    }
}

TEST(Docs, TheScriptExampleRunsEveryStepOnTheBundledPatch) {
    const auto blocks = fenced_blocks(SOURCE_DIR "/docs/script.md");
    const std::string text = only(blocks, "script");
    tool::ScratchDir dir;
    const auto script = dir.write("script.txt", text).string();
    const auto r = tool::run({"run", SOURCE_DIR "/examples/layer_over_slider.maxpat", "--events", script});
    // Stops here on a failed run, as comparing the steps of a run cut short would only bury the
    // reason.
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> written;
    int number = 0;
    for (const auto& line : tool::split_lines(text)) {
        ++number;
        if (!line.empty() && line[0] != '#') {
            written.push_back("step line " + std::to_string(number) + " " + line);
        }
    }
    std::vector<std::string> traced;
    // The expected lines have single spaces between their parts, so the traced ones are squeezed
    // before the two lists are compared. Equal lists mean that every step ran, once and in order.
    for (const auto& line : tool::starting_with(r.out_lines(), "step")) {
        traced.push_back(tool::squeeze(line));
    }
    EXPECT_EQ(traced, written);
}

TEST(Docs, TheScriptDocumentsErrorsAsTheyAreWorded) {
    // The error lines shown in the document, each provoked for real.
    const std::string doc = tool::read_file(SOURCE_DIR "/docs/script.md");
    struct Case {
        const char* shown;
        std::string script;
    };
    const Case cases[] = {
        {"events.txt:7: press takes X Y [MODS]", "\n\n\n\n\n\npress 1\n"},
        {"events.txt:9: MODS must be an integer, not \"shift\"", "\n\n\n\n\n\n\n\npress 1 2 shift\n"},
        {"events.txt:10: X is out of range: \"1e400\"", "\n\n\n\n\n\n\n\n\npress 1e400 2\n"},
        {"events.txt:12: unknown step \"clik\"", "\n\n\n\n\n\n\n\n\n\n\nclik 1 2\n"},
        {"events.txt:13: thread cannot run \"press\": a person's input arrives on the main thread; to reach a box "
         "from the scheduler thread, use thread send NAME SELECTOR [ATOM...]",
         "\n\n\n\n\n\n\n\n\n\n\n\nthread press 1 2\n"},
        {"events.txt:14: unknown step \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\" (50000 bytes in all)",
         "\n\n\n\n\n\n\n\n\n\n\n\n\n" + std::string(50000, 'a') + " 1\n"},
        {"events.txt:15: no box named \"slider2\"", "\n\n\n\n\n\n\n\n\n\n\n\n\n\nsend slider2 bang\n"},
        {"events.txt:16: view 1 is not open (1 open, numbered from 0)", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nview 1\n"},
        {"events.txt:17: slider1 has no attribute \"colour\"",
         "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nget slider1 colour\n"},
        {"events.txt:18: slider1 is no subpatcher", std::string(17, '\n') + "openview slider1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The document shows its error lines as indented code, so the four spaces and the line
        // break make this match a whole line and not a part of one.
        EXPECT_NE(doc.find(std::string("    ") + c.shown + "\n"), std::string::npos) << "not in the document";
        tool::ScratchDir dir;
        dir.write("events.txt", c.script);
        // The slider's varname is the name the scripts use. It has to exist for the rows about a
        // missing attribute and about a box that is no subpatcher, and must not be "slider2",
        // which one row expects to be unknown.
        dir.write("p.maxpat", R"({"patcher": {"boxes": [{"box": {"id": "obj-1", "maxclass": "slider",
            "varname": "slider1", "patching_rect": [20.0, 10.0, 128.0, 20.0]}}], "lines": []}})");
        // From inside the folder, so that the script is named as the document names it.
        const auto r = tool::run({"run", "p.maxpat", "--events", "events.txt"}, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string(c.shown) + "\n");
    }
}

TEST(Docs, TheReactingPatchPrintsWhatTheDocumentShows) {
    const auto blocks = fenced_blocks(SOURCE_DIR "/docs/script.md");
    tool::ScratchDir dir;
    // Both files are named without a folder and the run starts beside them, so the trace does not
    // hold the scratch folder's changing path.
    dir.write("reacting.maxpat", only(blocks, "maxpat"));
    dir.write("script.txt", only(blocks, "script-reacting"));
    const auto r = tool::run({"run", "reacting.maxpat", "--events", "script.txt"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, only(blocks, "trace-reacting"));
}

// Every step and stock object the runner has is in the script's document.
TEST(Docs, TheScriptDocumentNamesEveryStepAndStockObject) {
    const std::string doc = tool::read_file(SOURCE_DIR "/docs/script.md");
    // Listed by hand: a new step has to be added here before this test asks for it in the
    // document.
    for (const char* step : {"press", "drag", "release", "move", "doubleclick", "wheel", "key", "keyup", "send",
                             "view", "delete", "rename", "hold", "idle", "thread", "advance", "closeview", "openview", "get",
                             "assist", "queued"}) {
        // Looks for the start of a table row. The closing backtick is left out because a step's
        // arguments may follow its name inside the same backticks.
        EXPECT_NE(doc.find(std::string("| `") + step), std::string::npos) << step;
    }
    for (const char* object : {"route", "sel", "trigger", "prepend", "append", "gate", "loadbang", "defer",
                               "deferlow", "delay", "metro", "thispatcher"}) {
        EXPECT_NE(doc.find(std::string("`") + object), std::string::npos) << object;
    }
}

}  // namespace

namespace {

// Every module the build makes for the host's search path, the object
// aside, has its entry on the stock objects' page.
TEST(Docs, TheStockPageNamesEveryStockModule) {
    const std::string doc = tool::read_file(SOURCE_DIR "/docs/stock.md");
    // Counts the modules really checked. A folder without any would pass the loop with no check
    // made, so the last line asks for more than 20.
    size_t modules = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MODULE_DIR)) {
        const std::string name = entry.path().stem().string();
        // The benchmark's own target is no stock object.
        if (name == "zelvane" || name == "idletarget" ||
            (entry.path().extension() != ".so" && entry.path().extension() != ".mxe64")) {
            // Skips what is no stock module: the object itself, the benchmark's target, and files
            // whose extension is neither .so nor .mxe64.
            continue;
        }
        ++modules;
        // The operators are listed by the names a patch types.
        const std::map<std::string, std::string> typed = {
            {"plus", "+"}, {"minus", "-"}, {"times", "*"}, {"div", "/"}, {"modulo", "%"}};
        const auto it = typed.find(name);
        // A module not in the map is looked up by its file's name without the extension, while
        // plus.so is looked up as "+".
        const std::string shown = it == typed.end() ? name : it->second;
        // The name must be followed by a backtick or a space, so it may stand alone or with
        // arguments, but a longer name that merely starts with it does not count.
        const bool named = doc.find("`" + shown + "`") != std::string::npos || doc.find("`" + shown + " ") != std::string::npos;
        EXPECT_TRUE(named) << shown;
    }
    EXPECT_GT(modules, 20u) << "the module folder was not read";
}

}  // namespace
