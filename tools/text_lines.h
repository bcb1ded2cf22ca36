// A text's lines at a width: the one place that decides where a wrapped
// text breaks, for every painter of the scene. The widths are the
// snapshot's font's, as pango measures them (text_widths.inc), so a line
// the snapshot draws is one that fits there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runner::text {

// The lines of `text` in `width` view units: each paragraph (a newline, a
// carriage return, or both, ends one) broken at the last place a line may
// break before it would overflow, one space there left out of the width
// and the spaces there off the line; a word wider than a line alone broken
// between its characters, one at least to a line, with a hyphen where the
// break falls inside a word.
std::vector<std::string> lines(std::string_view text, double width);

// The width `text` takes on one line, in view units.
double width(std::string_view text);

}  // namespace runner::text
