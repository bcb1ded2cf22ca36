// The README's promises to a new user: its first block is the two commands
// to type, and the runner is where it says the first one leaves it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/tool_run.h"

namespace {

TEST(Readme, TheFirstBlockIsTheTwoCommandsAndTheRunnerIsWhereItSays) {
    const std::string readme = tool::read_file(SOURCE_DIR "/README.md");
    const auto open = readme.find("```\n");
    ASSERT_NE(open, std::string::npos);
    const auto close = readme.find("```", open + 4);
    ASSERT_NE(close, std::string::npos);
    EXPECT_EQ(readme.substr(open + 4, close - open - 4), "./scripts/example\n./scripts/test\n");
    for (const char* script : {"scripts/example", "scripts/test"}) {
        const auto perms = std::filesystem::status(std::filesystem::path(SOURCE_DIR) / script).permissions();
        EXPECT_NE(perms & std::filesystem::perms::owner_exec, std::filesystem::perms::none) << script;
    }
    const std::string runner = "build/default/zelvane-host";
    EXPECT_NE(readme.find("the runner is `" + runner + "`"), std::string::npos);
    EXPECT_NE(tool::read_file(SOURCE_DIR "/scripts/example").find("\n" + runner + " run "), std::string::npos)
        << "the example runs the runner the README names";
}

}  // namespace
