// The command line: what a person gets for a wrong call, for help, and for
// a file that is not there.
#include <gtest/gtest.h>

#include "tools/tool_run.h"

namespace {

constexpr const char* tiny_patch = R"({"patcher": {"boxes": [], "lines": []}})";

TEST(Cli, BadUsageExitsWithTwoAndPrintsNoTrace) {
    tool::ScratchDir dir;
    const std::string patch = dir.write("p.maxpat", tiny_patch).string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"no subcommand", {}},
        {"unknown subcommand", {"play", patch}},
        {"run without a patch", {"run"}},
        {"unknown option", {"run", patch, "--frobnicate"}},
        {"trace format not offered", {"run", patch, "--trace", "xml"}},
        {"no views", {"run", patch, "--views", "0"}},
        {"views not a number", {"run", patch, "--views", "two"}},
        {"option without its value", {"run", patch, "--events"}},
        {"two patches", {"run", patch, patch}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = tool::run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out.find("load"), std::string::npos) << r.out;
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(Cli, HelpDescribesRunAndItsOptions) {
    const auto top = tool::run({"--help"});
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("run"), std::string::npos) << top.out;

    const auto run = tool::run({"run", "--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"PATCH", "--events", "--trace", "--save", "--snapshot", "--in-live", "--views",
                               "--search-path"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

TEST(Cli, MissingFilesFailTheRunWithTheirName) {
    tool::ScratchDir dir;
    const std::string patch = dir.write("p.maxpat", tiny_patch).string();
    const std::string absent = dir.file("absent.maxpat").string();
    const std::string absent_script = dir.file("absent.txt").string();

    const auto no_patch = tool::run({"run", absent});
    EXPECT_EQ(no_patch.status, 1);
    EXPECT_EQ(no_patch.err, absent + ": cannot read the file\n");
    EXPECT_EQ(no_patch.out, "");

    const auto no_script = tool::run({"run", patch, "--events", absent_script});
    EXPECT_EQ(no_script.status, 1);
    EXPECT_EQ(no_script.err, absent_script + ": cannot read the file\n");
    EXPECT_EQ(no_script.out, "");
}

TEST(Cli, SearchPathMayBeGivenMoreThanOnceBeforeThePatch) {
    tool::ScratchDir dir;
    const std::string patch = dir.write("p.maxpat", tiny_patch).string();
    const auto r = tool::run({"run", "--search-path", dir.path().string(), "--search-path", "/tmp", patch});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("p.maxpat: 0 boxes"), std::string::npos) << r.out;
}

}  // namespace
