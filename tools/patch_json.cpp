/*
 * Turns JSON text into a flat array of nodes, each holding its byte range in the text, and walks
 * that array for whoever reads it. `parse` runs the reader over a whole document, and `Builder`
 * appends one node per event, leaving the entries of a patcher's lists as single nodes. `unfold`
 * later runs the same `Builder` over one such entry's bytes, into a second document whose
 * positions still count from the start of the file. A `Value` is a document and an index, and
 * finds its contents through `next`. `parse` has to succeed first, since `unfold` takes the text
 * as already checked.
 */
#include "patch_json.h"

#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "read_double.h"

namespace runner::pj {
namespace {

// Builds the tree from the reader's events. The reader calls a container's
// start before taking its bracket and its end before taking the closing
// one; a scalar's event comes once the scalar is read: so a value ends at
// the stream's place and begins at the first byte after the previous token
// that is no space or separator. An entry of a patcher's "boxes" or
// "lines" becomes one folded node: the reader still checks its contents,
// but no node is kept for them.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    // Binds to the document's source text and starts at its `first`, so `whole`, `first` and
    // `depth` have to be set before a builder is made.
    Builder(Document& doc, const rapidjson::MemoryStream& in, size_t max_depth)
        : doc_(doc), text_(doc.source()), in_(in), max_depth_(max_depth), last_(doc.first) {}

    bool Null() { return scalar(Kind::null); }
    bool Bool(bool b) {
        if (skip_ > 0) {
            return true;
        }
        add(Kind::boolean).v.b = b;
        return true;
    }
    bool Int(int i) { return Int64(i); }
    bool Uint(unsigned u) { return Int64(u); }
    bool Int64(int64_t i) {
        if (skip_ == 0) {
            add(Kind::integer).v.i = i;
        }
        return true;
    }
    // Whatever fits a signed 64-bit integer becomes an `integer`, so only larger values are
    // `unsigned_integer`: 9223372036854775807 is the last of the former, 9223372036854775808 the
    // first of the latter.
    bool Uint64(uint64_t u) {
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return Int64(static_cast<int64_t>(u));
        }
        if (skip_ == 0) {
            add(Kind::unsigned_integer).v.u = u;
        }
        return true;
    }
    bool Double(double d) {
        if (skip_ == 0) {
            add(Kind::real).v.d = d;
        }
        return true;
    }
    // Numbers come as their text and are read here: the reader's own
    // full-precision conversion misbehaves on some inputs (0e-300 reaches
    // an undefined count of leading zeros), and from_chars rounds exactly.
    bool RawNumber(const char* s, rapidjson::SizeType size, bool) {
        const char* last = s + size;
        // Text without a point or exponent is tried as signed, then as unsigned; an integer too
        // long for both, such as 18446744073709551616, falls through and is kept as a double.
        if (std::find_if(s, last, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == last) {
            int64_t i = 0;
            if (const auto r = std::from_chars(s, last, i); r.ec == std::errc() && r.ptr == last) {
                return Int64(i);
            }
            uint64_t u = 0;
            if (const auto r = std::from_chars(s, last, u); r.ec == std::errc() && r.ptr == last) {
                return Uint64(u);
            }
        }
        double d = 0;
        const auto r = read_double(s, last, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Past the largest double is an error; below the smallest is zero, as the reader gives it.
            if (too_big(s, last)) {
                // The number is already consumed, so its length is taken off to point the error at
                // its first byte.
                too_big_at = here() - size;
                return false;
            }
            // Conversion is repeated just for the sign, which zero keeps: -1e-400 becomes -0.0.
            d = std::signbit(std::strtod(std::string(s, last).c_str(), nullptr)) ? -0.0 : 0.0;
        } else if (r.ec != std::errc() || r.ptr != last) {
            too_big_at = here() - size;
            return false;
        }
        return Double(d);
    }
    bool String(const char* s, rapidjson::SizeType size, bool) {
        if (skip_ > 0) {
            return true;
        }
        pending_ = Role::other;
        Node& n = add(Kind::string);
        n.v.s.size = size;
        // Text without escapes is its own decoded form: no copy.
        if (n.end - n.begin == size + 2) {
            // An escape takes more bytes than the text it decodes to, so a range equal to the
            // decoded size plus two quotes holds none. For "abc" at bytes 10 to 15, size 3, the
            // text starts at 11.
            n.unescaped = true;
            n.v.s.offset = n.begin + 1;
            return true;
        }
        // Taken before the append, this is where the decoded text will start. An offset stays good
        // when the pool grows and moves; a pointer would not.
        n.v.s.offset = static_cast<uint32_t>(doc_.pool.size());
        doc_.pool.append(s, size);
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType size, bool copy) {
        if (skip_ > 0) {
            return true;
        }
        const std::string_view key(s, size);
        String(s, size, copy);
        // Set after `String`, which adds the key's node but also clears `pending_`. Whether
        // "boxes" or "lines" really is a list to fold is decided in `open`, where the enclosing
        // container is known.
        pending_ = key == "patcher" ? Role::patcher : key == "boxes" || key == "lines" ? Role::list : Role::other;
        return true;
    }
    bool StartObject() { return open(Kind::object); }
    bool StartArray() { return open(Kind::array); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    // When a handler returns false the reader reports no more than that it was stopped; this flag
    // and the place below let `parse` say why.
    bool too_deep = false;
    std::optional<size_t> too_big_at;  // where a number past the largest double starts

private:
    // What a container is to the folding: a patcher, its list of boxes or
    // of lines, or anything else.
    enum class Role : uint8_t { other, patcher, list };

    // Out of range with a non-negative exponent, or with none, is too large.
    static bool too_big(const char* s, const char* last) {
        const char* e = std::find_if(s, last, [](char c) { return c == 'e' || c == 'E'; });
        return e == last || e + 1 == last || e[1] != '-';
    }
    // The stream counts from the start of its own bytes, which for a part is the folded entry: 20
    // bytes into an entry at byte 500 is 520.
    uint32_t here() const { return static_cast<uint32_t>(doc_.first + in_.Tell()); }

    // A scalar's event tells where it ends but not where it began. In `"a": 12` the last token
    // ended after the second quote, so the colon and the space are skipped and the 1 is found.
    uint32_t start_after_last() const {
        size_t p = last_;
        const std::string& t = text_;
        while (p < t.size() && (t[p] == ' ' || t[p] == '\t' || t[p] == '\n' || t[p] == '\r' || t[p] == ',' ||
                                t[p] == ':')) {
            ++p;
        }
        return static_cast<uint32_t>(p);
    }

    // A part adds the containers around its entry, so its nodes get the depth they would have in a
    // read of the whole file.
    uint16_t depth() const { return static_cast<uint16_t>(doc_.depth + open_.size()); }

    // The reference returned is good until the next node is added, which may move the array.
    // `next` is the node's own index plus one, as a scalar has no contents.
    Node& add(Kind kind) {
        Node n;
        n.kind = kind;
        n.depth = depth();
        n.begin = start_after_last();
        n.end = here();
        n.next = static_cast<uint32_t>(doc_.nodes.size() + 1);
        last_ = n.end;
        doc_.nodes.push_back(n);
        return doc_.nodes.back();
    }
    bool scalar(Kind kind) {
        if (skip_ == 0) {
            add(kind);
        }
        return true;
    }
    bool open(Kind kind) {
        // Counts the containers already open, folded ones included, so the limit holds inside
        // entries that get no nodes. With a limit of 2, `[[1]]` passes and a third bracket is
        // refused.
        if (open_.size() + skip_ >= max_depth_) {
            too_deep = true;
            return false;
        }
        if (skip_ > 0) {
            ++skip_;
            return true;
        }
        // With nothing open the parent is `other`, so the root of a part is not folded again and
        // its contents do get nodes. Boxes of a patcher further inside it are folded in their
        // turn.
        const Role parent = roles_.empty() ? Role::other : roles_.back();
        Role role = Role::other;
        if (kind == Kind::object && pending_ == Role::patcher) {
            role = Role::patcher;
        } else if (kind == Kind::array && pending_ == Role::list && parent == Role::patcher) {
            role = Role::list;
        }
        pending_ = Role::other;
        Node n;
        n.kind = kind;
        n.depth = depth();
        n.begin = here();
        last_ = n.begin + 1;
        if (parent == Role::list) {
            n.folded = true;
            // The folded container counts itself, so `close` reaches zero at its own closing
            // bracket: `{"box": {}}` takes the count through 1, 2, 1, 0. It is not put on `open_`
            // or `roles_`, so the list is still the parent for the next entry.
            skip_ = 1;
            folded_ = static_cast<uint32_t>(doc_.nodes.size());
            doc_.nodes.push_back(n);
            return true;
        }
        // Kept by index, since adding the contents may move the nodes. `end` and `next` stay zero
        // until `finish` fills them in.
        open_.push_back(static_cast<uint32_t>(doc_.nodes.size()));
        roles_.push_back(role);
        doc_.nodes.push_back(n);
        return true;
    }
    bool close() {
        if (skip_ > 0) {
            if (--skip_ == 0) {
                finish(doc_.nodes[folded_]);
            }
            return true;
        }
        Node& n = doc_.nodes[open_.back()];
        open_.pop_back();
        roles_.pop_back();
        finish(n);
        return true;
    }
    // The closing bracket is not yet taken, hence the one added to `end`. For a folded container
    // `next` comes out as its own index plus one, so it walks as if empty.
    void finish(Node& n) {
        n.end = here() + 1;
        n.next = static_cast<uint32_t>(doc_.nodes.size());
        last_ = n.end;
    }

    Document& doc_;
    const std::string& text_;
    const rapidjson::MemoryStream& in_;
    size_t max_depth_;
    // One past the last token, or past the last opening bracket.
    size_t last_ = 0;
    std::vector<uint32_t> open_;
    // Runs in step with `open_`: one role for each open container.
    std::vector<Role> roles_;
    Role pending_ = Role::other;  // what the last key names
    size_t skip_ = 0;             // containers open inside the folded one
    // Means something only while `skip_` is above zero.
    uint32_t folded_ = 0;
};

// A stop asked for by `Builder` has no case here and would read "not JSON", so `parse` looks at
// the builder's own flags first.
std::string reason_of(rapidjson::ParseErrorCode code) {
    switch (code) {
    case rapidjson::kParseErrorDocumentEmpty:
        return "the file holds no JSON value";
    case rapidjson::kParseErrorDocumentRootNotSingular:
        return "more text follows the end of the patch";
    case rapidjson::kParseErrorValueInvalid:
        return "a value was expected here";
    case rapidjson::kParseErrorObjectMissName:
        return "a key in double quotes was expected here";
    case rapidjson::kParseErrorObjectMissColon:
        return "a colon was expected after the key";
    case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
        return "a comma or a closing brace was expected here";
    case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
        return "a comma or a closing bracket was expected here";
    case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
        return "a \\u escape needs four hexadecimal digits";
    case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
        return "a \\u escape holds half a character";
    case rapidjson::kParseErrorStringEscapeInvalid:
        return "an unknown escape in a string";
    case rapidjson::kParseErrorStringMissQuotationMark:
        return "a string that is never closed";
    case rapidjson::kParseErrorStringInvalidEncoding:
        return "text that is not UTF-8";
    case rapidjson::kParseErrorNumberTooBig:
        return "a number too large for a double";
    case rapidjson::kParseErrorNumberMissFraction:
        return "digits were expected after the decimal point";
    case rapidjson::kParseErrorNumberMissExponent:
        return "digits were expected in the exponent";
    default:
        return "not JSON";
    }
}

}  // namespace

// The value must not be none, and the reference lasts until its document is read into again.
const Node& Value::node() const { return doc_->nodes[index_]; }

bool Value::is_number() const {
    if (!*this) {
        return false;
    }
    const Kind k = kind();
    return k == Kind::integer || k == Kind::unsigned_integer || k == Kind::real;
}

bool Value::is_integer() const { return *this && kind() == Kind::integer; }

// The view points into the file's text or, for a string with escapes, into the pool of the value's
// document. Reading another entry into the same part clears that pool, so copy the text to keep it
// longer.
std::string_view Value::str() const {
    if (!is_string()) {
        return {};
    }
    const Node& n = node();
    return std::string_view(n.unescaped ? doc_->source() : doc_->pool).substr(n.v.s.offset, n.v.s.size);
}

std::string Value::string_or(std::string_view fallback) const {
    return std::string(is_string() ? str() : fallback);
}

// Integers past 2^53 are rounded: 9007199254740993 gives 9007199254740992.
double Value::number() const {
    if (!is_number()) {
        return 0;
    }
    const Node& n = node();
    switch (n.kind) {
    case Kind::integer:
        return static_cast<double>(n.v.i);
    case Kind::unsigned_integer:
        return static_cast<double>(n.v.u);
    case Kind::real:
        return n.v.d;
    default:
        return 0;
    }
}

// Zero also stands for a real, an `unsigned_integer` and none, so ask `is_integer` where the
// difference matters.
int64_t Value::integer() const { return kind() == Kind::integer ? node().v.i : 0; }

// In `{"a": 1, "b": [2, 3]}` the nodes 1 to 6 are a, 1, b, the array, 2 and 3; this gives 2 and 4,
// as the array's `next` steps over its elements. A folded value gives an empty list until it is
// unfolded.
std::vector<Value> Value::items() const {
    std::vector<Value> out;
    if (!is_array() && !is_object()) {
        return out;
    }
    const bool object = kind() == Kind::object;
    const uint32_t stop = node().next;
    for (uint32_t i = index_ + 1; i < stop;) {
        if (object) {
            i = doc_->nodes[i].next;  // the key
        }
        out.emplace_back(doc_, i);
        i = doc_->nodes[i].next;
    }
    return out;
}

std::vector<Value::Member> Value::members() const {
    std::vector<Member> out;
    if (!is_object()) {
        return out;
    }
    const uint32_t stop = node().next;
    for (uint32_t i = index_ + 1; i < stop;) {
        const uint32_t value = doc_->nodes[i].next;
        out.push_back({Value(doc_, i), Value(doc_, value)});
        i = doc_->nodes[value].next;
    }
    return out;
}

size_t Value::size() const {
    if (!is_array() && !is_object()) {
        return 0;
    }
    size_t count = 0;
    const uint32_t stop = node().next;
    for (uint32_t i = index_ + 1; i < stop; i = doc_->nodes[i].next) {
        ++count;
    }
    return kind() == Kind::object ? count / 2 : count;
}

// Walks from the first element on each call, so `items` is the cheaper way through a long array.
// Past the end it gives none.
Value Value::operator[](size_t n) const {
    if (!is_array()) {
        return {};
    }
    const uint32_t stop = node().next;
    for (uint32_t i = index_ + 1; i < stop; i = doc_->nodes[i].next) {
        if (n-- == 0) {
            return Value(doc_, i);
        }
    }
    return {};
}

// Keys are compared decoded, so one written with escapes still matches. None gives none, which
// lets calls be chained without a check at each step.
Value Value::get(std::string_view key) const {
    if (!is_object()) {
        return {};
    }
    const uint32_t stop = node().next;
    for (uint32_t i = index_ + 1; i < stop;) {
        const uint32_t value = doc_->nodes[i].next;
        if (Value(doc_, i).str() == key) {
            return Value(doc_, value);
        }
        i = doc_->nodes[value].next;
    }
    return {};
}

// For an object this is its first key, not a value.
Value Value::first() const {
    if ((!is_array() && !is_object()) || node().next == index_ + 1) {
        return {};
    }
    return Value(doc_, index_ + 1);
}

std::optional<ParseError> parse(Document& doc, size_t max_depth) {
    // Checked before anything is read, since nodes hold positions in 32 bits and a longer text
    // would wrap them.
    if (doc.text.size() > most_text_bytes) {
        return ParseError{0, std::string(too_large)};
    }
    doc.nodes.clear();
    doc.pool.clear();
    doc.whole = nullptr;
    doc.first = 0;
    doc.depth = 0;
    rapidjson::MemoryStream in(doc.text.data(), doc.text.size());
    Builder builder(doc, in, max_depth);
    rapidjson::Reader reader;
    // The iterative mode keeps nesting off the call stack, and numbers as strings is what brings
    // them to `RawNumber`.
    constexpr unsigned flags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag;
    if (!reader.Parse<flags>(in, builder)) {
        if (builder.too_big_at) {
            return ParseError{*builder.too_big_at, reason_of(rapidjson::kParseErrorNumberTooBig)};
        }
        if (builder.too_deep) {
            return ParseError{reader.GetErrorOffset(),
                              "values nested deeper than " + std::to_string(max_depth) + " levels"};
        }
        return ParseError{reader.GetErrorOffset(), reason_of(reader.GetParseErrorCode())};
    }
    // A NUL byte ends the reader's input early.
    if (in.Tell() < doc.text.size() && doc.text.find_first_not_of(" \t\r\n", in.Tell()) != std::string::npos) {
        // The stream also answers NUL at its true end, so the reader cannot tell the two apart.
        // The NUL itself counts as more text here, even with nothing after it.
        return ParseError{in.Tell(), "more text follows the end of the patch"};
    }
    // Kept for the whole run: no room past what was read.
    doc.nodes.shrink_to_fit();
    doc.pool.shrink_to_fit();
    return std::nullopt;
}

Value unfold(const Value& folded, Document& part) {
    // Such a value comes back still belonging to its own document, with `part` left untouched.
    if (!folded.is_folded()) {
        return folded;
    }
    // `part` must not be the document the value lives in, whose nodes are needed below. Values
    // from an earlier read into `part` are no longer valid.
    part.nodes.clear();
    part.pool.clear();
    // `source` follows this pointer up to the file's text, so the document unfolded from has to
    // outlive the part.
    part.whole = folded.doc();
    part.first = folded.begin();
    part.depth = folded.node().depth;
    const std::string& text = part.source();
    rapidjson::MemoryStream in(text.data() + folded.begin(), folded.end() - folded.begin());
    // No depth limit and no encoding check: the read of the whole file already applied both to
    // these bytes.
    Builder builder(part, in, std::numeric_limits<size_t>::max());
    rapidjson::Reader reader;
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    reader.Parse<flags>(in, builder);
    return part.root();
}

std::pair<size_t, size_t> line_and_column(std::string_view text, size_t offset) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

}  // namespace runner::pj
