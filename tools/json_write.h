// JSON values appended to a buffer the caller keeps and reuses: the one
// writer behind the saved patch's values and the trace's JSON lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "headless/host.h"

namespace runner::json {

// What JSON cannot hold (text that is not UTF-8, a number that is not
// finite, an object): a saved file refuses it, since it would not read back
// as it was; a trace line stands something in for it and is still written.
enum class Mode { strict, lenient };

void integer(std::string& out, int64_t v);
// The JSON library's shortest form, whole numbers with ".0". Not finite:
// lenient writes null, strict writes nothing and returns false.
bool number(std::string& out, double v, Mode mode);
// Quoted and escaped as the JSON library escapes. A broken UTF-8 sequence:
// lenient writes one U+FFFD for it and reads the byte that broke it again
// as the start of the next; strict writes nothing and returns false.
bool string(std::string& out, std::string_view s, Mode mode);
// An object atom: null in a file, {"object":null} in the trace.
bool atom(std::string& out, const headless::Atom& a, Mode mode);

}  // namespace runner::json
