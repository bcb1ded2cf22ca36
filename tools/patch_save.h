// The saver's parts, shared among its files: each part turns what the host
// changed into edits of the file's text, applied in one pass at the end.
//   patch_save_object.cpp  one JSON object's members changed, added, dropped, and
//                          edits written into a stretch of the text
//   patch_save_box.cpp     one box's changes since its baseline
//   patch_save_new.cpp     entries the run made, laid out as the list's own
//   patch_save_order.cpp   a box list written again in the host's order
//   patch_save.cpp         the walk over each patcher, and the file written
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "patch.h"

namespace runner::save {

// A stretch of the file's text and what stands there instead.
struct Edit {
    uint32_t begin = 0;
    uint32_t end = 0;
    std::string text;
};
using Edits = std::vector<Edit>;

[[noreturn]] void unsaveable(const std::filesystem::path& out, const std::string& box, const std::string& key,
                             const std::string& why);
bool finite(const headless::Atoms& atoms);
const headless::Atoms* lookup(const headless::Dict& dict, const std::string& key);
// A message box's contents or an object box's text: written as a person
// would type it, which must read back as the same atoms.
std::string typed_text(const headless::Atoms& atoms, const std::filesystem::path& out, const std::string& box,
                       const std::string& key);

using Spans = std::vector<std::pair<uint32_t, uint32_t>>;
Spans spans_of(const std::vector<Value>& values);
// The spans of a list's entries (or an object's members) dropped: each run
// of dropped entries goes with the separator before it, or after it when
// the run starts the list, so that what is left reads as the file would
// have been written without them.
void drop_runs(Edits& edits, const std::string& text, const Value& container, const Spans& spans,
               const std::vector<bool>& dropped);

// One object's changes (a box's, or a patcher's), gathered, then turned
// into edits of the text by finish(). A changed key keeps the file's list
// or scalar form and the text of its unchanged numbers; a key added goes
// last, laid out as the key before it.
class ObjectWriter {
public:
    ObjectWriter(const std::string& text, Edits& edits, const Value& object, std::string name,
                 const std::filesystem::path& out);

    bool has(const std::string& key) const { return find(key) >= 0; }
    void set(const std::string& key, const headless::Atoms& atoms);
    void set_text(const std::string& key, const std::string& text);
    // A key the object lacks, its value written as `text`.
    void add_text(const std::string& key, std::string text);
    void remove(const std::string& key);
    void finish();

private:
    int find(const std::string& key) const;
    void add(const std::string& key, std::string text);
    void atom_text(std::string& out, const std::string& key, const headless::Atom& atom) const;
    std::string list_text(const std::string& key, const headless::Atoms& atoms, const Value& shape) const;
    // Where the added keys go, and the gap and colon they are written with.
    struct Tail {
        uint32_t at;
        std::string gap;
        std::string colon;
        bool first;
    };
    Tail tail() const;

    const std::string& text_;  // the file's
    Edits& edits_;
    Value object_;
    std::vector<Value::Member> members_;
    std::vector<bool> dropped_;
    std::vector<std::pair<std::string, std::string>> added_;
    std::string name_;
    const std::filesystem::path& out_;
};

// A box of the file that still stands: what the host changed since the
// baseline. `part` holds the box's contents for the time of the call.
void write_changes(Patch& patch, const PatchBox& entry, pj::Document& part, Edits& edits,
                   const std::filesystem::path& out);

// How a list's entries and each entry's members are laid out: copied from
// an entry of the list when it has one, else the host's own layout.
struct Layout {
    std::string open;        // after the list's "[", before its first entry
    std::string separator;   // between two entries
    std::string close;       // after the last entry, before the "]"
    std::string entry_open;  // "{" and the space before the wrapping key
    std::string wrap_colon;  // between the wrapping key and its object
    std::string inner_open;  // "{" and the space before the first member
    std::string colon;       // between a member's key and value
    std::string comma;       // between two members
    std::string inner_close;
    std::string entry_close;
    std::string list_open = "[ ";
    std::string list_comma = ", ";
    std::string list_close = " ]";

    // The host's, for an entry `indent` tabs in.
    explicit Layout(size_t indent);
};

// A list of a patcher ("boxes", "lines"), or a null value where the
// patcher has none, with its entries as the file has them.
struct FileList {
    const PatchLevel& level;
    const char* key;
    Value list;
    std::vector<Value> entries;
};

Layout list_layout(const std::string& text, const FileList& list);
// The text of an entry the run made, laid out as `layout` says.
std::string new_box(const Layout& layout, const headless::Box& box, const std::string& id,
                    const std::filesystem::path& out);
std::string new_line(const Layout& layout, const std::string& from, int outlet, const std::string& to, int inlet,
                     const std::filesystem::path& out);
// A list's dropped entries and the entries added before its first one or
// after its last; a list left with none of its own is written whole, and a
// list the patcher lacks is added as its last key.
enum class Added { last, first };
void write_list(const std::string& text, const FileList& list, const Layout& layout, const std::vector<bool>& dropped,
                const std::vector<std::string>& added, Edits& edits, const std::filesystem::path& out,
                Added where = Added::last);

// How the host's order of a patcher's boxes, the front-most first, stands to
// the file's. `host` holds the file's entry of each box in the host's order,
// or none for a box the run made; `file` the places in Patch::boxes of the
// file's boxes in file order, and `dropped` which of those went.
enum class Order { kept, made_in_front, changed };
Order order_of(const std::vector<const PatchBox*>& host, const std::vector<uint32_t>& file,
               const std::vector<bool>& dropped);

// A box list the run reordered, written whole in the host's order once
// every edit inside its entries, those of patchers within included, is known.
struct Reordered {
    FileList list;
    Layout layout;
    std::vector<std::optional<Value>> entries;  // the file's entry, or none for the next made box
    std::vector<std::string> made;
};
// `host` as for order_of; `made` the texts of the boxes the run made, in the host's order.
Reordered reorder(const Patch& patch, const std::vector<const PatchBox*>& host, FileList list, Layout layout,
                  std::vector<std::string> made);
// Each list with the edits inside its entries written in, `reordered` in the
// order the patchers were walked.
void write_reordered(const std::string& text, const std::vector<Reordered>& reordered, Edits& edits);

// The text from `begin` to `end` with the edits that fall there written in,
// handed to `write` piece by piece; `edits` is sorted as it is applied.
void apply_edits(const std::string& text, uint32_t begin, uint32_t end, Edits& edits,
                 const std::function<void(const char*, size_t)>& write);

}  // namespace runner::save
