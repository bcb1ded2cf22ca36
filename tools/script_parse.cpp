// Reading the script. Every line is checked before anything runs, so a
// typo at the end cannot leave a half-played run behind.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "failure.h"
#include "script.h"

namespace runner {
namespace {

struct Token {
    std::string_view text;
    size_t end = 0;  // offset just past it in the line
};

std::vector<Token> split(std::string_view line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            tokens.push_back({line.substr(start, i - start), i});
        }
    }
    return tokens;
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

struct Form {
    std::string_view name;
    Step::Kind kind;
    size_t min_args;
    size_t max_args;  // SIZE_MAX: any number
    std::string_view usage;
};

constexpr size_t any = std::numeric_limits<size_t>::max();

constexpr std::array forms{
    Form{"press", Step::Kind::press, 2, 3, "X Y [MODS]"},
    Form{"drag", Step::Kind::drag, 2, 3, "X Y [MODS]"},
    Form{"release", Step::Kind::release, 2, 3, "X Y [MODS]"},
    Form{"move", Step::Kind::move, 2, 3, "X Y [MODS]"},
    Form{"doubleclick", Step::Kind::doubleclick, 2, 3, "X Y [MODS]"},
    Form{"wheel", Step::Kind::wheel, 4, 5, "X Y DX DY [MODS]"},
    Form{"key", Step::Kind::key, 2, 3, "CODE CHAR [MODS]"},
    Form{"keyup", Step::Kind::keyup, 2, 3, "CODE CHAR [MODS]"},
    Form{"send", Step::Kind::send, 2, any, "NAME SELECTOR [ATOM...]"},
    Form{"view", Step::Kind::view, 1, 1, "N"},
    Form{"delete", Step::Kind::remove, 1, 1, "NAME"},
    Form{"rename", Step::Kind::rename, 2, 2, "NAME NEW"},
    Form{"hold", Step::Kind::hold, 0, 0, ""},
    Form{"idle", Step::Kind::idle, 0, 0, ""},
};

class LineParser {
public:
    LineParser(std::string_view origin, int line) : origin_(origin), line_(line) {}

    [[noreturn]] void fail(const std::string& message) const {
        throw Failure(std::string(origin_) + ":" + std::to_string(line_) + ": " + message);
    }

    double number(std::string_view what, std::string_view token) const {
        double value = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
            fail(std::string(what) + " must be a number, not \"" + std::string(token) + "\"");
        }
        return value;
    }

    std::optional<int64_t> try_integer(std::string_view token) const {
        int base = 10;
        std::string_view digits = token;
        bool negative = false;
        if (!digits.empty() && digits.front() == '-') {
            negative = true;
            digits.remove_prefix(1);
        }
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            digits.remove_prefix(2);
        }
        int64_t value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        return negative ? -value : value;
    }

    int32_t integer(std::string_view what, std::string_view token) const {
        const auto value = try_integer(token);
        if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) {
            fail(std::string(what) + " must be an integer, not \"" + std::string(token) + "\"");
        }
        return static_cast<int32_t>(*value);
    }

    // A number is the character's code; one character, or one in single
    // quotes ('1' for the digit), stands for itself.
    int32_t character(std::string_view token) const {
        if (token.size() >= 3 && token.front() == '\'' && token.back() == '\'') {
            if (auto code = one_code_point(token.substr(1, token.size() - 2))) {
                return *code;
            }
        } else if (try_integer(token)) {
            return integer("CHAR", token);
        } else if (auto code = one_code_point(token)) {
            return *code;
        }
        fail("CHAR must be a character code or one character, not \"" + std::string(token) + "\"");
    }

private:
    static std::optional<int32_t> one_code_point(std::string_view s) {
        if (s.empty()) {
            return std::nullopt;
        }
        const auto b0 = static_cast<unsigned char>(s[0]);
        size_t length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || s.size() != length) {
            return std::nullopt;
        }
        int32_t code = length == 1 ? b0 : b0 & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            const auto b = static_cast<unsigned char>(s[i]);
            if ((b >> 6) != 0x2) {
                return std::nullopt;
            }
            code = (code << 6) | (b & 0x3F);
        }
        return code;
    }

    std::string_view origin_;
    int line_;
};

Step parse_line(std::string_view origin, int number, std::string_view line) {
    const LineParser p(origin, number);
    const auto tokens = split(line);
    const auto form = std::find_if(forms.begin(), forms.end(), [&](const Form& f) { return f.name == tokens[0].text; });
    if (form == forms.end()) {
        p.fail("unknown step \"" + std::string(tokens[0].text) + "\"");
    }
    const size_t args = tokens.size() - 1;
    if (args < form->min_args || args > form->max_args) {
        p.fail(std::string(form->name) + (form->usage.empty() ? " takes no arguments" : " takes " + std::string(form->usage)));
    }
    Step step;
    step.kind = form->kind;
    step.line = number;
    step.text = std::string(line);
    const auto arg = [&](size_t i) { return tokens[i + 1].text; };
    switch (step.kind) {
    case Step::Kind::press:
    case Step::Kind::drag:
    case Step::Kind::release:
    case Step::Kind::move:
    case Step::Kind::doubleclick:
        step.point = {p.number("X", arg(0)), p.number("Y", arg(1))};
        step.modifiers = args > 2 ? p.integer("MODS", arg(2)) : 0;
        break;
    case Step::Kind::wheel:
        step.point = {p.number("X", arg(0)), p.number("Y", arg(1))};
        step.dx = p.number("DX", arg(2));
        step.dy = p.number("DY", arg(3));
        step.modifiers = args > 4 ? p.integer("MODS", arg(4)) : 0;
        break;
    case Step::Kind::key:
    case Step::Kind::keyup:
        step.keycode = p.integer("CODE", arg(0));
        step.character = p.character(arg(1));
        step.modifiers = args > 2 ? p.integer("MODS", arg(2)) : 0;
        break;
    case Step::Kind::send: {
        step.name = std::string(arg(0));
        // The rest is a message as the host reads one: quotes and all.
        step.atoms = headless::parse_atoms(line.substr(tokens[1].end));
        if (step.atoms.empty()) {
            p.fail("send takes " + std::string(form->usage));
        }
        const auto& first = step.atoms.front();
        if (first.kind == headless::Atom::Kind::Symbol) {
            step.selector = first.s;
            step.atoms.erase(step.atoms.begin());
        } else if (step.atoms.size() > 1) {
            step.selector = "list";
        } else {
            step.selector = first.kind == headless::Atom::Kind::Float ? "float" : "int";
        }
        break;
    }
    case Step::Kind::view: {
        const int32_t n = p.integer("N", arg(0));
        if (n < 0) {
            p.fail("N must be a view number, 0 or more, not " + std::to_string(n));
        }
        step.view = n;
        break;
    }
    case Step::Kind::remove:
        step.name = std::string(arg(0));
        break;
    case Step::Kind::rename:
        step.name = std::string(arg(0));
        step.new_name = std::string(arg(1));
        break;
    case Step::Kind::hold:
    case Step::Kind::idle:
        break;
    }
    return step;
}

}  // namespace

std::vector<Step> parse_script(std::string_view origin, std::string_view text) {
    std::vector<Step> steps;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        ++number;
        const size_t newline = text.find('\n', pos);
        const size_t end = newline == std::string_view::npos ? text.size() : newline;
        const std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (!line.empty() && line.front() != '#') {
            steps.push_back(parse_line(origin, number, line));
        }
    }
    return steps;
}

std::vector<Step> read_script(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure(path + ": cannot read the file");
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse_script(path, text);
}

}  // namespace runner
