// The widths the snapshot's font gives each character, measured with
// pango as the snapshot lays text out, written as the table the scene
// breaks lines with (tools/text_widths.inc).
#pragma once

#include <string>

namespace runner::text {

// The table's source text, or an empty text and `problem` set when the
// installed fonts break what the table assumes.
std::string measured_table(std::string& problem);

}  // namespace runner::text
