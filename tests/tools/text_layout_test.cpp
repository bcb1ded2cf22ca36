// The scene's lines are the snapshot font's: for every text the bundled
// patches and the shared real patches show, at widths from narrow to wide,
// the lines the scene breaks a text into are the ones pango lays out, and
// the table of widths the scene reads is what the installed fonts measure.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "font_widths/measure.h"
#include "snapshot_font.h"
#include "text_lines.h"

namespace {

// Breaks the same texts twice, once with Pango and once with runner::text::lines, and expects
// equal lines at each width. The texts come from patch files, which shown_texts finds, read_file
// loads and texts_of walks, box by box and level by level. The Pango class is the reference: it
// turns a laid-out paragraph back into strings that can be compared with the scene's. The last
// test reads no patch; it compares a freshly measured table of widths with the one kept in the
// source tree.
std::string read_file(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are, which the comparison of the widths table needs. A
    // file that cannot be opened gives an empty string, and parsing that as JSON throws.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Goes down into each box's own patcher, so texts at any depth are collected. A patcher without an
// array of boxes adds nothing.
void texts_of(const nlohmann::json& patcher, std::set<std::string>& out) {
    if (!patcher.contains("boxes") || !patcher["boxes"].is_array()) {
        return;
    }
    for (const auto& entry : patcher["boxes"]) {
        // An entry without a box gives an empty object, which both checks below pass over.
        const auto& box = entry.value("box", nlohmann::json::object());
        if (box.contains("text") && box["text"].is_string()) {
            out.insert(box["text"].get<std::string>());
        }
        if (box.contains("patcher") && box["patcher"].is_object()) {
            texts_of(box["patcher"], out);
        }
    }
}

// The help patch is always read; the two folders are read if they exist, and without going into
// their subfolders. The set keeps a text used in many patches from being laid out more than once.
std::set<std::string> shown_texts() {
    std::vector<std::filesystem::path> files = {SOURCE_DIR "/help/zelvane.maxhelp"};
    for (const auto& folder : {std::filesystem::path(SOURCE_DIR "/examples"), std::filesystem::path(SHARED_DIR "/patches")}) {
        // Iterating over a folder that is not there would throw.
        if (std::filesystem::is_directory(folder)) {
            for (const auto& f : std::filesystem::directory_iterator(folder)) {
                if (f.path().extension() == ".maxpat" || f.path().extension() == ".maxhelp") {
                    files.push_back(f.path());
                }
            }
        }
    }
    std::set<std::string> texts;
    for (const auto& file : files) {
        texts_of(nlohmann::json::parse(read_file(file)).at("patcher"), texts);
    }
    return texts;
}

// Pango's own lines, laid out as the snapshot once laid out a wrapped text:
// spaces at a line's end dropped, a hyphen pango drew at a break added.
class Pango {
public:
    // Lays out a lone hyphen, unwrapped, to learn its glyph number, which lines() needs to
    // recognise a hyphen that Pango drew itself.
    Pango() {
        PangoLayout* hyphen = layout("\u2010", -1);
        hyphen_glyph_ = last_glyph(pango_layout_get_line_readonly(hyphen, 0));
        g_object_unref(hyphen);
    }
    std::vector<std::string> lines(const std::string& text, double width) {
        PangoLayout* l = layout(text, width);
        std::vector<std::string> out;
        for (GSList* it = pango_layout_get_lines_readonly(l); it != nullptr; it = it->next) {
            // Pango gives the start and length of a line in bytes, so they can cut the UTF-8
            // string directly.
            const auto* line = static_cast<PangoLayoutLine*>(it->data);
            std::string s = text.substr(static_cast<size_t>(line->start_index), static_cast<size_t>(line->length));
            // A hyphen drawn at a break is in the glyphs but not in the text. The second condition
            // keeps a U+2010 that the text itself has at the line's end from being doubled.
            const bool drawn_hyphen = last_glyph(line) == hyphen_glyph_ && !s.ends_with("\u2010");
            while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
                s.pop_back();
            }
            out.push_back(drawn_hyphen ? s + "\u2010" : s);
        }
        // The lines belong to the layout, so it may be released only after the last one is read.
        g_object_unref(l);
        return out;
    }

private:
    // The caller owns the layout and has to unref it. A width of zero or less leaves the text
    // unwrapped.
    PangoLayout* layout(const std::string& text, double width) {
        PangoLayout* l = runner::snapshot_layout(context_.get());
        if (width > 0) {
            // Pango takes widths in whole units of 1/PANGO_SCALE, so the fraction is cut off, not
            // rounded.
            pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
            pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        }
        pango_layout_set_text(l, text.c_str(), static_cast<int>(text.size()));
        return l;
    }
    static PangoGlyph last_glyph(const PangoLayoutLine* line) {
        GSList* run = line->runs;
        if (run == nullptr) {
            // An empty line has no runs.
            return PANGO_GLYPH_EMPTY;
        }
        while (run->next != nullptr) {
            run = run->next;
        }
        const auto* glyphs = static_cast<PangoGlyphItem*>(run->data)->glyphs;
        return glyphs->num_glyphs > 0 ? glyphs->glyphs[glyphs->num_glyphs - 1].glyph : PANGO_GLYPH_EMPTY;
    }

    // Glyph numbers belong to a font, so the hyphen and the lines compared with it are laid out
    // from this one context. It is declared first because the constructor uses it.
    runner::SnapshotContext context_;
    PangoGlyph hyphen_glyph_ = PANGO_GLYPH_EMPTY;
};

TEST(TextLayout, TheScenesLinesAreTheOnesPangoLaysOutForEveryShownText) {
    const std::set<std::string> texts = shown_texts();
    // With no texts the loops below would pass without comparing anything.
    ASSERT_FALSE(texts.empty());
    Pango pango;
    size_t wrong = 0;
    for (const std::string& text : texts) {
        // Gives 126 widths for each text. After ten differences the condition fails for every
        // later text too, which keeps a broad failure readable.
        for (double width = 12; width <= 300 && wrong < 10; width += 2.3) {
            const auto expected = pango.lines(text, width);
            const auto got = runner::text::lines(text, width);
            if (got != expected) {
                ++wrong;
                ADD_FAILURE() << "at width " << width << ": " << text << "\n pango: " << testing::PrintToString(expected)
                              << "\n scene: " << testing::PrintToString(got);
            }
        }
    }
}

// Short made-up texts for cases the patches may not hold: a second space at a break, spaces before
// a carriage return, two returns in a row. Steps of half a unit from 1 to 45 pass closely over
// each width where a line changes.
TEST(TextLayout, TheLinesWhereARunOfSpacesOrANewlineMeetsTheWidthArePangos) {
    Pango pango;
    for (const char* text : {"ab cd  ef", "ab cd   ef", "ab  ", "ab   x", "ab cd \rxy", "ab \r\rx", "x ab cd e"}) {
        for (double width = 1; width <= 45; width += 0.5) {
            EXPECT_EQ(runner::text::lines(text, width), pango.lines(text, width)) << text << " at " << width;
        }
    }
}

TEST(TextLayout, TheWidthsTableIsWhatTheInstalledFontsMeasure) {
    std::string problem;
    const std::string measured = runner::text::measured_table(problem);
    // Comes first so that a failed measurement is reported as itself, not as a changed table.
    ASSERT_EQ(problem, "");
    // Compared inside EXPECT_TRUE, so a failure prints the hint and not both tables.
    EXPECT_TRUE(measured == read_file(SOURCE_DIR "/tools/text_widths.inc"))
        << "tools/text_widths.inc is not what these fonts measure: run scripts/text-widths and look at what changed";
}

}  // namespace
