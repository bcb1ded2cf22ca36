// Saving: the file's text as it was read, with only what the host changed
// written over the text of those values. Keys keep their places; a changed
// key keeps the file's list or scalar form and the text of its unchanged
// numbers; a key the host added goes last, laid out as the key before it.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <cmath>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "failure.h"
#include "json_write.h"
#include "patch.h"

namespace runner {
namespace {

const headless::Atoms* lookup(const headless::Dict& dict, const std::string& key) {
    auto it = std::find_if(dict.begin(), dict.end(), [&](const auto& kv) { return kv.first == key; });
    return it == dict.end() ? nullptr : &it->second;
}

// Where the words of a box's text lie, split as the host splits a typed
// message, so that one word can be replaced and the rest left as written.
struct Word {
    size_t begin = 0;
    size_t end = 0;
};

std::vector<Word> words_of(const std::string& text) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        if (i >= text.size()) {
            break;
        }
        Word word{i, i};
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                i += text[i] == '\\' && i + 1 < text.size() ? 1 : 0;
            }
            i = std::min(i + 1, text.size());
        } else {
            for (; i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])); ++i) {
                i += text[i] == '\\' && i + 1 < text.size() ? 1 : 0;
            }
        }
        word.end = i;
        words.push_back(word);
    }
    return words;
}

// As the loader reads the text: a word that parses to a symbol `@name`.
std::optional<std::string> attribute_of(const std::string& text, const Word& word) {
    const headless::Atoms atoms =
        headless::parse_atoms(std::string_view(text).substr(word.begin, word.end - word.begin));
    if (atoms.size() != 1 || atoms[0].kind != headless::Atom::Kind::Symbol || atoms[0].s.size() < 2 ||
        atoms[0].s.front() != '@') {
        return std::nullopt;
    }
    return atoms[0].s.substr(1);
}

// Writes `values` in place of what follows each `@key` of an object box's
// text; false when the text sets no such attribute.
bool rewrite_text_attribute(std::string& text, const std::string& key, const headless::Atoms& values) {
    const std::vector<Word> words = words_of(text);
    bool found = false;
    // From the end, so that earlier places stay valid as the text changes.
    for (size_t i = words.size(); i-- > 1;) {
        if (attribute_of(text, words[i]) != key) {
            continue;
        }
        size_t last = i;
        while (last + 1 < words.size() && !attribute_of(text, words[last + 1])) {
            ++last;
        }
        const std::string written = headless::atoms_text(values);
        if (last == i) {
            text.insert(words[i].end, written.empty() ? "" : " " + written);
        } else {
            text.replace(words[i + 1].begin, words[last].end - words[i + 1].begin, written);
        }
        found = true;
    }
    return found;
}


struct Edit {
    uint32_t begin = 0;
    uint32_t end = 0;
    std::string text;
};

// The spans of a list's entries (or an object's members) dropped: each run
// of dropped entries goes with the separator before it, or after it when
// the run starts the list, so that what is left reads as the file would
// have been written without them.
void drop_runs(std::vector<Edit>& edits, const std::string* text, const Value& container, const std::vector<std::pair<uint32_t, uint32_t>>& spans,
               const std::vector<bool>& dropped) {
    const size_t n = spans.size();
    for (size_t i = 0; i < n;) {
        if (!dropped[i]) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < n && dropped[j + 1]) {
            ++j;
        }
        if (i > 0) {
            edits.push_back({spans[i - 1].second, spans[j].second, {}});
        } else if (j + 1 < n) {
            edits.push_back({spans[0].first, spans[j + 1].first, {}});
        } else {
            // Emptied, as the host writes an empty list: "[ ]" where the file had a space after the bracket.
            const char after = container.begin() + 1 < container.end() ? (*text)[container.begin() + 1] : ']';
            edits.push_back({container.begin() + 1, container.end() - 1, after == ' ' ? " " : ""});
        }
        i = j + 1;
    }
}

[[noreturn]] void unsaveable(const std::filesystem::path& out, const std::string& box, const std::string& key,
                             const std::string& why) {
    throw Failure(out.string() + ": cannot write the patch: box " + box + " \"" + key + "\": " + why);
}

bool finite(const headless::Atoms& atoms) {
    return std::all_of(atoms.begin(), atoms.end(), [](const headless::Atom& a) {
        return a.kind != headless::Atom::Kind::Float || std::isfinite(a.f);
    });
}

// The same value as far as the file goes: equal numbers keep their text.
bool same_value(const Value& written, const headless::Atom& atom) {
    const auto before = atom_of(written);
    if (!before) {
        return false;
    }
    const auto numeric = [](const headless::Atom& a) {
        return a.kind == headless::Atom::Kind::Long || a.kind == headless::Atom::Kind::Float;
    };
    if (numeric(*before) && numeric(atom)) {
        const auto as_double = [](const headless::Atom& a) {
            return a.kind == headless::Atom::Kind::Long ? static_cast<double>(a.l) : a.f;
        };
        return as_double(*before) == as_double(atom);
    }
    return *before == atom;
}

// One box's changes, gathered, then turned into edits of the text.
class BoxWriter {
public:
    BoxWriter(const std::string& text, std::vector<Edit>& edits, const Value& object, std::string name,
              const std::filesystem::path& out)
        : text_(text), edits_(edits), object_(object), members_(object.members()),
          dropped_(members_.size(), false), name_(std::move(name)), out_(out) {}

    bool has(const std::string& key) const { return find(key) >= 0; }

    void set(const std::string& key, const headless::Atoms& atoms) {
        if (!finite(atoms)) {
            unsaveable(out_, name_, key, "a value that is not a finite number");
        }
        const int at = find(key);
        if (at < 0) {
            add(key, list_text(key, atoms, Value()));
            return;
        }
        const Value written = members_[static_cast<size_t>(at)].value;
        if (written.is_array() && written.size() == atoms.size() && atoms.size() != 1) {
            // Element by element: the unchanged ones keep their text.
            const auto items = written.items();
            for (size_t i = 0; i < atoms.size(); ++i) {
                if (!same_value(items[i], atoms[i])) {
                    std::string text;
                    atom_text(text, key, atoms[i]);
                    edits_.push_back({items[i].begin(), items[i].end(), std::move(text)});
                }
            }
            return;
        }
        if (!written.is_array() && atoms.size() == 1 && same_value(written, atoms[0])) {
            return;
        }
        edits_.push_back({written.begin(), written.end(), list_text(key, atoms, written)});
    }

    void set_text(const std::string& key, const std::string& text) {
        std::string quoted;
        if (!json::string(quoted, text, json::Mode::strict)) {
            unsaveable(out_, name_, key, "text that is not UTF-8");
        }
        const int at = find(key);
        if (at < 0) {
            add(key, std::move(quoted));
            return;
        }
        const Value written = members_[static_cast<size_t>(at)].value;
        if (!(written.is_string() && written.str() == text)) {
            edits_.push_back({written.begin(), written.end(), std::move(quoted)});
        }
    }

    // A key the object lacks, its value written as `text`.
    void add_text(const std::string& key, std::string text) {
        if (find(key) < 0) {
            add(key, std::move(text));
        }
    }

    void remove(const std::string& key) {
        const int at = find(key);
        if (at >= 0) {
            dropped_[static_cast<size_t>(at)] = true;
        }
        added_.erase(std::remove_if(added_.begin(), added_.end(), [&](const auto& kv) { return kv.first == key; }),
                     added_.end());
    }

    void finish() {
        std::vector<std::pair<uint32_t, uint32_t>> spans;
        for (const auto& m : members_) {
            spans.emplace_back(m.key.begin(), m.value.end());
        }
        drop_runs(edits_, &text_, object_, spans, dropped_);
        if (added_.empty()) {
            return;
        }
        // After the last member kept, laid out as it is.
        int last = static_cast<int>(members_.size()) - 1;
        while (last >= 0 && dropped_[static_cast<size_t>(last)]) {
            --last;
        }
        std::string gap = "\n";
        std::string colon = " : ";
        uint32_t at = object_.begin() + 1;
        bool first = true;
        if (last >= 0) {
            const auto& m = members_[static_cast<size_t>(last)];
            const uint32_t before = last > 0 ? members_[static_cast<size_t>(last) - 1].value.end() : object_.begin();
            gap = text_.substr(before + 1, m.key.begin() - before - 1);
            if (last > 0 && !gap.empty() && gap.front() == ',') {
                gap.erase(0, 1);
            }
            colon = text_.substr(m.key.end(), m.value.begin() - m.key.end());
            at = m.value.end();
            first = false;
        }
        std::string text;
        for (const auto& [key, value] : added_) {
            if (!first) {
                text += ',';
            }
            first = false;
            text += gap;
            json::string(text, key, json::Mode::strict);
            text += colon;
            text += value;
        }
        if (last < 0 && !members_.empty()) {
            text += ',';
        }
        edits_.push_back({at, at, std::move(text)});
    }

private:
    int find(const std::string& key) const {
        for (size_t i = 0; i < members_.size(); ++i) {
            if (!dropped_[i] && members_[i].key.str() == key) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void add(const std::string& key, std::string text) {
        for (auto& [k, v] : added_) {
            if (k == key) {
                v = std::move(text);
                return;
            }
        }
        added_.emplace_back(key, std::move(text));
    }

    void atom_text(std::string& out, const std::string& key, const headless::Atom& atom) const {
        if (!write_atom(out, atom)) {
            unsaveable(out_, name_, key, "text that is not UTF-8");
        }
    }

    // One atom as a scalar unless the file had a list there; a list in the
    // file's own layout when it had one to copy, else the host's.
    std::string list_text(const std::string& key, const headless::Atoms& atoms, const Value& shape) const {
        std::string out;
        if (atoms.size() == 1 && !shape.is_array()) {
            atom_text(out, key, atoms[0]);
            return out;
        }
        std::string open = "[ ";
        std::string comma = ", ";
        std::string close = " ]";
        if (shape.is_array() && shape.size() >= 2) {
            const auto items = shape.items();
            open = text_.substr(shape.begin(), items.front().begin() - shape.begin());
            comma = text_.substr(items[0].end(), items[1].begin() - items[0].end());
            close = text_.substr(items.back().end(), shape.end() - items.back().end());
        }
        if (atoms.empty()) {
            return "[ ]";
        }
        out += open;
        for (size_t i = 0; i < atoms.size(); ++i) {
            if (i > 0) {
                out += comma;
            }
            atom_text(out, key, atoms[i]);
        }
        out += close;
        return out;
    }

    const std::string& text_;  // the file's
    std::vector<Edit>& edits_;
    Value object_;
    std::vector<Value::Member> members_;
    std::vector<bool> dropped_;
    std::vector<std::pair<std::string, std::string>> added_;
    std::string name_;
    const std::filesystem::path& out_;
};

// A message box's contents or an object box's text: written as a person
// would type it, which must read back as the same atoms.
std::string typed_text(const headless::Atoms& atoms, const std::filesystem::path& out, const std::string& box,
                       const std::string& key) {
    if (!finite(atoms)) {
        unsaveable(out, box, key, "a number that is not finite would read back as a word");
    }
    return headless::atoms_text(atoms);
}

// `part` holds the box's contents for the time of the call.
void write_changes(Patch& patch, const PatchBox& entry, pj::Document& part, std::vector<Edit>& edits,
                   const std::filesystem::path& out) {
    // Named by id: a scripting name may be what cannot be written.
    const std::string name(patch.id(entry));
    const Value object = box_object(patch, entry, part);
    BoxWriter box(patch.doc.text, edits, object, name, out);
    if (!entry.placeholder && !entry.subpatcher) {
        const headless::Dict now = entry.box->save();
        const headless::Dict baseline = baseline_of(patch, entry, object);
        const bool object_box = object.get("maxclass").str() == "newobj" && object.get("text");
        std::optional<std::string> text;
        for (const auto& [key, value] : now) {
            const headless::Atoms* before = lookup(baseline, key);
            if (before != nullptr && *before == value) {
                continue;
            }
            if (entry.message && key == "text") {
                // The contents as the person would type them, as the file holds them.
                box.set_text(key, typed_text(value, out, name, key));
                continue;
            }
            // On opening, the text's `@key` would win over a saved key: change it there.
            if (object_box && key != "text") {
                std::string changed = text.value_or(std::string(object.get("text").str()));
                if (rewrite_text_attribute(changed, key, value)) {
                    typed_text(value, out, name, key);
                    text = std::move(changed);
                    if (!box.has(key)) {
                        continue;
                    }
                }
            }
            box.set(key, value);
        }
        if (text) {
            box.set_text("text", *text);
        }
        for (const auto& [key, value] : baseline) {
            if (lookup(now, key) == nullptr) {
                box.remove(key);
            }
        }
    }
    // A placeholder's own saved keys are not the box's; its name and place are.
    const std::string varname = entry.box->varname();
    if (varname != baseline_varname(entry, object)) {
        if (varname.empty()) {
            box.remove("varname");
        } else {
            box.set_text("varname", varname);
        }
    }
    const headless::Rect rect = entry.box->rect();
    if (rect != baseline_rect(entry, object)) {
        box.set("patching_rect", headless::Atoms{rect.x, rect.y, rect.width, rect.height});
    }
    box.finish();
}

std::vector<std::pair<uint32_t, uint32_t>> spans_of(const std::vector<Value>& values) {
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    spans.reserve(values.size());
    for (const Value& v : values) {
        spans.emplace_back(v.begin(), v.end());
    }
    return spans;
}

// ---- boxes and lines the run made ----

std::string tabs(size_t n) { return std::string(n, '\t'); }

// How a list's entries and each entry's members are laid out: copied from
// an entry of the list when it has one, else the host's own layout for an
// entry `indent` tabs in.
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

    explicit Layout(size_t indent)
        : open(" " + tabs(indent)), separator("\n, " + tabs(indent)), close("\n "),
          entry_open("{\n" + tabs(indent + 1)), wrap_colon(" : " + tabs(indent + 1)),
          inner_open("{\n" + tabs(indent + 2)), colon(" : "), comma(",\n" + tabs(indent + 2)),
          inner_close("\n" + tabs(indent + 1) + "}"), entry_close("\n\n" + tabs(indent) + "}") {}
};

std::string between(const std::string& text, uint32_t from, uint32_t to) {
    return from <= to ? text.substr(from, to - from) : std::string();
}

// Tabs at the start of the line holding `at`, plus one: where an entry of
// a list opened there stands.
size_t indent_at(const std::string& text, uint32_t at) {
    size_t start = text.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    size_t n = 0;
    while (start + n < at && text[start + n] == '\t') {
        ++n;
    }
    return n + 1;
}

Layout layout_of(const std::string& text, const Value& list, const std::vector<Value>& entries) {
    Layout layout(indent_at(text, list.begin()));
    if (entries.empty()) {
        return layout;
    }
    layout.open = between(text, list.begin() + 1, entries.front().begin());
    layout.close = between(text, entries.back().end(), list.end() - 1);
    if (entries.size() >= 2) {
        layout.separator = between(text, entries[0].end(), entries[1].begin());
    }
    pj::Document part;
    const Value entry = pj::unfold(entries.front(), part);
    const auto wrap = entry.members();
    if (wrap.size() != 1 || !wrap[0].value.is_object()) {
        return layout;
    }
    const Value inner = wrap[0].value;
    layout.entry_open = between(text, entry.begin(), wrap[0].key.begin());
    layout.wrap_colon = between(text, wrap[0].key.end(), inner.begin());
    layout.entry_close = between(text, inner.end(), entry.end());
    const auto members = inner.members();
    if (members.empty()) {
        return layout;
    }
    layout.inner_open = between(text, inner.begin(), members.front().key.begin());
    layout.colon = between(text, members.front().key.end(), members.front().value.begin());
    layout.comma = members.size() >= 2 ? between(text, members[0].value.end(), members[1].key.begin())
                                       : "," + layout.inner_open.substr(1);
    layout.inner_close = between(text, members.back().value.end(), inner.end());
    for (const auto& m : members) {
        const auto items = m.value.items();
        if (m.value.is_array() && items.size() >= 2) {
            layout.list_open = between(text, m.value.begin(), items.front().begin());
            layout.list_comma = between(text, items[0].end(), items[1].begin());
            layout.list_close = between(text, items.back().end(), m.value.end());
            break;
        }
    }
    return layout;
}

// A patcher's list as laid out, or as the host would lay it out there when
// the patcher has none.
Layout list_layout(const std::string& text, const PatchLevel& level, const Value& list, const std::vector<Value>& entries) {
    return list.is_array() ? layout_of(text, list, entries) : Layout(indent_at(text, level.json.begin()) + 1);
}

using Members = std::vector<std::pair<std::string, std::string>>;  // key, value as written

std::string entry_text(const Layout& layout, const char* wrap, Members members) {
    // As the host writes a box: its keys in alphabetical order.
    std::sort(members.begin(), members.end());
    std::string out = layout.entry_open;
    json::string(out, wrap, json::Mode::strict);
    out += layout.wrap_colon;
    out += layout.inner_open;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) {
            out += layout.comma;
        }
        json::string(out, members[i].first, json::Mode::strict);
        out += layout.colon;
        out += members[i].second;
    }
    out += layout.inner_close;
    out += layout.entry_close;
    return out;
}

class NewBoxWriter {
public:
    NewBoxWriter(const Layout& layout, const std::filesystem::path& out) : layout_(layout), out_(out) {}

    std::string box(const headless::Box& box, const std::string& id) {
        name_ = id;
        Members members;
        members.reserve(8);
        members.emplace_back("id", quoted("id", id));
        const std::string class_name = box.class_name();
        const headless::Dict saved = box.save();
        const headless::Dict given = box.dictionary();
        const headless::Atoms* text = lookup(given, "text");
        const bool message = class_name == "message";
        // Made from a typed text (an object box, or a class named in it): saved as that text.
        const bool object_box = !message && text != nullptr && !text->empty() &&
                                text->front().kind == headless::Atom::Kind::Symbol && text->front().s == class_name;
        members.emplace_back("maxclass", quoted("maxclass", message ? "message" : object_box ? "newobj" : class_name));
        members.emplace_back("numinlets", number(static_cast<int64_t>(box.inlet_count())));
        members.emplace_back("numoutlets", number(static_cast<int64_t>(box.outlet_count())));
        const headless::Rect r = box.rect();
        members.emplace_back("patching_rect", list("patching_rect", {r.x, r.y, r.width, r.height}));
        if (object_box) {
            members.emplace_back("text", quoted("text", typed_text(*text, out_, name_, "text")));
        }
        if (!box.varname().empty()) {
            members.emplace_back("varname", quoted("varname", box.varname()));
        }
        for (const auto& kv : saved) {
            const std::string& key = kv.first;
            const headless::Atoms& value = kv.second;
            if (key == "maxclass" || key == "patching_rect" || key == "varname" || (object_box && key == "text")) {
                continue;
            }
            if (message && key == "text") {
                members.emplace_back(key, quoted(key, typed_text(value, out_, name_, key)));
            } else if (std::none_of(members.begin(), members.end(), [&](const auto& m) { return m.first == key; })) {
                members.emplace_back(key, value.size() == 1 ? scalar(key, value[0]) : list(key, value));
            }
        }
        return entry_text(layout_, "box", std::move(members));
    }

    std::string line(const std::string& from, int outlet, const std::string& to, int inlet) {
        name_ = from;
        // Room made first: GCC 12 at -O3 warns falsely (array bounds) on growing an empty vector here.
        Members members;
        members.reserve(2);
        members.emplace_back("destination", list("destination", {headless::Atom(to), headless::Atom(inlet)}));
        members.emplace_back("source", list("source", {headless::Atom(from), headless::Atom(outlet)}));
        return entry_text(layout_, "patchline", std::move(members));
    }

private:
    std::string quoted(const std::string& key, const std::string& s) const {
        std::string out;
        if (!json::string(out, s, json::Mode::strict)) {
            unsaveable(out_, name_, key, "text that is not UTF-8");
        }
        return out;
    }
    static std::string number(int64_t n) {
        std::string out;
        json::integer(out, n);
        return out;
    }
    std::string scalar(const std::string& key, const headless::Atom& atom) const {
        std::string out;
        if (!finite({atom})) {
            unsaveable(out_, name_, key, "a value that is not a finite number");
        }
        if (!write_atom(out, atom)) {
            unsaveable(out_, name_, key, "text that is not UTF-8");
        }
        return out;
    }
    std::string list(const std::string& key, const headless::Atoms& atoms) const {
        if (atoms.empty()) {
            return "[ ]";
        }
        std::string out = layout_.list_open;
        for (size_t i = 0; i < atoms.size(); ++i) {
            if (i > 0) {
                out += layout_.list_comma;
            }
            out += scalar(key, atoms[i]);
        }
        out += layout_.list_close;
        return out;
    }

    const Layout& layout_;
    const std::filesystem::path& out_;
    std::string name_;
};

// A list's dropped entries and the entries added after its last one; a
// list left with none of its own is written whole.
void write_list(std::vector<Edit>& edits, const std::string& text, const Value& list, const std::vector<Value>& entries,
                const std::vector<bool>& dropped, const std::vector<std::string>& added, const Layout& layout) {
    const bool kept = std::find(dropped.begin(), dropped.end(), false) != dropped.end();
    if (added.empty() || kept) {
        drop_runs(edits, &text, list, spans_of(entries), dropped);
    }
    if (added.empty()) {
        return;
    }
    std::string joined;
    for (const auto& entry : added) {
        if (kept || !joined.empty()) {
            joined += layout.separator;
        }
        joined += entry;
    }
    if (kept) {
        edits.push_back({entries.back().end(), entries.back().end(), std::move(joined)});
    } else {
        edits.push_back({list.begin() + 1, list.end() - 1, layout.open + joined + layout.close});
    }
}

uint64_t id_number(std::string_view id) {
    constexpr std::string_view stem = "obj-";
    uint64_t n = 0;
    if (id.substr(0, stem.size()) != stem || id.size() == stem.size() || id.size() > stem.size() + 18) {
        return 0;
    }
    for (const char c : id.substr(stem.size())) {
        if (c < '0' || c > '9') {
            return 0;
        }
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    return n;
}

// What a line of the file and a line of the host are matched by.
std::tuple<uint32_t, int, uint32_t, int> ends_of(const PatchLine& line) {
    return {line.from, line.outlet, line.to, line.inlet};
}

// Writes a list's changes; a list the patcher lacks is added as its last key.
void add_list(Patch& patch, const PatchLevel& level, std::vector<Edit>& edits, const Value& list, const char* key,
              const std::vector<Value>& entries, const std::vector<bool>& dropped, const std::vector<std::string>& added,
              const std::filesystem::path& out) {
    const std::string& text = patch.doc.text;
    const Layout layout = list_layout(text, level, list, entries);
    if (list.is_array()) {
        write_list(edits, text, list, entries, dropped, added, layout);
        return;
    }
    if (added.empty()) {
        return;
    }
    std::string written = "[" + layout.open;
    for (size_t i = 0; i < added.size(); ++i) {
        written += (i > 0 ? layout.separator : std::string()) + added[i];
    }
    written += layout.close + "]";
    BoxWriter patcher(text, edits, level.json, key, out);
    patcher.add_text(key, std::move(written));
    patcher.finish();
}

// A patcher's lists: its boxes' changes, the boxes gone with their lines,
// and what the run made in it. `boxes` and `lines` are the level's places
// in Patch::boxes and Patch::lines.
void write_level(Patch& patch, size_t l, const std::vector<uint32_t>& boxes, const std::vector<uint32_t>& lines,
                 std::vector<Edit>& edits, const std::filesystem::path& out) {
    const PatchLevel& level = patch.levels[l];
    const std::string& text = patch.doc.text;
    // The file's boxes standing here, and the boxes the run made here.
    const auto file_entry = [&](const headless::Box* b) -> const PatchBox* {
        const PatchBox* entry = patch.entry_of(b);
        return entry != nullptr && entry->level == l ? entry : nullptr;
    };
    std::vector<bool> standing(patch.boxes.size(), false);
    std::vector<headless::Box*> made;
    if (level.patcher != nullptr) {
        for (headless::Box* b : level.patcher->boxes()) {
            if (const PatchBox* entry = file_entry(b)) {
                standing[entry->index] = true;
            } else {
                made.push_back(b);
            }
        }
    }

    std::vector<bool> box_dropped;
    box_dropped.reserve(boxes.size());
    uint64_t last_id = 0;
    pj::Document part;
    for (const uint32_t i : boxes) {
        const PatchBox& entry = patch.boxes[i];
        const bool gone = entry.deleted || !standing[entry.index];
        box_dropped.push_back(gone);
        last_id = std::max(last_id, id_number(patch.id(entry)));
        if (!gone) {
            write_changes(patch, entry, part, edits, out);
        }
    }
    std::unordered_map<const headless::Box*, std::string> ids;  // of the boxes made
    const auto id_of = [&](const headless::Box* b) -> std::optional<std::string_view> {
        if (const PatchBox* entry = file_entry(b)) {
            return patch.id(*entry);
        }
        const auto it = ids.find(b);
        return it == ids.end() ? std::nullopt : std::optional<std::string_view>(it->second);
    };

    // Lines of the file still standing, by their ends; any other line
    // between two boxes here is new.
    std::vector<uint32_t> known;
    known.reserve(lines.size());
    std::vector<bool> line_dropped;
    line_dropped.reserve(lines.size());
    // A line goes with either of its boxes; an end naming no box never went.
    const auto gone_box = [&](uint32_t i) {
        return i != PatchLine::no_box && (patch.boxes[i].deleted || !standing[i]);
    };
    for (const uint32_t i : lines) {
        const PatchLine& line = patch.lines[i];
        const bool gone = gone_box(line.from) || gone_box(line.to);
        line_dropped.push_back(gone);
        if (gone || !line.connected || line.from == PatchLine::no_box || line.to == PatchLine::no_box) {
            continue;
        }
        known.push_back(i);
    }
    std::sort(known.begin(), known.end(),
              [&](uint32_t a, uint32_t b) { return ends_of(patch.lines[a]) < ends_of(patch.lines[b]); });
    std::vector<bool> matched(known.size(), false);

    const Value box_list = level.json.get("boxes");
    const Value line_list = level.json.get("lines");
    std::vector<std::string> new_boxes;
    std::vector<std::string> new_lines;
    // Each list's entries as the file has them, only for a list that changes.
    const auto box_entries = [&] {
        std::vector<Value> v;
        for (const uint32_t i : boxes) {
            v.push_back(patch.element(patch.boxes[i]));
        }
        return v;
    };
    const auto line_entries = [&] {
        std::vector<Value> v;
        for (const uint32_t i : lines) {
            v.push_back(patch.element(patch.lines[i]));
        }
        return v;
    };
    const auto changes = [](const std::vector<bool>& dropped, const std::vector<std::string>& added) {
        return !added.empty() || std::find(dropped.begin(), dropped.end(), true) != dropped.end();
    };
    if (!made.empty()) {
        const Layout layout = list_layout(text, level, box_list, box_entries());
        NewBoxWriter writer(layout, out);
        for (headless::Box* b : made) {
            std::string id;
            do {
                id = "obj-" + std::to_string(++last_id);
            } while (patch.with_id(l, id) != nullptr);
            new_boxes.push_back(writer.box(*b, id));
            ids.emplace(b, std::move(id));
        }
    }
    struct NewCord {
        std::string_view from;
        int outlet;
        std::string_view to;
        int inlet;
    };
    std::vector<NewCord> new_cords;
    if (level.patcher != nullptr) {
        level.patcher->each_cord([&](const headless::Cord& c) {
            const auto from = id_of(c.from);
            const auto to = id_of(c.to);
            if (!from || !to) {
                return;  // across a subpatcher's edge: the file's own line
            }
            const PatchBox* from_entry = file_entry(c.from);
            const PatchBox* to_entry = file_entry(c.to);
            if (from_entry != nullptr && to_entry != nullptr) {
                const auto key = std::make_tuple(from_entry->index, c.outlet, to_entry->index, c.inlet);
                auto it = std::lower_bound(known.begin(), known.end(), key,
                                           [&](uint32_t i, const auto& k) { return ends_of(patch.lines[i]) < k; });
                const auto same = [&](uint32_t i) { return ends_of(patch.lines[i]) == key; };
                while (it != known.end() && same(*it) && matched[static_cast<size_t>(it - known.begin())]) {
                    ++it;
                }
                if (it != known.end() && same(*it)) {
                    matched[static_cast<size_t>(it - known.begin())] = true;
                    return;
                }
            }
            new_cords.push_back({*from, c.outlet, *to, c.inlet});
        });
    }
    if (!new_cords.empty()) {
        const Layout layout = list_layout(text, level, line_list, line_entries());
        NewBoxWriter writer(layout, out);
        for (const NewCord& c : new_cords) {
            new_lines.push_back(writer.line(std::string(c.from), c.outlet, std::string(c.to), c.inlet));
        }
    }
    if (changes(box_dropped, new_boxes)) {
        add_list(patch, level, edits, box_list, "boxes", box_entries(), box_dropped, new_boxes, out);
    }
    if (changes(line_dropped, new_lines)) {
        add_list(patch, level, edits, line_list, "lines", line_entries(), line_dropped, new_lines, out);
    }
}

}  // namespace

void save_patch(Patch& patch, const std::filesystem::path& out) {
    std::vector<Edit> edits;
    // Each patcher of the file in place; a bpatcher's own file is never written.
    std::vector<std::vector<uint32_t>> boxes_of(patch.levels.size());
    std::vector<std::vector<uint32_t>> lines_of(patch.levels.size());
    // Counted first: the top level's lists are about the patch's size.
    std::vector<size_t> counts(patch.levels.size(), 0);
    for (const auto& entry : patch.boxes) {
        ++counts[entry.level];
    }
    for (size_t l = 0; l < counts.size(); ++l) {
        boxes_of[l].reserve(counts[l]);
    }
    std::fill(counts.begin(), counts.end(), 0);
    for (const auto& line : patch.lines) {
        ++counts[line.level];
    }
    for (size_t l = 0; l < counts.size(); ++l) {
        lines_of[l].reserve(counts[l]);
    }
    for (const auto& entry : patch.boxes) {
        boxes_of[entry.level].push_back(entry.index);
    }
    for (size_t i = 0; i < patch.lines.size(); ++i) {
        lines_of[patch.lines[i].level].push_back(static_cast<uint32_t>(i));
    }
    for (size_t l = 0; l < patch.levels.size(); ++l) {
        if (!patch.levels[l].read_only) {
            write_level(patch, l, boxes_of[l], lines_of[l], edits, out);
        }
    }
    // An insertion goes before a drop that starts where it stands.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
    });
    // Every edit is known before the file is made: a patch that cannot be
    // written leaves nothing behind. The rest streams from the text read.
    const std::string& text = patch.doc.text;
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw Failure(out.string() + ": cannot write the file");
    }
    uint32_t at = 0;
    for (const Edit& e : edits) {
        if (e.begin < at) {
            continue;  // inside a span already dropped
        }
        file.write(text.data() + at, e.begin - at);
        file.write(e.text.data(), static_cast<std::streamsize>(e.text.size()));
        at = e.end;
    }
    file.write(text.data() + at, static_cast<std::streamsize>(text.size() - at));
    if (!file.flush()) {
        throw Failure(out.string() + ": cannot write the file");
    }
}

}  // namespace runner
