// Where a text may go onto a new line: the line-breaking classes of its
// characters and the rules between them, as pango (and so the snapshot)
// has them for the scripts a patch is written in. Plain code, so that the
// WebAssembly build decides the same breaks as the native one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace runner::text {

// One character of the text: its code point (an invalid byte reads as
// U+FFFD) and where its bytes begin.
struct Character {
    char32_t code = 0;
    size_t offset = 0;
};

std::vector<Character> characters(std::string_view utf8);

// For each character after the first, whether a line may begin with it;
// the first's entry is false. A mandatory break (a newline) is not among
// them: paragraphs are split before.
std::vector<bool> break_before(const std::vector<Character>& chars);

// Whether the character is a space a line may end with, left out of the
// width it needs.
bool is_white(char32_t c);

// Whether the character joins the one before it (a combining mark, a
// joiner, a variation selector): never a line's first.
bool is_joining(char32_t c);

// Whether a line broken between these two characters, inside a word,
// ends with a hyphen: between a letter of an alphabet and a letter, digit
// or joining underscore after it, as pango has it.
bool break_inserts_hyphen(char32_t before, char32_t after);

}  // namespace runner::text
