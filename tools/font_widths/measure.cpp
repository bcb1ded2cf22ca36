#include "measure.h"

#include "../snapshot_font.h"

#include <cstdio>
#include <random>
#include <vector>

namespace runner::text {
namespace {

using runner::snapshot_layout;

// The code points the table lists one by one; the blocks after them have
// one width for all.
constexpr char32_t listed[][2] = {
    {0x0020, 0x007E}, {0x00A0, 0x024F}, {0x0250, 0x02FF}, {0x0370, 0x03FF}, {0x0400, 0x04FF},
    {0x2000, 0x206F}, {0x20A0, 0x20C0}, {0x2100, 0x214F}, {0x2150, 0x218F}, {0x2190, 0x21FF},
    {0x2200, 0x22FF}, {0x2300, 0x23FF}, {0x2500, 0x25FF}, {0x2600, 0x26FF}, {0x3000, 0x30FF}, {0xF900, 0xFAFF},
    {0xFF00, 0xFFEF}, {0xFFFD, 0xFFFD},
};
constexpr char32_t wide_blocks[][2] = {
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3},
};

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Text laid out as the snapshot lays it out: its font and size, on a
// surface at twice the scale.
class Measurer {
public:
    // In pango's units.
    int width(const std::string& text) {
        PangoLayout* layout = snapshot_layout(context_.get());
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        int w = 0;
        int h = 0;
        pango_layout_get_size(layout, &w, &h);
        g_object_unref(layout);
        return w;
    }

private:
    runner::SnapshotContext context_;
};

constexpr int half = PANGO_SCALE / 2;

}  // namespace

std::string measured_table(std::string& problem) {
    Measurer m;
    std::string out;
    char line[160];
    // Each width a whole number of half units: the snapshot's pixels, at
    // twice the scale.
    const auto halves = [&](const std::string& text, int& into) {
        const int w = m.width(text);
        if (w % half != 0) {
            problem = "a width of " + text + " is not a whole number of half units: " + std::to_string(w);
            return false;
        }
        into = w / half;
        return true;
    };

    out += "// The widths of the snapshot's font (Sans, 9.5 units, drawn at twice the scale), in half\n"
           "// units, as pango measures them. Written by `scripts/text-widths`: do not edit.\n\n";
    out += "constexpr Block blocks[] = {\n";
    std::vector<int> advances;
    for (const auto& r : listed) {
        std::snprintf(line, sizeof line, "    {0x%04X, 0x%04X, %zu},\n", static_cast<unsigned>(r[0]),
                      static_cast<unsigned>(r[1]), advances.size());
        out += line;
        for (char32_t c = r[0]; c <= r[1]; ++c) {
            int w = 0;
            if (!halves(utf8(c), w)) {
                return {};
            }
            if (w > 255) {
                problem = "U+" + std::to_string(c) + " is wider than the table holds";
                return {};
            }
            advances.push_back(w);
        }
    }
    out += "};\n\nconstexpr uint8_t advances[] = {";
    for (size_t i = 0; i < advances.size(); ++i) {
        out += i % 24 == 0 ? "\n    " : " ";
        out += std::to_string(advances[i]) + ",";
    }
    out += "\n};\n\n";

    // Each block one width, the first character's; a sample of the rest
    // must agree.
    out += "constexpr Wide wide_blocks[] = {";
    for (const auto& b : wide_blocks) {
        int wide = 0;
        if (!halves(utf8(b[0]), wide)) {
            return {};
        }
        for (char32_t c = b[0]; c <= b[1]; c += 97) {
            int w = 0;
            if (!halves(utf8(c), w)) {
                return {};
            }
            if (w != wide) {
                problem = "U+" + std::to_string(c) + " is not as wide as the rest of its block";
                return {};
            }
        }
        std::snprintf(line, sizeof line, "{0x%04X, 0x%04X, %d}, ", static_cast<unsigned>(b[0]),
                      static_cast<unsigned>(b[1]), wide);
        out += line;
    }
    out += "};\n\n";

    // What a pair changes: kerning and ligatures among the printable ASCII
    // characters, and after a ligature of two f.
    const auto ascii = [&](char32_t c) { return advances[c - 0x20]; };
    out += "// What a character adds when the next follows it, beyond its own width.\n";
    out += "constexpr Pair pairs[] = {\n";
    std::vector<std::vector<int>> pair(95, std::vector<int>(95, 0));
    for (char32_t a = 0x20; a < 0x7F; ++a) {
        for (char32_t b = 0x20; b < 0x7F; ++b) {
            int w = 0;
            if (!halves(utf8(a) + utf8(b), w)) {
                return {};
            }
            const int delta = w - ascii(a) - ascii(b);
            pair[a - 0x20][b - 0x20] = delta;
            if (delta != 0) {
                std::snprintf(line, sizeof line, "    {0x%02X, 0x%02X, %d},\n", static_cast<unsigned>(a),
                              static_cast<unsigned>(b), delta);
                out += line;
            }
        }
    }
    out += "};\n\n// After \"ff\": what the second f adds when the next follows it.\n";
    out += "constexpr Pair after_ff[] = {\n";
    int ff = 0;
    if (!halves("ff", ff)) {
        return {};
    }
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        int w = 0;
        if (!halves("ff" + utf8(c), w)) {
            return {};
        }
        const int delta = w - ff - ascii(c);
        if (delta != pair['f' - 0x20][c - 0x20]) {
            std::snprintf(line, sizeof line, "    {0x66, 0x%02X, %d},\n", static_cast<unsigned>(c), delta);
            out += line;
        }
    }
    out += "};\n";
    return out;
}

}  // namespace runner::text
