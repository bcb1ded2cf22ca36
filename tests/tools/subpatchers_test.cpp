// Subpatchers open as patchers of their own: their boxes are named after
// the box holding them, messages cross their edges through the inlet and
// outlet boxes inside (numbered from the left), a layer inside binds its
// neighbour, and changes inside are saved in place, except in a bpatcher's
// own file, which is only read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/tool_run.h"

namespace {

using json = nlohmann::ordered_json;

const std::string folder = SOURCE_DIR "/tests/tools/patches";
// This is built from folder, so folder must stay above it: globals in one file are initialised in
// the order of their definitions.
const std::string patch = folder + "/subpatchers.maxpat";

// A line is kept when its first word occurs somewhere in kinds, so "recv out" keeps recv and out
// lines and drops step lines. It is a search for a substring, so kinds must not contain the word
// of an unwanted kind as part of another.
std::vector<std::string> trace_of(const tool::Result& r, const char* kinds) {
    std::vector<std::string> out;
    for (const auto& line : r.out_lines()) {
        const std::string squeezed = tool::squeeze(line);
        if (std::string(kinds).find(squeezed.substr(0, squeezed.find(' '))) != std::string::npos) {
            out.push_back(squeezed);
        }
    }
    return out;
}

TEST(Subpatchers, MessagesCrossTheirEdgesAndALayerInsideBindsItsNeighbour) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> trace;  // recv and out lines
    };
    // Crossing an edge shows as an out line of the inlet or outlet box inside, with no recv line
    // for that box. In the first case 5 leaves a, comes out of inlet box obj-3/obj-2, passes the
    // fader, leaves by outlet box obj-3/obj-6 and is heard outside. In the second, b's one outlet
    // feeds both obj-3 and the bpatcher obj-6, so the same 7 appears in each.
    const Case cases[] = {
        {"into the left inlet, out of the outlet",
         "send a bang\n",
         {"recv a bang", "out a 0 int 5", "out obj-3/obj-2 0 int 5", "recv obj-3/fader int 5", "out obj-3/fader 0 int 5",
          "out obj-3/obj-6 0 int 5", "recv heard int 5"}},
        {"the right inlet is the inlet box further right, whatever the file's order",
         "send b bang\n",
         {"recv b bang", "out b 0 int 7", "out obj-3/obj-1 0 int 7", "recv obj-3/second int 7", "out obj-6/obj-1 0 int 7",
          "recv obj-6/child int 7", "out obj-6/child 0 int 7"}},
        {"a layer inside reaches its target there", "send obj-3/layer setvalue 42\n",
         {"recv obj-3/fader setvalueof 42", "out obj-3/fader 0 int 42", "out obj-3/obj-6 0 int 42", "recv heard int 42"}},
        {"an embedded bpatcher's box by its name", "send obj-5/inside 3\n",
         {"recv obj-5/inside int 3", "out obj-5/inside 0 int 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto r = tool::run({"run", patch, "--events", dir.write("s.txt", c.script).string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(trace_of(r, "recv out"), c.trace);
    }
}

TEST(Subpatchers, EachPatcherHasItsLoadLineAndEveryLineConnects) {
    const auto r = tool::run({"run", patch});
    ASSERT_EQ(r.status, 0) << r.err;
    // The outer patcher reports first, then the inner ones in the order of their boxes, each
    // counting only its own boxes and lines.
    EXPECT_EQ(trace_of(r, "load"), (std::vector<std::string>{
                                       "load - subpatchers.maxpat: 6 boxes, 0 placeholders, 4 lines connected",
                                       "load - subpatchers.maxpat/obj-3: 6 boxes, 0 placeholders, 3 lines connected",
                                       "load - subpatchers.maxpat/obj-5: 1 boxes, 0 placeholders, 0 lines connected",
                                       "load - subpatchers.maxpat/obj-6: 2 boxes, 0 placeholders, 1 lines connected",
                                   }));
    EXPECT_EQ(r.err, "");
}

TEST(Subpatchers, ChangesInsideAreSavedInPlaceAndABpatchersFileIsOnlyRead) {
    tool::ScratchDir dir;
    const auto out = dir.file("saved.maxpat");
    const std::string child = folder + "/bpatcher_child.maxpat";
    // The child file lies in the source tree and not in the scratch folder, so its content is
    // taken before the run and compared afterwards.
    const std::string child_before = tool::read_file(child);
    // Only the first step changes something the saved patch holds. The bang through b and the
    // rename both reach into the bpatcher, whose content belongs to its own file, so neither may
    // appear in the saved patch or in that file.
    const auto r = tool::run({"run", patch, "--events",
                              dir.write("s.txt", "send obj-3/fader 99\nsend b bang\nrename obj-6/child kid\n").string(),
                              "--save", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto before = tool::split_lines(tool::read_file(patch));
    const auto after = tool::split_lines(tool::read_file(out));
    // The loop uses one index for both files, so they must have equally many lines. Comparing text
    // rather than parsed JSON also holds the tabs and spacing of the lines that did not change.
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::string> changed;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            changed.push_back(before[i] + " => " + after[i]);
        }
    }
    EXPECT_EQ(changed, std::vector<std::string>{"\t\t\t\t\t\t\t\t\"value\" : 0, => \t\t\t\t\t\t\t\t\"value\" : 99,"});
    EXPECT_EQ(tool::read_file(child), child_before);
}

TEST(Subpatchers, DeletingABoxInsideTakesItsLinesWithIt) {
    tool::ScratchDir dir;
    const auto out = dir.file("saved.maxpat");
    const auto r = tool::run({"run", patch, "--events", dir.write("s.txt", "delete obj-3/second\n").string(), "--save",
                              out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json expected = json::parse(tool::read_file(patch));
    json& inner = expected["patcher"]["boxes"][2]["box"]["patcher"];
    inner["boxes"].erase(4);
    inner["lines"].erase(1);
    EXPECT_EQ(json::parse(tool::read_file(out)), expected);
}

TEST(Subpatchers, DeletingTheSubpatchersBoxTakesWhatItHeldWithIt) {
    tool::ScratchDir dir;
    const auto out = dir.file("saved.maxpat");
    const auto r = tool::run(
        {"run", patch, "--events",
         dir.write("s.txt", "send obj-3/fader 50\ndelete obj-3\nsend a bang\nsend obj-3/fader 1\n").string(), "--save",
         out.string()});
    EXPECT_EQ(r.status, 1) << "the last step names a box that is gone";
    EXPECT_NE(r.err.find("obj-3/fader"), std::string::npos) << r.err;
    const auto trace = trace_of(r, "recv out");
    // After the delete, a still sends its 5, but no inlet box answers. Had the line into obj-3
    // survived, an out line from inside would come last instead.
    EXPECT_EQ(trace.back(), "out a 0 int 5") << "nothing crosses into a deleted subpatcher";

    // The run above fails on purpose at its last step, so the saved result is checked with a
    // second run that leaves out the sends after the delete.
    const auto kept = tool::run(
        {"run", patch, "--events", dir.write("t.txt", "send obj-3/fader 50\ndelete obj-3\n").string(), "--save",
         out.string()});
    ASSERT_EQ(kept.status, 0) << kept.err;
    json expected = json::parse(tool::read_file(patch));
    expected["patcher"]["boxes"].erase(2);
    // Of the four lines, only the one that never touched the subpatcher.
    expected["patcher"]["lines"] = json::array({expected["patcher"]["lines"][3]});
    EXPECT_EQ(json::parse(tool::read_file(out)), expected);
}

TEST(Subpatchers, NestingAndSizeAreBoundedWithThePlaceNamed) {
    // Seventeen subpatchers, each inside the last.
    std::string text = R"({"patcher": {"boxes": [)";
    std::string closing;
    std::string where = "/patcher";
    for (int i = 0; i < 17; ++i) {
        text += R"({"box": {"id": "obj-1", "maxclass": "newobj", "text": "p deeper", "patcher": {"boxes": [)";
        // Closings are put in front, so the innermost level is closed first. Each "]}}}" ends one
        // level's boxes, patcher, box and list entry, and the final "]}}" ends the outermost
        // patcher.
        closing = "]}}}" + closing;
        // Fifteen steps are added here and one more in the expected message, so the place named is
        // the sixteenth subpatcher, not the seventeenth.
        if (i < 15) {
            where += "/boxes/0/box/patcher";
        }
    }
    text += closing + "]}}";
    tool::ScratchDir dir;
    const auto deep = dir.write("deep.maxpat", text).string();
    const auto r = tool::run({"run", deep});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, deep + ": " + where + "/boxes/0/box/patcher: subpatchers nested deeper than 16 levels\n");
    // The outer levels are within the bound, yet none of them reports loading: the file is refused
    // as a whole.
    EXPECT_EQ(r.out.find("load"), std::string::npos) << r.out;
}

}  // namespace
