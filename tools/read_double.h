// A decimal number as a double, read as std::from_chars reads it.
// Emscripten's C++ library reads no double with from_chars: there strtod
// reads it (in the only locale there is, "C"), refused first what strtod
// takes and from_chars does not (a sign of plus, spaces, hexadecimal).
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace runner {

inline std::from_chars_result read_double(const char* first, const char* last, double& d) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, d);
#else
    const std::string text(first, last);
    if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\v\f\rxX") != std::string::npos) {
        return {first, std::errc::invalid_argument};
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    std::from_chars_result r{first + (end - text.c_str()), std::errc()};
    if (end == text.c_str()) {
        r.ec = std::errc::invalid_argument;
    } else if (errno == ERANGE) {
        r.ec = std::errc::result_out_of_range;
    } else {
        d = value;
    }
    return r;
#endif
}

}  // namespace runner
