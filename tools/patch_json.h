// The patch file as read: its text kept whole and, over it, a flat tree of
// its values with the place of each in the text, so that saving can write
// the text back with only the changed values replaced.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner::pj {

enum class Kind : uint8_t { null, boolean, integer, unsigned_integer, real, string, array, object };

// One value. Containers are followed by their contents (an object's as key,
// value, key, value...); `next` is the index just past them. A patcher's
// boxes and lines are folded: each entry is one node whose contents are
// read on their own when asked for (read_part), so that the whole file's
// tree never stands in memory at once.
struct Node {
    Kind kind = Kind::null;
    bool unescaped : 1 = false;  // a string whose text is the file's own
    bool folded : 1 = false;     // a container read only on request
    uint16_t depth = 0;          // containers around it, counted from the file's top
    uint32_t begin = 0;  // first byte of the value's text
    uint32_t end = 0;    // one past its last byte
    uint32_t next = 0;
    union {
        bool b;
        int64_t i;
        uint64_t u;
        double d;
        struct {
            uint32_t offset;
            uint32_t size;
        } s;  // decoded text, in the file's text or the document's pool
    } v{};
};

struct Document;

// A value of a document, or none (a key the object lacks).
class Value {
public:
    Value() = default;
    Value(const Document* doc, uint32_t index) : doc_(doc), index_(index) {}

    explicit operator bool() const { return doc_ != nullptr; }
    uint32_t index() const { return index_; }
    const Document* doc() const { return doc_; }
    const Node& node() const;
    Kind kind() const { return doc_ != nullptr ? node().kind : Kind::null; }
    bool is_object() const { return *this && kind() == Kind::object; }
    bool is_array() const { return *this && kind() == Kind::array; }
    bool is_string() const { return *this && kind() == Kind::string; }
    // A box or line entry whose contents only read_part gives.
    bool is_folded() const { return (is_object() || is_array()) && node().folded; }
    bool is_number() const;
    bool is_integer() const;  // written without fraction or exponent, within 64 bits
    uint32_t begin() const { return node().begin; }
    uint32_t end() const { return node().end; }

    std::string_view str() const;  // decoded; empty for a non-string
    std::string string_or(std::string_view fallback) const;
    double number() const;
    int64_t integer() const;

    // Contents in order: an array's elements, an object's values.
    std::vector<Value> items() const;
    // An object's keys, each followed in the tree by its value.
    struct Member;
    std::vector<Member> members() const;
    size_t size() const;
    Value operator[](size_t i) const;
    // The first member of that name, or none.
    Value get(std::string_view key) const;
    Value first() const;  // first child, or none

private:
    const Document* doc_ = nullptr;
    uint32_t index_ = 0;
};

struct Value::Member {
    Value key;
    Value value;
};

struct Document {
    std::string text;  // the file's, for a whole file; empty for a part
    std::vector<Node> nodes;
    std::string pool;
    const Document* whole = nullptr;  // for a part: the document it was read from
    uint32_t first = 0;               // for a part: where it begins in the text
    uint16_t depth = 0;               // for a part: containers around it

    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The text every position refers to: the file's.
    const std::string& source() const { return whole != nullptr ? whole->source() : text; }
    Value root() const { return nodes.empty() ? Value() : Value(this, 0); }
};

struct ParseError {
    size_t offset = 0;
    std::string reason;  // in the person's words
};

// The longest text a document holds: its positions are 32 bits.
inline constexpr uint64_t most_text_bytes = UINT32_MAX - 1;
inline constexpr std::string_view too_large = "the file is too large";

// Reads `doc.text` without recursion; nesting past `max_depth` is an error.
std::optional<ParseError> parse(Document& doc, size_t max_depth);

// A value with its contents: a folded one's read into `part` (positions
// stay the file's; what is folded inside stays folded), any other as it
// is. The file was read whole already, so this cannot fail.
Value unfold(const Value& value, Document& part);

// 1-based line and column (in characters) of a byte of `text`.
std::pair<size_t, size_t> line_and_column(std::string_view text, size_t offset);

}  // namespace runner::pj
