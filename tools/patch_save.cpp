// Saving: the file's text as it was read, with only what the host changed
// written over the text of those values. Keys keep their places; a changed
// key keeps the file's list or scalar form and the text of its unchanged
// numbers; a key the host added goes last, laid out as the key before it.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "failure.h"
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
        if (!pj::write_string(quoted, text)) {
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
            pj::write_string(text, key);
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

void write_changes(Patch& patch, const PatchBox& entry, std::vector<Edit>& edits, const std::filesystem::path& out) {
    // Named by id: a scripting name may be what cannot be written.
    const std::string& name = entry.id;
    pj::Document part;
    const Value object = box_object(entry, part);
    BoxWriter box(patch.doc.text, edits, object, name, out);
    if (!entry.placeholder && !entry.subpatcher) {
        const headless::Dict now = entry.box->save();
        const headless::Dict baseline = baseline_of(entry, object);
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
    if (varname != entry.baseline_varname) {
        if (varname.empty()) {
            box.remove("varname");
        } else {
            box.set_text("varname", varname);
        }
    }
    const headless::Rect rect = entry.box->rect();
    if (rect != entry.baseline_rect) {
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

}  // namespace

void save_patch(Patch& patch, const std::filesystem::path& out) {
    std::vector<Edit> edits;
    // Each patcher of the file in place; a bpatcher's own file is never written.
    std::vector<std::vector<const PatchBox*>> boxes_of(patch.levels.size());
    std::vector<std::vector<const PatchLine*>> lines_of(patch.levels.size());
    for (const auto& entry : patch.boxes) {
        boxes_of[entry.level].push_back(&entry);
    }
    for (const auto& line : patch.lines) {
        lines_of[line.level].push_back(&line);
    }
    for (size_t l = 0; l < patch.levels.size(); ++l) {
        const PatchLevel& level = patch.levels[l];
        if (level.read_only) {
            continue;
        }
        std::unordered_set<std::string_view> deleted;
        std::vector<Value> box_elements;
        std::vector<bool> box_dropped;
        for (const PatchBox* entry : boxes_of[l]) {
            box_elements.push_back(entry->element);
            box_dropped.push_back(entry->deleted);
            if (entry->deleted) {
                deleted.insert(entry->id);
            } else if (entry->box != nullptr) {
                write_changes(patch, *entry, edits, out);
            }
        }
        if (deleted.empty()) {
            continue;
        }
        drop_runs(edits, &patch.doc.text, level.json.get("boxes"), spans_of(box_elements), box_dropped);
        std::vector<Value> line_elements;
        std::vector<bool> line_dropped;
        for (const PatchLine* line : lines_of[l]) {
            line_elements.push_back(line->element);
            line_dropped.push_back(deleted.count(line->from) > 0 || deleted.count(line->to) > 0);
        }
        drop_runs(edits, &patch.doc.text, level.json.get("lines"), spans_of(line_elements), line_dropped);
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
