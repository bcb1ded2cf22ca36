// One JSON object of the file changed in place: a changed key keeps its
// place, a dropped one takes its separator with it, an added one goes last.
#include <algorithm>
#include <cmath>

#include "failure.h"
#include "json_write.h"
#include "patch_save.h"

namespace runner::save {
namespace {

// The same value as far as the file goes: equal numbers keep their text.
bool same_value(const Value& written, const headless::Atom& atom) {
    // A written value that has no atom form counts as different, so the caller writes new text
    // over it.
    const auto before = atom_of(written);
    if (!before) {
        return false;
    }
    const auto numeric = [](const headless::Atom& a) {
        return a.kind == headless::Atom::Kind::Long || a.kind == headless::Atom::Kind::Float;
    };
    // Numbers are compared across kinds: a written 1.0 and a Long 1 both become the double 1.0, so
    // the member is left alone. The plain comparison below serves the rest, such as a number
    // against text.
    if (numeric(*before) && numeric(atom)) {
        const auto as_double = [](const headless::Atom& a) {
            return a.kind == headless::Atom::Kind::Long ? static_cast<double>(a.l) : a.f;
        };
        return as_double(*before) == as_double(atom);
    }
    return *before == atom;
}

}  // namespace

// Leaves by throwing, so callers go on as if the check had passed and need no return value.
void unsaveable(const std::filesystem::path& out, const std::string& box, const std::string& key,
                const std::string& why) {
    throw Failure(out.string() + ": cannot write the patch: box " + box + " \"" + key + "\": " + why);
}

// JSON has no way to write infinity or NaN. An empty list passes, and atoms of other kinds are not
// looked at.
bool finite(const headless::Atoms& atoms) {
    return std::all_of(atoms.begin(), atoms.end(), [](const headless::Atom& a) {
        return a.kind != headless::Atom::Kind::Float || std::isfinite(a.f);
    });
}

// A null result means the key is absent, which is not the same as a key with an empty list. The
// pointer leads into dict and lasts only while dict is left unchanged.
const headless::Atoms* lookup(const headless::Dict& dict, const std::string& key) {
    auto it = std::find_if(dict.begin(), dict.end(), [&](const auto& kv) { return kv.first == key; });
    return it == dict.end() ? nullptr : &it->second;
}

Spans spans_of(const std::vector<Value>& values) {
    Spans spans;
    spans.reserve(values.size());
    for (const Value& v : values) {
        spans.emplace_back(v.begin(), v.end());
    }
    return spans;
}

// Neighbouring dropped entries become one edit, so that each separator is removed once. With
// entries a, b, c and b dropped, the edit runs from the end of a to the end of b and takes the
// comma between them. The flags in dropped must match spans one for one.
void drop_runs(Edits& edits, const std::string& text, const Value& container, const Spans& spans,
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
            // The entry before the run is a kept one, or it would have belonged to the run. The
            // separator in front goes and the one behind stays for the next entry.
            edits.push_back({spans[i - 1].second, spans[j].second, {}});
        } else if (j + 1 < n) {
            // A run at the start has no separator in front, so the cut reaches to the next kept
            // entry and takes the separator behind.
            edits.push_back({spans[0].first, spans[j + 1].first, {}});
        } else {
            // Emptied, as the host writes an empty list: "[ ]" where the file had a space after the bracket.
            const char after = container.begin() + 1 < container.end() ? text[container.begin() + 1] : ']';
            edits.push_back({container.begin() + 1, container.end() - 1, after == ' ' ? " " : ""});
        }
        i = j + 1;
    }
}

void apply_edits(const std::string& text, uint32_t begin, uint32_t end, Edits& edits,
                 const std::function<void(const char*, size_t)>& write) {
    // An insertion goes before a drop that starts where it stands.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        // With a kept member ending at 10 and a dropped one behind it, an insertion at 10..10 and
        // a drop of 10..20 meet. The insertion sorts first and is written; after the drop, at
        // would be 20 and the insertion would be passed over. Edits with equal spans keep the
        // order they were pushed in.
        return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
    });
    uint32_t at = begin;
    for (const Edit& e : edits) {
        if (e.begin < at) {
            continue;  // inside a span already dropped
        }
        write(text.data() + at, e.begin - at);
        write(e.text.data(), e.text.size());
        at = e.end;
    }
    // What follows the last edit, or the whole range when there are no edits.
    write(text.data() + at, end - at);
}

ObjectWriter::ObjectWriter(const std::string& text, Edits& edits, const Value& object, std::string name,
                           const std::filesystem::path& out)
    : text_(text), edits_(edits), object_(object), members_(object.members()), dropped_(members_.size(), false),
      name_(std::move(name)), out_(out) {}

// A missing key waits in added_ until finish, a list of unchanged length is edited element by
// element, and other changes replace the whole value. The check for finite numbers comes first, so
// a refused value leaves no edit behind.
void ObjectWriter::set(const std::string& key, const headless::Atoms& atoms) {
    if (!finite(atoms)) {
        unsaveable(out_, name_, key, "a value that is not a finite number");
    }
    const int at = find(key);
    if (at < 0) {
        add(key, list_text(key, atoms, Value()));
        return;
    }
    const Value written = members_[static_cast<size_t>(at)].value;
    // A list of one does not go this way: list_text writes it whole and keeps its brackets. An
    // empty list set to no atoms ends here with no edit.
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

void ObjectWriter::set_text(const std::string& key, const std::string& text) {
    std::string quoted;
    // Quoted before anything is pushed, so text that cannot be written leaves the edits as they
    // were.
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

// The text goes in as it stands, so it must already be JSON. A member the file still has wins over
// it; one removed earlier counts as absent.
void ObjectWriter::add_text(const std::string& key, std::string text) {
    if (find(key) < 0) {
        add(key, std::move(text));
    }
}

// Only marks the member; finish makes the cut. An edit that set pushed for its value may remain,
// and apply_edits passes over it because the cut starts before the value.
void ObjectWriter::remove(const std::string& key) {
    const int at = find(key);
    if (at >= 0) {
        dropped_[static_cast<size_t>(at)] = true;
    }
    added_.erase(std::remove_if(added_.begin(), added_.end(), [&](const auto& kv) { return kv.first == key; }),
                 added_.end());
}

// To be called once, after the last set, add or remove: drops and additions reach the edits only
// here. A member's span runs from its key to the end of its value.
void ObjectWriter::finish() {
    Spans spans;
    for (const auto& m : members_) {
        spans.emplace_back(m.key.begin(), m.value.end());
    }
    drop_runs(edits_, text_, object_, spans, dropped_);
    if (added_.empty()) {
        return;
    }
    Tail tail = this->tail();
    const bool none_kept = tail.first;
    std::string text;
    for (const auto& [key, value] : added_) {
        if (!tail.first) {
            text += ',';
        }
        tail.first = false;
        text += tail.gap;
        json::string(text, key, json::Mode::strict);
        text += tail.colon;
        text += value;
    }
    if (none_kept && !members_.empty()) {
        text += ',';
    }
    edits_.push_back({tail.at, tail.at, std::move(text)});
}

// After the last member kept, laid out as it is; at the start of an object
// that keeps none.
ObjectWriter::Tail ObjectWriter::tail() const {
    // Offsets and layout are read from the unedited text, so a dropped neighbour can still show
    // how members are spaced.
    int last = static_cast<int>(members_.size()) - 1;
    while (last >= 0 && dropped_[static_cast<size_t>(last)]) {
        --last;
    }
    if (last < 0) {
        return {object_.begin() + 1, "\n", " : ", true};
    }
    const auto& m = members_[static_cast<size_t>(last)];
    const uint32_t before = last > 0 ? members_[static_cast<size_t>(last) - 1].value.end() : object_.begin();
    // The character after the previous value, or the opening brace for the first member, is left
    // out. From 1, a line end, a tab and "b", the gap is the line end and the tab.
    std::string gap = text_.substr(before + 1, m.key.begin() - before - 1);
    if (last > 0 && !gap.empty() && gap.front() == ',') {
        gap.erase(0, 1);
    }
    return {m.value.end(), std::move(gap), text_.substr(m.key.end(), m.value.begin() - m.key.end()), false};
}

// Dropped members are passed by, so a removed key can be set anew and then goes last. Of duplicate
// keys the first one standing is used.
int ObjectWriter::find(const std::string& key) const {
    for (size_t i = 0; i < members_.size(); ++i) {
        if (!dropped_[i] && members_[i].key.str() == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A key queued twice keeps its first place and takes the later value, so it is written once.
void ObjectWriter::add(const std::string& key, std::string text) {
    for (auto& [k, v] : added_) {
        if (k == key) {
            v = std::move(text);
            return;
        }
    }
    added_.emplace_back(key, std::move(text));
}

void ObjectWriter::atom_text(std::string& out, const std::string& key, const headless::Atom& atom) const {
    if (!write_atom(out, atom)) {
        unsaveable(out_, name_, key, "text that is not UTF-8");
    }
}

// One atom as a scalar unless the file had a list there; a list in the
// file's own layout when it had one to copy, else the host's.
std::string ObjectWriter::list_text(const std::string& key, const headless::Atoms& atoms, const Value& shape) const {
    std::string out;
    // A new key comes with an empty Value as its shape, so its single atom is written without
    // brackets.
    if (atoms.size() == 1 && !shape.is_array()) {
        atom_text(out, key, atoms[0]);
        return out;
    }
    if (atoms.empty()) {
        return "[ ]";
    }
    std::string open = "[ ";
    std::string comma = ", ";
    std::string close = " ]";
    // Two elements are needed to see a separator. From [1,2] come "[", "," and "]", so three atoms
    // are written as [1,2,3].
    if (shape.is_array() && shape.size() >= 2) {
        const auto items = shape.items();
        open = text_.substr(shape.begin(), items.front().begin() - shape.begin());
        comma = text_.substr(items[0].end(), items[1].begin() - items[0].end());
        close = text_.substr(items.back().end(), shape.end() - items.back().end());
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

}  // namespace runner::save
