// The text trace's shape: one line a happening, in columns that line up.
#include <gtest/gtest.h>

#include <cstdlib>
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

// JSON lines are written by hand; they must read exactly as the JSON
// library writes the same text: control bytes escaped, valid UTF-8 kept,
// each broken sequence one replacement character.
TEST(TraceJsonl, TextsAreEscapedAsTheJsonLibraryEscapesThem) {
    const std::vector<std::string> words = {
        "plain",
        "\x01\x1f\x7f",             // control bytes, and one that is not
        "caf\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",  // two, three and four bytes
        "a\xFF" "b\x80" "c", // bytes that never start a character
        "\xE0\x80x",                // an overlong form broken at its second byte
        "\xED\xA0\x80",             // a surrogate
        "\xF4\x90\x80\x80",         // past U+10FFFF
        "\xC3(",                    // a lead byte whose follower is read again
        "\xE2\x82",                 // cut short at the end
    };
    for (const auto& word : words) {
        SCOPED_TRACE(word);
        tool::ScratchDir dir;
        const auto patch = dir.write("p.maxpat", R"({"patcher": {"boxes": [
            {"box": {"id": "obj-1", "maxclass": "newobj", "text": "print"}}], "lines": []}})");
        const auto script = dir.write("s.txt", "send obj-1 " + word + "\n");
        const auto r = tool::run({"run", patch.string(), "--events", script.string(), "--trace", "jsonl"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string line = r.out_lines().back();
        const std::string text = nlohmann::json(word).dump(-1, ' ', false,
                                                                        nlohmann::json::error_handler_t::replace);
        EXPECT_NE(line.find("\"text\":" + text + "}"), std::string::npos) << line;
    }
}

// Numbers too: the digits are the JSON library's shortest form, which is
// not always the shortest decimal (18.21692 prints as 18.216919999999998),
// and whole floats keep a ".0".
TEST(TraceJsonl, NumbersReadAsTheJsonLibraryWritesThem) {
    const std::vector<std::string> numbers = {"18.21692", "0.0001", "1e-7",  "1e15", "1e16",
                                              "-0.",      "0.1",    "30.",   "123456789.125",
                                              "5e-324",   "1.7976931348623157e308"};
    tool::ScratchDir dir;
    const auto patch = dir.write("p.maxpat", R"({"patcher": {"boxes": [
        {"box": {"id": "obj-1", "maxclass": "newobj", "text": "t f"}}], "lines": []}})");
    std::string script;
    for (const auto& n : numbers) {
        script += "send obj-1 float " + n + "\n";
    }
    const auto r = tool::run({"run", patch.string(), "--events", dir.write("s.txt", script).string(), "--trace", "jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> values;
    for (const auto& line : r.out_lines()) {
        if (line.find("\"event\":\"outlet\"") != std::string::npos) {
            values.push_back(line.substr(line.find("\"value\":") + 8, line.size() - line.find("\"value\":") - 9));
        }
    }
    ASSERT_EQ(values.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        SCOPED_TRACE(numbers[i]);
        EXPECT_EQ(values[i], nlohmann::json(std::strtod(numbers[i].c_str(), nullptr)).dump());
    }
}

// Lines name a box by its name as it is at that moment: after a rename by
// the new one, back under the old one when it is given back, by its id
// when it has no name.
TEST(TraceText, BoxesAreNamedAsTheyAreNamedNow) {
    tool::ScratchDir dir;
    const auto patch = dir.write("p.maxpat", R"({"patcher": {"boxes": [
        {"box": {"id": "obj-1", "maxclass": "recorder", "varname": "rec", "patching_rect": [0.0, 0.0, 50.0, 50.0]}},
        {"box": {"id": "obj-2", "maxclass": "recorder", "patching_rect": [60.0, 0.0, 50.0, 50.0]}}],
        "lines": []}})");
    const auto script = dir.write("s.txt",
                                  "send rec bang\nrename rec other\nsend other bang\nrename other rec\nsend rec bang\n"
                                  "send obj-2 bang\nrename obj-2 named\nsend named bang\n");
    const auto r = tool::run({"run", patch.string(), "--events", script.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> subjects;
    for (const auto& line : tool::starting_with(r.out_lines(), "recv")) {
        subjects.push_back(tool::squeeze(line).substr(5, tool::squeeze(line).find(' ', 5) - 5));
    }
    EXPECT_EQ(subjects, (std::vector<std::string>{"rec", "other", "rec", "obj-2", "named"}));
}

}  // namespace

