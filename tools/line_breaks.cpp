/*
 * Finds where a line of text may break, using character classes and pair rules in the manner of
 * Unicode's line breaking algorithm. Text goes first through characters, which decodes UTF-8 into
 * code points with their byte offsets; break_before then looks up a class for each in a sorted
 * table and asks may_break about the positions after the first that do not hold a joining mark.
 * may_break is a chain of rules in which the first match decides, so their order carries meaning.
 * break_inserts_hyphen answers a separate question about two code points and does not use the
 * classes.
 */
#include "line_breaks.h"

#include <algorithm>
#include <iterator>

namespace runner::text {
namespace {

// The classes the rules tell apart; a character of any other is AL.
enum class Class : uint8_t {
    AL, NU, SP, BA, HY, B2, SY, IS, EX, CL, CP, OP, QU, ID, NS, IN, PR, PO, GL, ZW, WJ, CM, BB,
};

struct Range {
    char32_t first;
    char32_t last;
    Class cls;
};

// Sorted, without overlaps; whatever is not here is AL.
constexpr Range classes[] = {
    {0x0009, 0x0009, Class::BA}, {0x0020, 0x0020, Class::SP}, {0x0021, 0x0021, Class::EX},
    {0x0022, 0x0022, Class::QU}, {0x0024, 0x0024, Class::PR}, {0x0025, 0x0025, Class::PO},
    {0x0027, 0x0027, Class::QU}, {0x0028, 0x0028, Class::OP}, {0x0029, 0x0029, Class::CP},
    {0x002B, 0x002B, Class::PR}, {0x002C, 0x002C, Class::IS}, {0x002D, 0x002D, Class::HY},
    {0x002E, 0x002E, Class::IS}, {0x002F, 0x002F, Class::SY}, {0x0030, 0x0039, Class::NU},
    {0x003A, 0x003B, Class::IS}, {0x003F, 0x003F, Class::EX}, {0x005B, 0x005B, Class::OP},
    {0x005C, 0x005C, Class::PR}, {0x005D, 0x005D, Class::CP}, {0x007B, 0x007B, Class::OP},
    {0x007C, 0x007C, Class::BA}, {0x007D, 0x007D, Class::CL}, {0x00A0, 0x00A0, Class::GL},
    {0x00A1, 0x00A1, Class::OP}, {0x00A2, 0x00A2, Class::PO}, {0x00A3, 0x00A5, Class::PR},
    {0x00AB, 0x00AB, Class::QU}, {0x00AD, 0x00AD, Class::BA}, {0x00B0, 0x00B0, Class::PO},
    {0x00B1, 0x00B1, Class::PR}, {0x00B4, 0x00B4, Class::BB}, {0x00BB, 0x00BB, Class::QU},
    {0x00BF, 0x00BF, Class::OP}, {0x0300, 0x036F, Class::CM}, {0x037E, 0x037E, Class::IS},
    {0x0483, 0x0489, Class::CM}, {0x0589, 0x0589, Class::IS}, {0x1680, 0x1680, Class::BA},
    {0x1AB0, 0x1AFF, Class::CM}, {0x1DC0, 0x1DFF, Class::CM}, {0x2000, 0x2006, Class::BA},
    {0x2007, 0x2007, Class::GL}, {0x2008, 0x200A, Class::BA}, {0x200B, 0x200B, Class::ZW},
    {0x200C, 0x200D, Class::CM}, {0x2010, 0x2010, Class::BA}, {0x2011, 0x2011, Class::GL},
    {0x2012, 0x2013, Class::BA}, {0x2014, 0x2014, Class::B2}, {0x2018, 0x2019, Class::QU},
    {0x201A, 0x201A, Class::OP}, {0x201B, 0x201D, Class::QU}, {0x201E, 0x201E, Class::OP},
    {0x201F, 0x201F, Class::QU}, {0x2024, 0x2026, Class::IN}, {0x202F, 0x202F, Class::GL},
    {0x2030, 0x2037, Class::PO}, {0x2039, 0x203A, Class::QU}, {0x203C, 0x203D, Class::NS},
    {0x2044, 0x2044, Class::IS}, {0x2045, 0x2045, Class::OP}, {0x2046, 0x2046, Class::CL},
    {0x2047, 0x2049, Class::NS}, {0x2060, 0x2060, Class::WJ}, {0x207D, 0x207D, Class::OP},
    {0x207E, 0x207E, Class::CL}, {0x208D, 0x208D, Class::OP}, {0x208E, 0x208E, Class::CL},
    {0x20A0, 0x20A6, Class::PR}, {0x20A7, 0x20A7, Class::PO}, {0x20A8, 0x20B5, Class::PR},
    {0x20B6, 0x20B6, Class::PO}, {0x20B7, 0x20BA, Class::PR}, {0x20BB, 0x20BB, Class::PO},
    {0x20BC, 0x20BD, Class::PR}, {0x20BE, 0x20BE, Class::PO}, {0x20BF, 0x20CF, Class::PR},
    {0x20D0, 0x20FF, Class::CM}, {0x2103, 0x2103, Class::PO}, {0x2109, 0x2109, Class::PO},
    {0x2116, 0x2116, Class::PR}, {0x2212, 0x2213, Class::PR}, {0x22EF, 0x22EF, Class::IN},
    {0x2329, 0x2329, Class::OP}, {0x232A, 0x232A, Class::CL}, {0x2E80, 0x2FFF, Class::ID},
    {0x3000, 0x3000, Class::BA}, {0x3001, 0x3002, Class::CL}, {0x3003, 0x3004, Class::ID},
    {0x3005, 0x3005, Class::NS}, {0x3006, 0x3007, Class::ID}, {0x3008, 0x3008, Class::OP},
    {0x3009, 0x3009, Class::CL}, {0x300A, 0x300A, Class::OP}, {0x300B, 0x300B, Class::CL},
    {0x300C, 0x300C, Class::OP}, {0x300D, 0x300D, Class::CL}, {0x300E, 0x300E, Class::OP},
    {0x300F, 0x300F, Class::CL}, {0x3010, 0x3010, Class::OP}, {0x3011, 0x3011, Class::CL},
    {0x3012, 0x3013, Class::ID}, {0x3014, 0x3014, Class::OP}, {0x3015, 0x3015, Class::CL},
    {0x3016, 0x3016, Class::OP}, {0x3017, 0x3017, Class::CL}, {0x3018, 0x3018, Class::OP},
    {0x3019, 0x3019, Class::CL}, {0x301A, 0x301A, Class::OP}, {0x301B, 0x301B, Class::CL},
    {0x301C, 0x301C, Class::NS}, {0x301D, 0x301D, Class::OP}, {0x301E, 0x301F, Class::CL},
    {0x3020, 0x3029, Class::ID}, {0x302A, 0x302F, Class::CM}, {0x3030, 0x303A, Class::ID},
    {0x303B, 0x303C, Class::NS}, {0x303D, 0x3040, Class::ID}, {0x3041, 0x3041, Class::NS},
    {0x3042, 0x3042, Class::ID}, {0x3043, 0x3043, Class::NS}, {0x3044, 0x3044, Class::ID},
    {0x3045, 0x3045, Class::NS}, {0x3046, 0x3046, Class::ID}, {0x3047, 0x3047, Class::NS},
    {0x3048, 0x3048, Class::ID}, {0x3049, 0x3049, Class::NS}, {0x304A, 0x3062, Class::ID},
    {0x3063, 0x3063, Class::NS}, {0x3064, 0x3082, Class::ID}, {0x3083, 0x3083, Class::NS},
    {0x3084, 0x3084, Class::ID}, {0x3085, 0x3085, Class::NS}, {0x3086, 0x3086, Class::ID},
    {0x3087, 0x3087, Class::NS}, {0x3088, 0x308D, Class::ID}, {0x308E, 0x308E, Class::NS},
    {0x308F, 0x3094, Class::ID}, {0x3095, 0x3096, Class::NS}, {0x3097, 0x3098, Class::ID},
    {0x3099, 0x309A, Class::CM}, {0x309B, 0x309E, Class::NS}, {0x309F, 0x309F, Class::ID},
    {0x30A0, 0x30A1, Class::NS}, {0x30A2, 0x30A2, Class::ID}, {0x30A3, 0x30A3, Class::NS},
    {0x30A4, 0x30A4, Class::ID}, {0x30A5, 0x30A5, Class::NS}, {0x30A6, 0x30A6, Class::ID},
    {0x30A7, 0x30A7, Class::NS}, {0x30A8, 0x30A8, Class::ID}, {0x30A9, 0x30A9, Class::NS},
    {0x30AA, 0x30C2, Class::ID}, {0x30C3, 0x30C3, Class::NS}, {0x30C4, 0x30E2, Class::ID},
    {0x30E3, 0x30E3, Class::NS}, {0x30E4, 0x30E4, Class::ID}, {0x30E5, 0x30E5, Class::NS},
    {0x30E6, 0x30E6, Class::ID}, {0x30E7, 0x30E7, Class::NS}, {0x30E8, 0x30ED, Class::ID},
    {0x30EE, 0x30EE, Class::NS}, {0x30EF, 0x30F4, Class::ID}, {0x30F5, 0x30F6, Class::NS},
    {0x30F7, 0x30FA, Class::ID}, {0x30FB, 0x30FE, Class::NS}, {0x30FF, 0x31EF, Class::ID},
    {0x31F0, 0x31FF, Class::NS}, {0x3200, 0x4DBF, Class::ID}, {0x4E00, 0xA014, Class::ID},
    {0xA015, 0xA015, Class::NS}, {0xA016, 0xA4CF, Class::ID}, {0xAC00, 0xD7A3, Class::ID},
    {0xF900, 0xFAFF, Class::ID}, {0xFE00, 0xFE0F, Class::CM}, {0xFE10, 0xFE10, Class::IS},
    {0xFE11, 0xFE12, Class::CL}, {0xFE13, 0xFE14, Class::IS}, {0xFE15, 0xFE16, Class::EX},
    {0xFE17, 0xFE17, Class::OP}, {0xFE18, 0xFE18, Class::CL}, {0xFE19, 0xFE19, Class::IN},
    {0xFE20, 0xFE2F, Class::CM}, {0xFE30, 0xFE4F, Class::ID}, {0xFE50, 0xFE50, Class::CL},
    {0xFE52, 0xFE52, Class::CL}, {0xFE54, 0xFE55, Class::NS}, {0xFE56, 0xFE57, Class::EX},
    {0xFE59, 0xFE59, Class::OP}, {0xFE5A, 0xFE5A, Class::CL}, {0xFE5B, 0xFE5B, Class::OP},
    {0xFE5C, 0xFE5C, Class::CL}, {0xFE5D, 0xFE5D, Class::OP}, {0xFE5E, 0xFE5E, Class::CL},
    {0xFE69, 0xFE69, Class::PR}, {0xFE6A, 0xFE6A, Class::PO}, {0xFEFF, 0xFEFF, Class::WJ},
    {0xFF01, 0xFF01, Class::EX}, {0xFF02, 0xFF03, Class::ID}, {0xFF04, 0xFF04, Class::PR},
    {0xFF05, 0xFF05, Class::PO}, {0xFF06, 0xFF07, Class::ID}, {0xFF08, 0xFF08, Class::OP},
    {0xFF09, 0xFF09, Class::CL}, {0xFF0A, 0xFF0B, Class::ID}, {0xFF0C, 0xFF0C, Class::CL},
    {0xFF0D, 0xFF0D, Class::ID}, {0xFF0E, 0xFF0E, Class::CL}, {0xFF0F, 0xFF19, Class::ID},
    {0xFF1A, 0xFF1B, Class::NS}, {0xFF1C, 0xFF1E, Class::ID}, {0xFF1F, 0xFF1F, Class::EX},
    {0xFF20, 0xFF3A, Class::ID}, {0xFF3B, 0xFF3B, Class::OP}, {0xFF3C, 0xFF3C, Class::ID},
    {0xFF3D, 0xFF3D, Class::CL}, {0xFF3E, 0xFF5A, Class::ID}, {0xFF5B, 0xFF5B, Class::OP},
    {0xFF5C, 0xFF5C, Class::ID}, {0xFF5D, 0xFF5D, Class::CL}, {0xFF5E, 0xFF5E, Class::ID},
    {0xFF5F, 0xFF5F, Class::OP}, {0xFF60, 0xFF61, Class::CL}, {0xFF62, 0xFF62, Class::OP},
    {0xFF63, 0xFF64, Class::CL}, {0xFF65, 0xFF65, Class::NS}, {0xFF66, 0xFF66, Class::ID},
    {0xFF67, 0xFF70, Class::NS}, {0xFF71, 0xFF9D, Class::ID}, {0xFF9E, 0xFF9F, Class::NS},
    {0xFFA0, 0xFFDC, Class::ID}, {0xFFE0, 0xFFE0, Class::PO}, {0xFFE1, 0xFFE1, Class::PR},
    {0xFFE2, 0xFFE4, Class::ID}, {0xFFE5, 0xFFE6, Class::PR}, {0x1F000, 0x1FAFF, Class::ID},
    {0x20000, 0x3FFFD, Class::ID}, {0xE0100, 0xE01EF, Class::CM},
};

Class class_of(char32_t c) {
    // Finds the first range that starts after c; only the one before it can hold c. For '5' (0x35)
    // that is 0x30 to 0x39, so NU; for 'A' (0x41) it is 0x3F alone, which ends too early, so AL.
    const auto it = std::upper_bound(std::begin(classes), std::end(classes), c,
                                     [](char32_t v, const Range& r) { return v < r.first; });
    // Below 0x09, where the table starts, there is no earlier range to step back to.
    if (it == std::begin(classes)) {
        return Class::AL;
    }
    const Range& r = *std::prev(it);
    return c <= r.last ? r.cls : Class::AL;
}

// Wider than letters: whatever the table leaves out counts, such as '#' and '*'.
bool is_alpha(Class c) { return c == Class::AL; }

// Whether a line may begin at `i`, the classes before it (combining marks
// already folded into the character they join) given as `cls`.
bool may_break(const std::vector<Class>& cls, size_t i) {
    // Needs i of at least 1. The first rule below that matches gives the answer, so moving one
    // changes the result for pairs that two rules cover.
    const Class before = cls[i - 1];
    const Class after = cls[i];
    // The class before `i`, spaces skipped back over.
    size_t j = i - 1;
    // Without a space right before i, j stays at i - 1 and both classes are the same. In a text
    // that starts with spaces it can stop at 0, still on a space.
    while (j > 0 && cls[j] == Class::SP) {
        --j;
    }
    const Class before_spaces = cls[j];

    if (after == Class::SP || after == Class::ZW) return false;
    // A zero width space allows a break even across the spaces after it. It is tested ahead of the
    // bans below, so even a closing bracket may begin a line after one.
    if (before_spaces == Class::ZW && (before == Class::ZW || before == Class::SP)) return true;
    if (after == Class::CM) return false;
    if (before == Class::WJ || after == Class::WJ) return false;
    if (before == Class::GL) return false;
    if (after == Class::GL && before != Class::SP && before != Class::BA && before != Class::HY) return false;
    // These ban a break even when spaces come between, since the rule for spaces is further down:
    // in "a )" the bracket does not begin a line.
    if (after == Class::CL || after == Class::CP || after == Class::EX || after == Class::IS ||
        after == Class::SY) {
        return false;
    }
    // This rule and the next three look through the spaces to the class before them: in "( a" the
    // letter stays with its bracket although a space stands between.
    if (before_spaces == Class::OP) return false;
    if (before_spaces == Class::QU && after == Class::OP) return false;
    if ((before_spaces == Class::CL || before_spaces == Class::CP) && after == Class::NS) return false;
    if (before_spaces == Class::B2 && after == Class::B2) return false;
    // The turning point: a space that no rule above has claimed allows the break. From here on
    // `before` is not a space, so the rules below concern direct neighbours.
    if (before == Class::SP) return true;
    if (after == Class::QU || before == Class::QU) return false;
    // A hyphen stays with what comes before it, so "well-known" may break after its hyphen but not
    // ahead of it.
    if (after == Class::BA || after == Class::HY || after == Class::NS || before == Class::BB) return false;
    if (after == Class::IN) return false;
    if ((is_alpha(before) && after == Class::NU) || (before == Class::NU && is_alpha(after))) return false;
    if ((before == Class::PR && after == Class::ID) || (before == Class::ID && after == Class::PO)) return false;
    // With the next rule, keeps currency and percent signs attached to letters on either side, as
    // in "$a" and "a%".
    if ((before == Class::PR || before == Class::PO) && is_alpha(after)) return false;
    if (is_alpha(before) && (after == Class::PR || after == Class::PO)) return false;
    // Numbers: a sign, a number and what belongs to it stay together.
    if (after == Class::NU) {
        // Keeps "$5", "-5" and "55" whole: a line may break between a hyphen and a letter, but not
        // between a hyphen and a digit.
        if (before == Class::PR || before == Class::PO || before == Class::OP || before == Class::HY ||
            before == Class::NU) {
            return false;
        }
        if (before == Class::IS || before == Class::SY) {
            // Inside a number (1.5, 1/2) only.
            size_t k = i - 1;
            // Looks back for a digit before the separators. In "1.5" k starts at the point and
            // finds the 1, so no break; in "a.5" it finds only the letter, and a break before the
            // 5 is allowed. k > 0 keeps cls[k - 1] inside the vector.
            while (k > 0 && (cls[k] == Class::IS || cls[k] == Class::SY || cls[k] == Class::NU)) {
                if (cls[k - 1] == Class::NU) return false;
                --k;
            }
        }
    }
    if ((before == Class::CL || before == Class::CP || before == Class::NU) &&
        (after == Class::PO || after == Class::PR)) {
        if (before == Class::NU) return false;
        // A number closed by a bracket keeps its unit.
        size_t k = i - 1;
        while (k > 0 && (cls[k] == Class::CL || cls[k] == Class::CP)) --k;
        // Here k is on what the brackets closed. In "(5)%" it is the 5, so the sign stays; in
        // "(a)%" it is a letter, and a break before the sign is allowed.
        for (; k > 0 && (cls[k] == Class::NU || cls[k] == Class::IS || cls[k] == Class::SY); --k) {
            if (cls[k] == Class::NU) return false;
        }
        // The loop ends at index 0 without testing it, which matters for a number that starts the
        // text, as in "5)%".
        if (cls[k] == Class::NU) return false;
    }
    if ((before == Class::PO || before == Class::PR) && after == Class::OP) return false;
    if (is_alpha(before) && is_alpha(after)) return false;
    if (before == Class::IS && is_alpha(after)) return false;
    if ((is_alpha(before) || before == Class::NU) && after == Class::OP) return false;
    // Only CP, the ASCII round and square brackets: after a CL such as '}' a letter may begin a
    // line.
    if (before == Class::CP && (is_alpha(after) || after == Class::NU)) return false;
    // What no rule holds together may part, such as two ideographs.
    return true;
}

}  // namespace

std::vector<Character> characters(std::string_view s) {
    std::vector<Character> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length; 0 marks a byte that cannot start a sequence, such as a
        // stray continuation byte.
        const size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // What stays for a malformed or cut-off sequence: U+FFFD for one byte, with decoding
        // resumed at the next byte, so the loop moves on whatever the input.
        char32_t c = 0xFFFD;
        size_t used = 1;
        if (length == 1) {
            c = b;
        } else if (length > 1 && i + length <= s.size()) {
            // The mask drops the length bits of the lead byte: for E2 82 AC, 0xE2 & 0x0F is 2, and
            // two steps of six bits give 0x82 and then 0x20AC.
            char32_t v = b & (0x7F >> length);
            bool valid = true;
            for (size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(s[i + k]);
                valid = valid && (next & 0xC0) == 0x80;
                v = (v << 6) | (next & 0x3F);
            }
            // The smallest code point that needs a sequence of that length, indexed by the length:
            // C0 80 decodes to 0, below 0x80, and so gives two U+FFFD instead of a NUL.
            constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (valid && v >= least[length] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
                c = v;
                used = length;
            }
        }
        out.push_back({c, i});
        i += used;
    }
    return out;
}

// Leaves out spaces that forbid a break: U+2007 is cut from its range, and U+00A0 is not listed.
bool is_white(char32_t c) { return c == 0x20 || c == 0x09 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007); }

bool is_joining(char32_t c) { return class_of(c) == Class::CM; }

namespace {

// A letter of the Latin, Greek or Cyrillic alphabets.
bool is_alphabet_letter(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xAA || c == 0xB5 || c == 0xBA) return true;
    // Cuts out the multiplication and division signs, which sit among the letters.
    if (c >= 0xC0 && c <= 0x2AF) return c != 0xD7 && c != 0xF7;
    if (c >= 0x370 && c <= 0x3FF) return c != 0x375 && c != 0x37E && c != 0x384 && c != 0x385 && c != 0x387;
    if (c >= 0x400 && c <= 0x52F) return c < 0x482 || c > 0x489;
    return false;
}

bool is_connector(char32_t c) {
    return c == '_' || c == 0x203F || c == 0x2040 || c == 0x2054 || c == 0xFE33 || c == 0xFE34 ||
           (c >= 0xFE4D && c <= 0xFE4F) || c == 0xFF3F;
}

}  // namespace

bool break_inserts_hyphen(char32_t before, char32_t after) {
    // Not symmetric, as a letter has to come before the break: "a1" split in the middle gets a
    // hyphen, "1a" does not.
    return is_alphabet_letter(before) && (is_alphabet_letter(after) || (after >= '0' && after <= '9') || is_connector(after));
}

std::vector<bool> break_before(const std::vector<Character>& chars) {
    std::vector<Class> cls(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        // Resolved from left to right, as a mark copies the class already settled for its
        // neighbour: two marks after a letter both become AL.
        Class c = class_of(chars[i].code);
        // A joining mark takes the class of what it joins; at the start, or
        // after a space, it stands as a letter.
        if (c == Class::CM && i > 0 && cls[i - 1] != Class::SP && cls[i - 1] != Class::ZW) {
            c = cls[i - 1];
        } else if (c == Class::CM) {
            c = Class::AL;
        }
        cls[i] = c;
    }
    // The first entry stays false, as may_break needs a character before the position; an empty
    // text gives an empty result.
    std::vector<bool> out(chars.size(), false);
    for (size_t i = 1; i < chars.size(); ++i) {
        // A mark stays with what it joins.
        out[i] = !is_joining(chars[i].code) && may_break(cls, i);
    }
    return out;
}

}  // namespace runner::text
