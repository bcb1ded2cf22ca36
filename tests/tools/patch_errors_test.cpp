// A patch file that cannot be read stops the run before anything is made,
// with the file's name and the place, as a script's errors are given:
// PATCH:LINE:COLUMN: for broken JSON, in the project's own words, PATCH:
// and the path in the document for a wrong shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "tools/tool_run.h"

namespace {

// Runs the tool on patch files that are broken, oversized or merely odd, and checks the exit
// status, the error text and the trace. The table test covers the faults that stop a run: each
// case writes its content to a scratch file and expects the file's path followed by the case's
// message as the whole error output. The tests after it cover a file refused for its size, the
// name used when the path was given relative, and lines with a bad end, which are noted in the
// trace and do not stop the run.
TEST(PatchErrors, EachFaultIsNamedWithItsPlace) {
    struct Case {
        const char* name;
        // A std::string, since some cases are built at run time from tens of thousands of repeated
        // characters.
        std::string content;
        std::string message;  // after PATCH
    };
    // Puts the fields under test in the second box, so errors name /patcher/boxes/1/box. The sound
    // first box, obj-1, shows that the index is counted, and gives the "same id twice" case an id
    // to clash with.
    const auto box = [](const std::string& fields) {
        return R"({"patcher": {"boxes": [{"box": {"id": "obj-1", "maxclass": "recorder"}}, {"box": )" + fields +
               "}], \"lines\": []}}";
    };
    // Puts the fields under test in the only line, so errors name /patcher/lines/0/patchline. The
    // box obj-1 exists, so the fault lies in the shape of the line's ends and not in an unknown
    // box.
    const auto line = [](const std::string& fields) {
        return R"({"patcher": {"boxes": [{"box": {"id": "obj-1", "maxclass": "recorder"}}], "lines": [{"patchline": )" +
               fields + "}]}}";
    };
    // Columns count from 1 and point at the first offending character. For the nested case the
    // first bracket is at column 32 and, inside two open objects, is level 3; level 513, the first
    // one too deep, is 510 brackets on, at column 542. In a box the first bracket is at column 38
    // and is level 6, so level 513 falls at column 545. A long id is cut to its first 40
    // characters in the message, with its full length given, so a hostile or damaged file cannot
    // flood the error output.
    const Case cases[] = {
        {"empty file", "",
         ":1:1: invalid JSON: the file holds no JSON value"},
        {"broken array", R"({"patcher": {"boxes": [}})",
         ":1:24: invalid JSON: a value was expected here"},
        {"error on a later line", "{\n  \"patcher\": {\n    \"boxes\": [],\n  }\n}",
         ":4:3: invalid JSON: a key in double quotes was expected here"},
        // Read without recursion, and refused before anything could recurse over it.
        {"nested 60,000 deep", R"({"patcher": {"boxes": [], "x": )" + std::string(60000, '[') +
                                   std::string(60000, ']') + "}}",
         ":1:542: invalid JSON: values nested deeper than 512 levels"},
        {"a number past the largest double", R"({"patcher": {"boxes": [], "n": -1e400}})",
         ":1:32: invalid JSON: a number too large for a double"},
        {"not UTF-8", "{\"patcher\": {\"boxes\": [], \"t\": \"\xff\"}}", ":1:33: invalid JSON: text that is not UTF-8"},
        // A box's or a line's contents are read again on their own later: the first reading checks them all.
        {"nested 60,000 deep in a box", R"({"patcher": {"boxes": [{"box": {"x": )" + std::string(60000, '[') +
                                            std::string(60000, ']') + "}}]}}",
         ":1:545: invalid JSON: values nested deeper than 512 levels"},
        {"a number past the largest double in a box", R"({"patcher": {"boxes": [{"box": {"n": 1e400}}]}})",
         ":1:38: invalid JSON: a number too large for a double"},
        {"not UTF-8 in a line", "{\"patcher\": {\"lines\": [{\"patchline\": {\"t\": \"\xff\"}}]}}",
         ":1:45: invalid JSON: text that is not UTF-8"},
        {"text after the patch", "{\"patcher\": {}}\n{}", ":2:1: invalid JSON: more text follows the end of the patch"},
        {"top level is a list", "[]", ": /: expected an object holding \"patcher\": {...}"},
        {"no patcher", R"({"boxes": []})", ": /: expected an object holding \"patcher\": {...}"},
        {"patcher not an object", R"({"patcher": 3})", ": /: expected an object holding \"patcher\": {...}"},
        {"boxes not a list", R"({"patcher": {"boxes": {}}})", ": /patcher/boxes: must be an array"},
        {"lines not a list", R"({"patcher": {"boxes": [], "lines": 0}})", ": /patcher/lines: must be an array"},
        {"entry without box", R"({"patcher": {"boxes": [{"bx": {}}]}})",
         ": /patcher/boxes/0: expected {\"box\": {...}}"},
        {"box without id", box(R"({"maxclass": "recorder"})"), ": /patcher/boxes/1/box: \"id\" must be a string"},
        {"numeric id", box(R"({"id": 2, "maxclass": "recorder"})"), ": /patcher/boxes/1/box: \"id\" must be a string"},
        {"same id twice", box(R"({"id": "obj-1", "maxclass": "recorder"})"),
         ": /patcher/boxes/1/box: a second box with id \"obj-1\""},
        {"no maxclass", box(R"({"id": "obj-2"})"), ": /patcher/boxes/1/box: \"maxclass\" must be a string"},
        {"text not a string", box(R"({"id": "obj-2", "maxclass": "newobj", "text": ["print"]})"),
         ": /patcher/boxes/1/box: \"text\" must be a string"},
        {"varname not a string", box(R"({"id": "obj-2", "maxclass": "recorder", "varname": 5})"),
         ": /patcher/boxes/1/box: \"varname\" must be a string"},
        {"rect of three", box(R"({"id": "obj-2", "maxclass": "recorder", "patching_rect": [1, 2, 3]})"),
         ": /patcher/boxes/1/box: \"patching_rect\" must be four numbers"},
        {"rect of words", box(R"({"id": "obj-2", "maxclass": "recorder", "patching_rect": [1, 2, 3, "4"]})"),
         ": /patcher/boxes/1/box: \"patching_rect\" must be four numbers"},
        {"entry without patchline", R"({"patcher": {"boxes": [], "lines": [3]}})",
         ": /patcher/lines/0: expected {\"patchline\": {...}}"},
        {"line without destination", line(R"({"source": ["obj-1", 0]})"),
         ": /patcher/lines/0/patchline: \"destination\" must be [box id, number]"},
        {"line end of one item", line(R"({"source": ["obj-1"], "destination": ["obj-1", 0]})"),
         ": /patcher/lines/0/patchline: \"source\" must be [box id, number]"},
        {"negative outlet", line(R"({"source": ["obj-1", -1], "destination": ["obj-1", 0]})"),
         ": /patcher/lines/0/patchline: \"source\" must be [box id, number]"},
        {"fractional inlet", line(R"({"source": ["obj-1", 0], "destination": ["obj-1", 0.5]})"),
         ": /patcher/lines/0/patchline: \"destination\" must be [box id, number]"},
        {"a long id twice", R"({"patcher": {"boxes": [{"box": {"id": ")" + std::string(5000, 'x') +
                                R"(", "maxclass": "recorder"}}, {"box": {"id": ")" + std::string(5000, 'x') +
                                R"(", "maxclass": "recorder"}}]}})",
         ": /patcher/boxes/1/box: a second box with id \"" + std::string(40, 'x') + "...\" (5000 bytes in all)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto patch = dir.write("broken.maxpat", c.content).string();
        // A valid script, which would leave lines in the trace if it were played, so the empty
        // output below means something.
        const auto script = dir.write("s.txt", "send obj-1 bang\n").string();
        const auto r = tool::run({"run", patch, "--events", script});
        EXPECT_EQ(r.status, 1);
        // Compared whole, so a second message or a line of usage help would fail too.
        EXPECT_EQ(r.err, patch + c.message + "\n");
        EXPECT_EQ(r.out, "") << "nothing may load or play from a broken file";
    }
}

// A file past what a document can hold is refused from its size: a sparse
// one of 4 GiB costs no disk, and would cost as much memory if read.
TEST(PatchErrors, AFileTooLargeIsRefusedBeforeItIsRead) {
    tool::ScratchDir dir;
    const auto patch = dir.write("huge.maxpat", "{").string();
    // The shift needs the 64-bit type: 1 << 32 does not fit an int of 32 bits. The file grows from
    // its single brace to 4,294,967,296 bytes, the added ones reading as zeros.
    std::filesystem::resize_file(patch, uint64_t{1} << 32);
    const auto r = tool::run({"run", patch});
    EXPECT_EQ(r.status, 1);
    // The place is 1:1, the start of the file, since no character in it was reached.
    EXPECT_EQ(r.err, patch + ":1:1: invalid JSON: the file is too large\n");
    EXPECT_EQ(r.out, "");
}

TEST(PatchErrors, ThePatchIsNamedAsTheCommandLineGaveIt) {
    tool::ScratchDir dir;
    dir.write("broken.maxpat", "{\"patcher\": {\n\"boxes\": [1,]}}");
    const auto r = tool::run({"run", "broken.maxpat"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("broken.maxpat:2:13: invalid JSON: a value was expected here\n", 0), 0u) << r.err;
}

// One line starts at a box that does not exist, the other at an outlet print does not have. Both
// are well formed, so unlike the shape faults above they leave the patch loadable, with status 0.
TEST(PatchErrors, StrayLinesAreReportedAndKeptNotFatal) {
    tool::ScratchDir dir;
    const auto patch = dir.write("stray.maxpat", R"({"patcher": {"boxes": [
        {"box": {"id": "obj-1", "maxclass": "recorder", "varname": "rec"}},
        {"box": {"id": "obj-2", "maxclass": "newobj", "text": "print"}}
      ], "lines": [
        {"patchline": {"source": ["obj-9", 0], "destination": ["obj-2", 0]}},
        {"patchline": {"source": ["obj-2", 3], "destination": ["obj-1", 0]}}
      ]}})");
    const auto saved = dir.file("saved.maxpat");
    const auto r = tool::run({"run", patch.string(), "--save", saved.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string p = patch.string();
    // Said once: as notes of the trace that is being written.
    EXPECT_EQ(r.err, "") << p;
    std::vector<std::string> notes;
    for (const auto& line : tool::starting_with(r.out_lines(), "note")) {
        notes.push_back(tool::squeeze(line));
    }
    // The dash stands where a note about one box carries that box's name, as in "note m" for a
    // message box. Each note gives both ends of the line and the reason, in file order.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "note - line obj-9 0 -> obj-2 0: no box obj-9: left unconnected",
                         "note - line obj-2 3 -> obj-1 0: print has no outlet 3: left unconnected",
                     }));
    // Both boxes are made and neither line is connected, so a bad line costs only itself.
    EXPECT_NE(r.out.find("2 boxes, 0 placeholders, 0 lines connected"), std::string::npos) << r.out;
    // The id obj-9 occurs nowhere in the patch but in the stray line, so finding it in the saved
    // file shows that the line was kept.
    EXPECT_NE(tool::read_file(saved).find("obj-9"), std::string::npos) << "the stray line stays in the file";
}

}  // namespace
