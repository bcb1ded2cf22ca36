// Where the run looks: modules in the build's folder and on --search-path
// only; files there and beside the patch too. A patch may come from anyone,
// so what lies beside it must never be loaded as code.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/tool_run.h"

namespace {

// A box of a class the build lacks, a layer asking for a cursor image by name.
constexpr const char* patch_text = R"({"patcher": {"boxes": [
  {"box": {"id": "obj-1", "maxclass": "sneaky", "varname": "s", "patching_rect": [10.0, 10.0, 100.0, 40.0]}},
  {"box": {"id": "obj-2", "maxclass": "zelvane", "varname": "layer", "patching_rect": [10.0, 10.0, 100.0, 40.0]}}
], "lines": []}})";

TEST(SearchPath, ThePatchsFolderLendsFilesButNoModules) {
    struct Case {
        const char* name;
        bool search_patch_folder;  // given as --search-path too
        bool module_tried;
    };
    const Case cases[] = {
        {"beside the patch only", false, false},
        {"named on the command line", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto folder = dir.path() / "patches";
        std::filesystem::create_directory(folder);
        const auto patch = dir.write("patches/p.maxpat", patch_text);
        // Not a module at all: any attempt to load it is posted.
        dir.write("patches/sneaky.so", "not a module\n");
        std::filesystem::copy_file(std::filesystem::path(SOURCE_DIR) / "examples/cursor_cross.png",
                                   folder / "cursor_cross.png");
        const auto events = dir.write("s.txt", "send layer cursor cursor_cross.png\n");
        std::vector<std::string> args{"run", patch.string(), "--events", events.string()};
        if (c.search_patch_folder) {
            args.insert(args.end(), {"--search-path", folder.string()});
        }
        const auto r = tool::run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = r.out_lines();
        EXPECT_EQ(tool::starting_with(lines, "error").size(), c.module_tried ? 1u : 0u) << r.out;
        EXPECT_EQ(r.out.find("can't load") != std::string::npos, c.module_tried) << r.out;
        EXPECT_NE(r.out.find("unknown class sneaky: kept as a placeholder"), std::string::npos) << r.out;
        // The image beside the patch is found either way.
        std::vector<std::string> states;
        for (const auto& line : tool::starting_with(lines, "state")) {
            states.push_back(tool::squeeze(line));
        }
        EXPECT_EQ(states, std::vector<std::string>{"state layer cursor_set image 16x16 hot spot 0 0"});
    }
}

// An object box's class name is a file name only through the host's own
// mapping: an operator no file system holds loads its class, a name with a
// path in it loads nothing, wherever that path would lead.
TEST(SearchPath, AClassNameLeadsToNoOtherFolderButTheOperatorsLoad) {
    struct Case {
        const char* text;
        const char* warning;  // "" when the class loads
    };
    const Case cases[] = {
        {"/ 2", ""},
        {"% 3", ""},
        {"sub/sneaky", "unknown class sub/sneaky: kept as a placeholder"},
        {"../patches/sneaky", "unknown class ../patches/sneaky: kept as a placeholder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tool::ScratchDir dir;
        const auto folder = dir.path() / "patches";
        std::filesystem::create_directories(folder / "sub");
        // Not modules at all: any attempt to load one is posted.
        dir.write("patches/sneaky.so", "not a module\n");
        dir.write("patches/sub/sneaky.so", "not a module\n");
        const auto patch = dir.write("patches/p.maxpat", std::string(R"({"patcher": {"boxes": [
  {"box": {"id": "obj-1", "maxclass": "newobj", "text": ")") + c.text + R"(", "patching_rect": [10.0, 10.0, 60.0, 22.0]}}
], "lines": []}})");
        const auto r = tool::run({"run", patch.string(), "--search-path", folder.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("can't load"), std::string::npos) << r.out;
        if (*c.warning) {
            EXPECT_NE(r.out.find(c.warning), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.out.find("unknown class"), std::string::npos) << r.out;
        }
    }
}

}  // namespace
