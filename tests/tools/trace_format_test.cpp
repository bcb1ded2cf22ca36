// The text trace's shape: one line a happening, in columns that line up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/tool_run.h"

namespace {

TEST(TraceText, ColumnsLineUpThroughARun) {
    const auto r = tool::run({"run", SOURCE_DIR "/examples/layer_over_slider.maxpat", "--events",
                              SOURCE_DIR "/examples/layer_over_slider.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.out_lines();
    ASSERT_FALSE(lines.empty());
    // The load line's subject is "-": the rest begins where every line's does.
    const auto load = tool::starting_with(lines, "load");
    ASSERT_EQ(load.size(), 1u);
    const size_t subject_at = load[0].find('-');
    const size_t rest_at = load[0].find_first_not_of(' ', subject_at + 1);
    ASSERT_EQ(subject_at, 10u);
    for (const auto& line : lines) {
        SCOPED_TRACE(line);
        ASSERT_GT(line.size(), rest_at);
        EXPECT_EQ(line[subject_at - 1], ' ');
        EXPECT_NE(line[subject_at], ' ');
        EXPECT_EQ(line[rest_at - 1], ' ');
        EXPECT_NE(line[rest_at], ' ');
    }
}

TEST(TraceText, LineBreaksInATextStayOnItsLine) {
    tool::ScratchDir dir;
    const auto patch = dir.write("p.maxpat", R"({"patcher": {"boxes": [
        {"box": {"id": "obj-1", "maxclass": "newobj", "text": "print", "name": "two\nlines"}}], "lines": []}})");
    const auto script = dir.write("s.txt", "send obj-1 bang\n");
    const auto text = tool::run({"run", patch.string(), "--events", script.string()});
    ASSERT_EQ(text.status, 0) << text.err;
    const auto posts = tool::starting_with(text.out_lines(), "post");
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(tool::squeeze(posts.back()), "post obj-1 print: two\\nlines: bang");

    // In JSON lines the text is kept as it is.
    const auto jsonl = tool::run({"run", patch.string(), "--events", script.string(), "--trace", "jsonl"});
    ASSERT_EQ(jsonl.status, 0) << jsonl.err;
    const auto last = nlohmann::json::parse(jsonl.out_lines().back());
    EXPECT_EQ(last["text"], "two\nlines: bang");
}

}  // namespace
