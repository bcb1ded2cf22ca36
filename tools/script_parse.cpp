// Reading the script. Every line is checked before anything runs, so a
// typo at the end cannot leave a half-played run behind.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

#include "failure.h"
#include "read_double.h"
#include "script.h"

namespace runner {
namespace {

// Views into the line being parsed, so a token must not outlive it. `end` lets `send` and `thread`
// take up the raw rest of the line from there.
struct Token {
    std::string_view text;
    size_t end = 0;  // offset just past it in the line
};

// No step but `send` and `thread` (which read the rest of the line
// themselves) takes more than this many words: past it, a line is split no
// further, so that a long message costs no list of its words.
constexpr size_t most_tokens = 8;

// Cuts at spaces and tabs, runs of them counting as one. The longest fixed form, wheel, has six
// words with its modifiers, so the limit of eight still lets one word too many show up in the
// count.
std::vector<Token> split(std::string_view line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size() && tokens.size() < most_tokens) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // Trailing blanks would otherwise add an empty token.
        if (i > start) {
            tokens.push_back({line.substr(start, i - start), i});
        }
    }
    return tokens;
}

// Also drops the carriage return of a Windows line ending. A line of blanks only gives an empty
// view, which callers skip.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// One kind of step as written: its word, how many arguments may follow, and the usage text shown
// when the count is wrong. An empty usage means it takes none.
struct Form {
    std::string_view name;
    Step::Kind kind;
    size_t min_args;
    size_t max_args;  // SIZE_MAX: any number
    std::string_view usage;
};

constexpr size_t any = std::numeric_limits<size_t>::max();

// The arguments of each shape of input step.
constexpr Form input_shape(const InputForm& input) {
    // Both bounds leave the word itself out; the larger one allows for the optional modifiers.
    switch (input.shape) {
    case InputForm::Shape::point:
        return {input.name, input.kind, 2, 3, "X Y [MODS]"};
    case InputForm::Shape::wheel:
        return {input.name, input.kind, 4, 5, "X Y DX DY [MODS]"};
    case InputForm::Shape::key:
        break;
    }
    return {input.name, input.kind, 2, 3, "CODE CHAR [MODS]"};
}

// The steps that are not input.
constexpr std::array other_forms{
    Form{"send", Step::Kind::send, 2, any, "NAME SELECTOR [ATOM...]"},
    Form{"view", Step::Kind::view, 1, 1, "N"},
    Form{"delete", Step::Kind::remove, 1, 1, "NAME"},
    Form{"rename", Step::Kind::rename, 2, 2, "NAME NEW"},
    Form{"hold", Step::Kind::hold, 0, 0, ""},
    Form{"idle", Step::Kind::idle, 0, 0, ""},
    Form{"thread", Step::Kind::thread, 1, any, "STEP"},
    Form{"advance", Step::Kind::advance, 1, 1, "MS"},
    Form{"closeview", Step::Kind::closeview, 1, 1, "N"},
    Form{"openview", Step::Kind::openview, 1, 1, "PATH"},
    Form{"get", Step::Kind::get, 2, 2, "NAME ATTR"},
    Form{"assist", Step::Kind::assist, 3, 3, "NAME inlet|outlet N"},
    Form{"queued", Step::Kind::queued, 0, 0, ""},
};

// Built at compile time from both tables, so an entry added to input_forms is accepted by the
// parser without a second list to keep in step.
constexpr auto forms = [] {
    std::array<Form, input_forms.size() + other_forms.size()> all{};
    size_t n = 0;
    for (const InputForm& input : input_forms) {
        all[n++] = input_shape(input);
    }
    for (const Form& form : other_forms) {
        all[n++] = form;
    }
    return all;
}();

// Turns the words of one line into values, or throws through `fail` with the place in front. It
// keeps only a view of the origin's name, so it must not outlive that string; parse_line makes one
// for each line.
class LineParser {
public:
    LineParser(std::string_view origin, int line) : origin_(origin), line_(line) {}

    // Never returns, which is why the readers below can go on after a check without handling the
    // failed case.
    [[noreturn]] void fail(const std::string& message) const {
        throw Failure(std::string(origin_) + ":" + std::to_string(line_) + ": " + message);
    }

    // Any decimal number a double holds, nan, inf and -inf included.
    double number(std::string_view what, std::string_view token) const {
        double value = 0;
        const auto [end, ec] = read_double(token.data(), token.data() + token.size(), value);
        // The number must use up the whole word: "12px" stops at the p and is refused. A value too
        // large or small is let through here to get its own message below.
        if (end != token.data() + token.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            fail(std::string(what) + " must be a number, not " + in_quotes(token));
        }
        if (ec == std::errc::result_out_of_range) {
            fail(std::string(what) + " is out of range: " + in_quotes(token));
        }
        return value;
    }

    // Too large is kept apart from not a number, so that a person who wrote twenty digits is told
    // about the range, not the spelling.
    enum class Parsed { ok, not_integer, out_of_range };

    // Decimal or 0x hexadecimal, with one minus sign at most; the magnitude
    // is read unsigned, so the smallest 64-bit integer needs no negation
    // that could overflow.
    static Parsed parse_integer(std::string_view token, int64_t* out) {
        std::string_view digits = token;
        const bool negative = !digits.empty() && digits.front() == '-';
        if (negative) {
            digits.remove_prefix(1);
        }
        int base = 10;
        // Needs a digit after the prefix: "0x" alone stays decimal and then fails on its x. The
        // sign is already gone, so "-0x10" is -16.
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            digits.remove_prefix(2);
        }
        const auto digit = [&](char c) {
            return (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        };
        // Checked before from_chars so that a second sign, as in "--5", or a plus is refused.
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), digit)) {
            return Parsed::not_integer;
        }
        uint64_t magnitude = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
        if (ec == std::errc::result_out_of_range) {
            return Parsed::out_of_range;
        }
        if (ec != std::errc() || end != digits.data() + digits.size()) {
            return Parsed::not_integer;
        }
        constexpr uint64_t largest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        // A negative number may reach one further than a positive one, as 64-bit integers do.
        if (magnitude > largest + (negative ? 1 : 0)) {
            return Parsed::out_of_range;
        }
        if (negative) {
            *out = magnitude == largest + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
        } else {
            *out = static_cast<int64_t>(magnitude);
        }
        return Parsed::ok;
    }

    // True for numbers too large as well, so `character` passes them to `integer`, which reports
    // the range.
    static bool is_integer(std::string_view token) {
        int64_t ignored = 0;
        return parse_integer(token, &ignored) != Parsed::not_integer;
    }

    int32_t integer(std::string_view what, std::string_view token) const {
        int64_t value = 0;
        const Parsed parsed = parse_integer(token, &value);
        if (parsed == Parsed::not_integer) {
            fail(std::string(what) + " must be an integer, not " + in_quotes(token));
        }
        // The narrower 32-bit limit applies to hexadecimal too: 0x7FFFFFFF is the largest
        // accepted, and 0x80000000 is out of range, not read as a negative number.
        if (parsed == Parsed::out_of_range || value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            fail(std::string(what) + " is out of range: " + in_quotes(token));
        }
        return static_cast<int32_t>(value);
    }

    // A number is the character's code; one character, or one in single
    // quotes ('1' for the digit), stands for itself.
    int32_t character(std::string_view token) const {
        // Tested first, since quotes are the only way to name a digit: '1' gives 49, while a bare
        // 1 gives code 1. Quotes around more than one character, as in '12', fall through to the
        // error.
        if (token.size() >= 3 && token.front() == '\'' && token.back() == '\'') {
            if (auto code = one_code_point(token.substr(1, token.size() - 2))) {
                return *code;
            }
        } else if (is_integer(token)) {
            // A lone minus sign has no digits, so it is no integer and is taken as a character in
            // the next branch.
            return integer("CHAR", token);
        } else if (auto code = one_code_point(token)) {
            return *code;
        }
        fail("CHAR must be a character code or one character, not " + in_quotes(token));
    }

private:
    // Decodes one UTF-8 sequence that must fill the whole view; empty text, two characters or a
    // broken sequence give nothing.
    static std::optional<int32_t> one_code_point(std::string_view s) {
        if (s.empty()) {
            return std::nullopt;
        }
        const auto b0 = static_cast<unsigned char>(s[0]);
        // The lead byte's top bits give the length; 0 marks a byte that cannot begin a sequence.
        size_t length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || s.size() != length) {
            return std::nullopt;
        }
        // Keeps the lead byte's payload bits, then adds six from each byte after it. For é, bytes
        // C3 A9: C3 & 1F is 3, and (3 << 6) | 29 hexadecimal is 233.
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

Step parse_line(std::string_view origin, int number, std::string_view line);

// What a thread step may run: a step that acts, not one about the script's own pace.
bool runs_on_a_thread(Step::Kind kind) {
    // A thread inside a thread is refused too, so a thread step holds exactly one acting step.
    return kind != Step::Kind::thread && kind != Step::Kind::hold && kind != Step::Kind::idle;
}

// What a person does, with the pointer, the keys or the patcher's window,
// reaches the host on its main thread only.
bool is_a_persons_input(Step::Kind kind) {
    // Every form in input_forms counts, so a new input step is barred from `thread` without a
    // change here.
    return input_form(kind) != nullptr || kind == Step::Kind::remove || kind == Step::Kind::rename ||
           kind == Step::Kind::closeview || kind == Step::Kind::openview;
}

// Needs a trimmed line with at least one word, since the first token is read unchecked; callers
// skip empty lines. Finds the form, checks the count, then fills only the fields its kind uses,
// leaving the others at their defaults. Calls itself for the step inside a `thread`.
Step parse_line(std::string_view origin, int number, std::string_view line) {
    const LineParser p(origin, number);
    const auto tokens = split(line);
    // The word must match exactly, capitals included.
    const auto form = std::find_if(forms.begin(), forms.end(), [&](const Form& f) { return f.name == tokens[0].text; });
    if (form == forms.end()) {
        p.fail("unknown step " + in_quotes(tokens[0].text));
    }
    const size_t args = tokens.size() - 1;
    // With the count settled here, the argument reads below need no bounds checks of their own,
    // apart from the optional ones.
    if (args < form->min_args || args > form->max_args) {
        p.fail(std::string(form->name) + (form->usage.empty() ? " takes no arguments" : " takes " + std::string(form->usage)));
    }
    Step step;
    step.kind = form->kind;
    step.line = number;
    step.text = std::string(line);
    const auto arg = [&](size_t i) { return tokens[i + 1].text; };
    // Input steps are read by shape, not kind, so a new one with a known shape needs no case here.
    if (const InputForm* input = input_form(step.kind)) {
        switch (input->shape) {
        case InputForm::Shape::point:
            step.point = {p.number("X", arg(0)), p.number("Y", arg(1))};
            step.modifiers = args > 2 ? p.integer("MODS", arg(2)) : 0;
            break;
        case InputForm::Shape::wheel:
            step.point = {p.number("X", arg(0)), p.number("Y", arg(1))};
            step.dx = p.number("DX", arg(2));
            step.dy = p.number("DY", arg(3));
            step.modifiers = args > 4 ? p.integer("MODS", arg(4)) : 0;
            break;
        case InputForm::Shape::key:
            step.keycode = p.integer("CODE", arg(0));
            step.character = p.character(arg(1));
            step.modifiers = args > 2 ? p.integer("MODS", arg(2)) : 0;
            break;
        }
        return step;
    }
    switch (step.kind) {
    case Step::Kind::send: {
        step.name = std::string(arg(0));
        // The rest is a message as the host reads one: quotes and all. It is
        // read here to be checked, and held as its text: a long message
        // costs no list of atoms until it is sent.
        const size_t message_at = tokens[1].end;
        headless::AtomReader reader(line.substr(message_at));
        headless::Atom first;
        // The count above only proves that a word follows; a rest in which the reader finds no
        // atom is refused here.
        if (!reader.next(first)) {
            p.fail("send takes " + std::string(form->usage));
        }
        const size_t after_first = message_at + reader.offset();
        size_t count = 1;
        // Stops two past the limit: one for a selector, which does not count, and one to prove the
        // message too long. The rest of a huge line is never read.
        for (headless::Atom atom; count < most_send_atoms + 2 && reader.next(atom);) {
            ++count;
        }
        step.args_at = message_at;
        // A leading symbol is the selector and the arguments start after it. In "send box set 5"
        // the selector is set, with one argument.
        if (first.kind == headless::Atom::Kind::Symbol) {
            step.selector = first.s;
            step.args_at = after_first;
            --count;
        } else if (count > 1) {
            // A message that begins with a number has no selector of its own, so the number stays
            // an argument: "1 2" becomes a list of two, and a lone 5 an int.
            step.selector = "list";
        } else {
            step.selector = first.kind == headless::Atom::Kind::Float ? "float" : "int";
        }
        if (count > most_send_atoms) {
            p.fail("send takes at most " + std::to_string(most_send_atoms) +
                   " atoms after the selector; this message has more");
        }
        break;
    }
    case Step::Kind::view: {
        const int32_t n = p.integer("N", arg(0));
        // Only the sign can be checked here; whether the view exists is known when the step is
        // played.
        if (n < 0) {
            p.fail("N must be a view number, 0 or more, not " + std::to_string(n));
        }
        step.view = n;
        break;
    }
    case Step::Kind::remove:
    case Step::Kind::openview:
        step.name = std::string(arg(0));
        break;
    case Step::Kind::rename:
        step.name = std::string(arg(0));
        step.new_name = std::string(arg(1));
        break;
    case Step::Kind::hold:
    case Step::Kind::idle:
    case Step::Kind::queued:
        break;
    case Step::Kind::thread: {
        // The inner step is parsed from its own trimmed text, so its `text` and `args_at` agree
        // with each other and not with the outer line. At least one argument is certain, so that
        // text is not empty.
        Step inner = parse_line(origin, number, trim(line.substr(tokens[0].end)));
        if (!runs_on_a_thread(inner.kind)) {
            p.fail("thread cannot run " + in_quotes(tokens[1].text));
        }
        // Of the steps left, `send`, `view`, `advance`, `get`, `assist` and `queued` pass.
        if (is_a_persons_input(inner.kind)) {
            p.fail("thread cannot run " + in_quotes(tokens[1].text) +
                   ": a person's input arrives on the main thread; to reach a box from the scheduler thread, "
                   "use thread send NAME SELECTOR [ATOM...]");
        }
        step.inner.push_back(std::move(inner));
        break;
    }
    case Step::Kind::advance:
        step.ms = p.number("MS", arg(0));
        // `number` accepts nan and inf. The negated comparison catches nan and negatives, the
        // second test inf.
        if (!(step.ms >= 0) || !std::isfinite(step.ms)) {
            p.fail("MS must be a time in ms, 0 or more, not " + in_quotes(arg(0)));
        }
        break;
    case Step::Kind::closeview: {
        const int32_t n = p.integer("N", arg(0));
        if (n < 0) {
            p.fail("N must be a view number, 0 or more, not " + std::to_string(n));
        }
        step.view = n;
        break;
    }
    case Step::Kind::get:
        step.name = std::string(arg(0));
        step.attribute = std::string(arg(1));
        break;
    case Step::Kind::assist: {
        step.name = std::string(arg(0));
        // Anything but the two exact words is refused, so the comparison below can take "not
        // outlet" to mean inlet.
        if (arg(1) != "inlet" && arg(1) != "outlet") {
            p.fail("assist takes " + std::string(form->usage) + ", not " + in_quotes(arg(1)));
        }
        step.outlet = arg(1) == "outlet";
        const int32_t n = p.integer("N", arg(2));
        if (n < 0) {
            p.fail("N must be an inlet or outlet number, 0 or more, not " + std::to_string(n));
        }
        step.index = n;
        break;
    }
    default:  // input: read above, by its shape
        break;
    }
    return step;
}

}  // namespace

// Parses the whole text before returning, so a bad line anywhere throws and no steps come back.
std::vector<Step> parse_script(std::string_view origin, std::string_view text) {
    std::vector<Step> steps;
    // A UTF-8 byte order mark would otherwise stick to the first word and make it unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // Blank and comment lines are counted too, so that messages give the line an editor shows.
        ++number;
        const size_t newline = text.find('\n', pos);
        const size_t end = newline == std::string_view::npos ? text.size() : newline;
        const std::string_view line = trim(text.substr(pos, end - pos));
        // Without a final newline this goes one past the end, which ends the loop.
        pos = end + 1;
        // A # makes a comment only at the start of a line; later on it belongs to the step's
        // arguments.
        if (!line.empty() && line.front() != '#') {
            steps.push_back(parse_line(origin, number, line));
        }
    }
    return steps;
}

// Binary, so line endings arrive as they are on any platform; `trim` takes off the carriage
// return.
ScriptReader::ScriptReader(const std::filesystem::path& path, std::string shown)
    : path_(std::move(shown)), in_(path, std::ios::binary) {
    if (!in_) {
        throw Failure(path_ + ": cannot read the file");
    }
}

// Skips blank and comment lines, counting them. `step` is replaced whole, so nothing is left in it
// from the one before, and it is untouched when the end is reached.
bool ScriptReader::next(Step& step) {
    while (std::getline(in_, line_)) {
        std::string_view text = line_;
        // Only before the first line, so the test must come before the counter goes up.
        if (number_ == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") {
            text.remove_prefix(3);
        }
        ++number_;
        text = trim(text);
        if (!text.empty() && text.front() != '#') {
            // `text` looks into line_, which the next call overwrites; the step keeps its own
            // copies.
            step = parse_line(path_, number_, text);
            return true;
        }
    }
    // getline stops the same way at the end and on a read error. Only the second may throw, or a
    // script cut short would pass for a finished one.
    if (in_.bad()) {
        throw Failure(path_ + ": cannot read the file");
    }
    return false;
}

// Goes through the same reader that plays the script, so both accept the same lines; the first
// malformed one throws.
ScriptShape check_script(const std::filesystem::path& path, const std::string& shown) {
    ScriptShape shape;
    ScriptReader reader(path, shown);
    Step step;
    while (reader.next(step)) {
        // The line of the last step, not of the file's last line: comments after it do not count,
        // and a script without steps leaves 0.
        shape.last_line = step.line;
        // Looking at top-level steps is enough, since a rename cannot stand inside a thread step.
        // The width is in bytes.
        if (step.kind == Step::Kind::rename) {
            shape.widest_name = std::max(shape.widest_name, step.new_name.size());
        }
    }
    return shape;
}

}  // namespace runner
