// Where a wrapped text breaks: the scene decides it once for every
// painter, with the snapshot font's widths. The widths in the cases are
// that font's (a 6, b 6, c 5, d 6, e 6, f 3.5, space 3, hyphen 3.5 units).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "line_breaks.h"
#include "text_lines.h"

namespace {

using Lines = std::vector<std::string>;

// Holds runner::text to worked examples with literal results, without running Pango. Whole wraps
// go through lines(), the sums through width(), and the places where a line may begin through
// characters() and break_before(), which marked() joins into a readable string. Since marked()
// uses no widths, a failure in the last test points to the breaking rules and not to the
// measuring.
struct Case {
    const char* what;
    std::string text;
    double width;
    Lines lines;
};

TEST(TextLines, BreakAtTheLastPlaceThatFitsAsTheSnapshotDoes) {
    // Several cases sit right at a limit. "ab cd" is 12 + 3 + 11 = 26 wide, so it fits at 26 and
    // not at 25.9. Followed by two spaces it needs 29, because only one of them is free; a space
    // before a newline is not free either, so 28.9 is again too narrow. Hyphens added at a break
    // are U+2010, while one already in the text stays as typed: "ef-" takes 6 + 3.5 + 3.5 = 13 of
    // 14.
    const std::vector<Case> cases = {
        {"a text that fits stays one line", "metro 100", 200, {"metro 100"}},
        {"a line as wide as the width fits", "ab cd ef", 26, {"ab cd", "ef"}},
        {"a hair narrower breaks a word earlier", "ab cd ef", 25.9, {"ab", "cd ef"}},
        {"one space at a break is left out of the width, no more", "ab cd  ef", 29, {"ab cd", "ef"}},
        {"the second space counts", "ab cd  ef", 28.9, {"ab", "cd  ef"}},
        {"every newline ends a paragraph", "a\nb\r\nc\rd", 100, {"a", "b", "c", "d"}},
        {"an empty paragraph is an empty line", "a\n\nb", 100, {"a", "", "b"}},
        {"an empty text is one empty line", "", 100, {""}},
        {"a space before a newline counts", "ab cd \nx", 28.9, {"ab", "cd", "x"}},
        {"a word wider than the width breaks with a hyphen", "contents of", 37.3, {"conten\u2010", "ts of"}},
        {"a place whose hyphen overflows is passed over", "model, the", 30, {"model", ", the"}},
        {"no hyphen after a digit or before a point", "M4L.api.colors", 37.3, {"M4L.api", ".colors"}},
        {"a hyphen in the text is a place to break", "ef-gh", 14, {"ef-", "gh"}},
        {"ideographs break between any two", "中文字中文字中文字", 30, {"中文字", "中文字", "中文字"}},
        {"even one unit wide, a line holds a character", "ab", 0.1, {"a\u2010", "b"}},
        {"a width that is no number is the narrowest", "ab", std::nan(""), {"a\u2010", "b"}},
        {"an endless width is one line", "ab cd ef", std::numeric_limits<double>::infinity(), {"ab cd ef"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runner::text::lines(c.text, c.width), c.lines);
    }
}

TEST(TextLines, AMarkStaysWithItsLetterAndBytesThatAreNoTextSurvive) {
    // Three letters, each followed by a combining accent. At width 1 every letter gets a line of
    // its own, its accent stays with it, and no hyphen is added.
    const std::string marked = "e\u0301e\u0301e\u0301";
    const Lines lines = runner::text::lines(marked, 1);
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line, "e\u0301");
    }
    // The bytes ff and fe never occur in UTF-8, and c3 at the end lacks the byte that should
    // follow it. The width of 1000 leaves no break that could drop the space, so the joined lines
    // must give back every byte.
    const std::string broken = "a\xff\xfe b\xc3";
    std::string joined;
    for (const std::string& line : runner::text::lines(broken, 1000)) {
        joined += line;
    }
    EXPECT_EQ(joined, broken);
}

TEST(TextLines, WidthIsTheSumOfTheFontsWidthsWithItsPairs) {
    // The sum is 6 + 6 + 3 + 5 + 6.
    EXPECT_EQ(runner::text::width("ab cd"), 26);
    EXPECT_EQ(runner::text::width(""), 0);
    // Kerning: A and w come closer than each alone.
    EXPECT_LT(runner::text::width("Aw"), runner::text::width("A") + runner::text::width("w"));
}

// Marks where a line may begin with '|', as the line-breaking rules have
// them for these scripts.
std::string marked(const std::string& text) {
    const auto chars = runner::text::characters(text);
    const auto may = runner::text::break_before(chars);
    std::string out;
    for (size_t i = 0; i < chars.size(); ++i) {
        // A character runs up to the offset of the next one, and the last runs to the end of the
        // text, so no byte is lost between them.
        const size_t end = i + 1 < chars.size() ? chars[i + 1].offset : text.size();
        out += (may[i] ? "|" : "") + text.substr(chars[i].offset, end - chars[i].offset);
    }
    return out;
}

TEST(TextLines, ALineMayBeginWhereTheBreakingRulesAllow) {
    // A space stays at the end of the line before, so the mark comes after it. A hyphen or slash
    // allows a break before a letter, but "1-2", "a-1" and "1/2" stay whole. Closing marks keep to
    // the character before them and opening ones to the character after. A zero-width space allows
    // a break; a no-break space and a word joiner forbid it. In "a||b" the first bar is the text's
    // own. Places inside a word, which lines() uses when a word is too wide, are not marked.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a-b 1-2 a-1 -x x- y", "a-|b |1-2 |a-1 |-|x |x- |y"},
        {"a/b a/1 1/2 http://x.org/a?b=c", "a/|b |a/|1 |1/2 |http://|x.org/|a?|b=c"},
        {"(ab) [cd] a,b a.b a:b a!b", "(ab) |[cd] |a,b |a.b |a:b |a!|b"},
        {"5% 50€ #tag a+b a|b a\\b", "5% |50€ |#tag |a+b |a||b |a\\b"},
        {"中文字、测试。「引用」（括号）", "中|文|字、|测|试。|「引|用」|（括|号）"},
        {"ひらがなカタカナーっ", "ひ|ら|が|な|カ|タ|カ|ナーっ"},
        {"한국어 문장", "한|국|어 |문|장"},
        {"a—b a–b a…b “q” a_b", "a|—|b |a–|b |a…|b |“q” |a_b"},
        {"tab\tx a  b", "tab\t|x |a  |b"},
        {"1.5 -1.5 1,000 x=-1", "1.5 |-1.5 |1,000 |x=-1"},
        {"a\u200bb a\u00a0b a\u2060b", "a\u200b|b |a\u00a0b |a\u2060b"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(marked(text), expected) << text;
    }
}

}  // namespace
