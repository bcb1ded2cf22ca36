// The script parser: any bytes as a script. It either reads the script or
// fails with "SCRIPT:LINE: ..." naming a line the script has; every step it
// reads, parsed again from its own text, is the same step.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "failure.h"
#include "script.h"
#include "support.h"

namespace {

// Goes to parse_script as the script's name and is the prefix check_failure expects back, so both
// must keep using this one constant.
constexpr std::string_view origin = "fuzz.txt";

// NaN is a value the host carries like any other: compare bits.
bool same_atom(const headless::Atom& a, const headless::Atom& b) {
    if (a.kind != b.kind) {
        return false;
    }
    // The kinds are equal here, so only the field that kind uses is compared; the others play no
    // part.
    switch (a.kind) {
    case headless::Atom::Kind::Long:
        return a.l == b.l;
    case headless::Atom::Kind::Float:
        // Comparing bits also tells 0.0 from -0.0, which == would call equal.
        return std::bit_cast<uint64_t>(a.f) == std::bit_cast<uint64_t>(b.f);
    case headless::Atom::Kind::Symbol:
        return a.s == b.s;
    case headless::Atom::Kind::Object:
        return a.o == b.o;
    case headless::Atom::Kind::Comma:
    case headless::Atom::Kind::Semicolon:
        return true;
    }
    return false;
}

// The four-iterator form of std::equal compares lengths too, so a list that merely starts like the
// other is not the same.
bool same_atoms(const headless::Atoms& a, const headless::Atoms& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_atom);
}

bool same_double(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// The line is left out, since a step parsed from its own text alone loses its place in the script.
// Arguments are compared as the atoms their text parses into, not as raw text.
bool same_step(const runner::Step& a, const runner::Step& b) {
    return a.kind == b.kind && a.text == b.text && same_double(a.point.x, b.point.x) &&
           same_double(a.point.y, b.point.y) && same_double(a.dx, b.dx) && same_double(a.dy, b.dy) &&
           a.modifiers == b.modifiers && a.keycode == b.keycode && a.character == b.character && a.name == b.name &&
           a.new_name == b.new_name && a.selector == b.selector && a.view == b.view &&
           same_atoms(headless::parse_atoms(a.args_text()), headless::parse_atoms(b.args_text()));
}

// One more than the newlines: empty text has 1 line and "a\n" has 2, so a failure may name the
// empty line after a final newline.
int line_count(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

// finding never returns, so each check can rely on the ones before it having passed.
void check_failure(const runner::Failure& failure, std::string_view text) {
    const std::string message = failure.what();
    const std::string prefix = std::string(origin) + ":";
    if (!message.starts_with(prefix)) {
        fuzz::finding("a script failure that does not name the script", message);
    }
    size_t end = prefix.size();
    int line = 0;
    while (end < message.size() && message[end] >= '0' && message[end] <= '9' && line < 1'000'000'000) {
        line = line * 10 + (message[end] - '0');
        ++end;
    }
    // For "fuzz.txt:12: bad" the prefix is 9 characters, the digits leave end at 11, ": " must
    // stand there, and the reason must begin at 13. A message of exactly 13 characters has no
    // reason.
    if (end == prefix.size() || message.compare(end, 2, ": ") != 0 || line < 1 || line > line_count(text) ||
        message.size() == end + 2) {
        fuzz::finding("a script failure without SCRIPT:LINE: and a reason", message);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<runner::Step> steps;
    try {
        steps = runner::parse_script(origin, text);
    } catch (const runner::Failure& failure) {
        // A Failure is a legitimate outcome once its form checks out; an exception of another type
        // is not caught and ends the process.
        check_failure(failure, text);
        return 0;
    }
    // Starting at 0 makes the first step's line at least 1. Lines must then strictly rise, so two
    // steps from one line are a finding as well.
    int last = 0;
    for (const auto& step : steps) {
        if (step.line <= last || step.line > line_count(text)) {
            fuzz::finding("steps out of the script's line order", step.text);
        }
        last = step.line;
        if (step.text.empty() || step.text.front() == '#' || step.text.find('\n') != std::string::npos) {
            fuzz::finding("a step from a line that holds none", step.text);
        }
        std::vector<runner::Step> again;
        try {
            again = runner::parse_script(origin, step.text);
        } catch (const runner::Failure& failure) {
            fuzz::finding("a step's own text does not parse again", failure.what());
        }
        // This must come before again.front(), which is undefined on an empty vector.
        if (again.size() != 1) {
            fuzz::finding("a step's own text parses into another number of steps", step.text);
        }
        runner::Step expected = step;
        expected.line = 1;
        if (!same_step(again.front(), expected)) {
            fuzz::finding("a step's own text parses into another step", step.text);
        }
    }
    return 0;
}
