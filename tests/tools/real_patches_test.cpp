// Every real patch beside the checkout (../shared/patches): an untouched
// one saves byte for byte, a one-value change alters exactly the line
// holding that value, and every line of the file is connected.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/tool_run.h"

namespace {

using json = nlohmann::ordered_json;

// Checks the host against each .maxpat file lying directly in the shared patches folder, so the
// set of inputs depends on the machine. The list is gathered first, and an empty one skips the
// test instead of letting it pass with nothing checked. Each test then loops over the files, runs
// the tool on one, and compares the trace or the saved copy with the original, read as text or as
// JSON. Saved copies go to a scratch directory, so the shared files stay as they are.
std::vector<std::filesystem::path> real_patches() {
    std::vector<std::filesystem::path> found;
    const std::filesystem::path folder = SHARED_DIR "/patches";
    // Iterating a folder that does not exist would throw; this way a missing folder gives an empty
    // list, which the tests turn into a skip.
    if (std::filesystem::is_directory(folder)) {
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            if (file.path().extension() == ".maxpat") {
                found.push_back(file.path());
            }
        }
    }
    // Directory iteration has no specified order; sorting makes runs repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave just the helper and the test would go on.
#define SKIP_WITHOUT_REAL_PATCHES(patches)                                                                   \
    if ((patches).empty()) {                                                                                 \
        GTEST_SKIP() << "SKIPPED: no real patches at " SHARED_DIR "/patches (a checkout of shared beside " \
                        "this one); these tests did not run";                                                \
    }

TEST(RealPatches, AnEmptyRunSavesEachByteForByte) {
    const auto patches = real_patches();
    SKIP_WITHOUT_REAL_PATCHES(patches);
    for (const auto& file : patches) {
        SCOPED_TRACE(file.filename().string());
        tool::ScratchDir dir;
        const auto out = dir.file("saved.maxpat");
        const auto r = tool::run({"run", file.string(), "--save", out.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        // Looks at the trace as well, since a run can end with status 0 and still have reported
        // something there.
        EXPECT_EQ(r.out.find("violation"), std::string::npos) << r.out;
        EXPECT_EQ(tool::read_file(out), tool::read_file(file));
    }
}

// "load - NAME: ..." for the patcher and each subpatcher in it, named by the
// ids of the boxes holding it, with the number of lines it holds.
void expected_loads(const json& patcher, const std::string& name, std::vector<std::string>& out) {
    // The patcher's own entry goes in before those of its subpatchers, depth first in box order.
    // The test compares vectors, so the trace has to report loads in this same order.
    out.push_back(name + ": " + std::to_string(patcher.value("lines", json::array()).size()));
    for (const auto& element : patcher.value("boxes", json::array())) {
        const json& box = element["box"];
        if (box.contains("patcher")) {
            // Ids are joined by slashes, so a box obj-7 in a.maxpat that holds an empty patcher
            // gives "a.maxpat/obj-7: 0".
            expected_loads(box["patcher"], name + "/" + box["id"].get<std::string>(), out);
        }
    }
}

TEST(RealPatches, EveryLineOfTheFileIsConnectedAtEveryLevel) {
    const auto patches = real_patches();
    SKIP_WITHOUT_REAL_PATCHES(patches);
    for (const auto& file : patches) {
        SCOPED_TRACE(file.filename().string());
        const json doc = json::parse(tool::read_file(file));
        std::vector<std::string> expected;
        expected_loads(doc["patcher"], file.filename().string(), expected);
        const auto r = tool::run({"run", file.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> loads;
        for (const auto& line : tool::starting_with(r.out_lines(), "load")) {
            // "load - NAME: B boxes, P placeholders, L lines connected"
            const std::string squeezed = tool::squeeze(line);
            // The name ends at the first colon and blank, while the line count follows the last
            // comma and blank.
            const auto colon = squeezed.find(": ");
            const auto comma = squeezed.rfind(", ");
            // The 7 is the length of "load - ". For "load - a.maxpat: 8 boxes, 4 placeholders, 3
            // lines connected" the colon is at 15, so eight characters give the name, and the
            // digits up to the next blank give 3: "a.maxpat: 3", the form expected_loads builds.
            loads.push_back(squeezed.substr(7, colon - 7) + ": " +
                            squeezed.substr(comma + 2, squeezed.find(' ', comma + 2) - comma - 2));
        }
        EXPECT_EQ(loads, expected);
        EXPECT_EQ(r.err.find("left unconnected"), std::string::npos) << r.err;
    }
}

TEST(RealPatches, MovingOneBoxChangesExactlyTheLineOfItsRectangle) {
    const auto patches = real_patches();
    SKIP_WITHOUT_REAL_PATCHES(patches);
    for (const auto& file : patches) {
        SCOPED_TRACE(file.filename().string());
        const json doc = json::parse(tool::read_file(file));
        // Points into doc, so doc must outlive it and stay unmodified.
        const json* moved = nullptr;
        for (const auto& element : doc["patcher"]["boxes"]) {
            // Takes the first top-level box that has a rectangle and no varname, and addresses it
            // by id below; boxes inside subpatchers are not considered.
            if (element["box"].contains("patching_rect") && !element["box"].contains("varname")) {
                moved = &element["box"];
                break;
            }
        }
        ASSERT_NE(moved, nullptr) << "a box to move";
        const json& rect = (*moved)["patching_rect"];
        // Adding 10 makes sure the value differs from the saved one, so exactly one line has a
        // reason to change.
        const double x = rect[0].get<double>() + 10;
        tool::ScratchDir dir;
        const auto events = dir.write("s.txt", "send " + (*moved)["id"].get<std::string>() + " patching_rect " +
                                                   std::to_string(x) + " " + rect[1].dump() + " " + rect[2].dump() +
                                                   " " + rect[3].dump() + "\n");
        const auto out = dir.file("saved.maxpat");
        const auto r = tool::run({"run", file.string(), "--events", events.string(), "--save", out.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto before = tool::split_lines(tool::read_file(file));
        const auto after = tool::split_lines(tool::read_file(out));
        // Equal line counts make the index loop below valid for both files, and rule out a save
        // that reflows the text.
        ASSERT_EQ(after.size(), before.size());
        std::vector<size_t> changed;
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i] != after[i]) {
                changed.push_back(i);
            }
        }
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_NE(before[changed[0]].find("\"patching_rect\""), std::string::npos) << before[changed[0]];
        // The other three numbers keep their text.
        const std::string& old_line = before[changed[0]];
        const std::string& new_line = after[changed[0]];
        // The first comma comes right after x, so for "[ 10.0, 20.0, 30.0, 40.0 ]" the text from
        // ", 20.0" onward must match. This relies on the file keeping the rectangle on one line.
        EXPECT_EQ(new_line.substr(new_line.find(',')), old_line.substr(old_line.find(',')));
        EXPECT_EQ(json::parse(tool::read_file(out))["patcher"] ["boxes"].size(), doc["patcher"]["boxes"].size());
    }
}

}  // namespace
