// Boxes and lines the run made: written as the host writes an entry, laid
// out as the entries already in their list, and added after the last one.
#include <algorithm>

#include "json_write.h"
#include "patch_save.h"

namespace runner::save {
namespace {

std::string tabs(size_t n) { return std::string(n, '\t'); }

// A reversed pair gives an empty string: the offsets are unsigned, so `to - from` would wrap round
// to a huge length and substr would copy the rest of the file into the layout.
std::string between(const std::string& text, uint32_t from, uint32_t to) {
    return from <= to ? text.substr(from, to - from) : std::string();
}

// Tabs at the start of the line holding `at`, plus one: where an entry of
// a list opened there stands.
size_t indent_at(const std::string& text, uint32_t at) {
    // The search ends at `at` itself, and text with no newline before it counts from 0. For a line
    // that reads two tabs and then "boxes" : [ the loop stops at n = 2 and the result is 3. Only
    // tabs count, so a line indented with spaces gives 1.
    size_t start = text.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    size_t n = 0;
    while (start + n < at && text[start + n] == '\t') {
        ++n;
    }
    return n + 1;
}

// The members' layout, from the first entry: {"box" : {"key" : value, ...}}.
void copy_members(Layout& layout, const std::string& text, const Value& first) {
    // Declared before `entry`, so that the unfolded contents last as long as the values read from
    // them. Their positions are still places in `text`, which is what lets the gaps between them
    // be copied from there.
    pj::Document part;
    const Value entry = pj::unfold(first, part);
    const auto wrap = entry.members();
    // An entry that is not one key around one object shows no layout to copy, so the members keep
    // the host's, while the gaps between entries that list_layout has already copied stay.
    if (wrap.size() != 1 || !wrap[0].value.is_object()) {
        return;
    }
    const Value inner = wrap[0].value;
    layout.entry_open = between(text, entry.begin(), wrap[0].key.begin());
    layout.wrap_colon = between(text, wrap[0].key.end(), inner.begin());
    layout.entry_close = between(text, inner.end(), entry.end());
    const auto members = inner.members();
    if (members.empty()) {
        return;
    }
    layout.inner_open = between(text, inner.begin(), members.front().key.begin());
    layout.colon = between(text, members.front().key.end(), members.front().value.begin());
    // An object with a single member shows no comma, so one is built from the space before that
    // member: an inner_open of "{", newline and two tabs gives ",", newline and two tabs.
    layout.comma = members.size() >= 2 ? between(text, members[0].value.end(), members[1].key.begin())
                                       : "," + layout.inner_open.substr(1);
    layout.inner_close = between(text, members.back().value.end(), inner.end());
    // The first array with two or more items sets the form for lists, as a shorter one has no gap
    // between items to copy. From [ 1, 2 ] come "[ ", ", " and " ]".
    for (const auto& m : members) {
        const auto items = m.value.items();
        if (m.value.is_array() && items.size() >= 2) {
            layout.list_open = between(text, m.value.begin(), items.front().begin());
            layout.list_comma = between(text, items[0].end(), items[1].begin());
            layout.list_close = between(text, items.back().end(), m.value.end());
            break;
        }
    }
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

// One entry's values, each written or refused in the entry's name.
class Values {
public:
    // Holds references only, so the layout, path and name must outlive it; new_box and new_line
    // pass their own parameters, which do.
    Values(const Layout& layout, const std::filesystem::path& out, const std::string& name)
        : layout_(layout), out_(out), name_(name) {}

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
        // Tested before writing, so that a failure of write_atom below can be put down to the
        // text.
        if (!finite({atom})) {
            unsaveable(out_, name_, key, "a value that is not a finite number");
        }
        if (!write_atom(out, atom)) {
            unsaveable(out_, name_, key, "text that is not UTF-8");
        }
        return out;
    }
    std::string list(const std::string& key, const headless::Atoms& atoms) const {
        // Written apart, since the opening and closing pieces each carry their own space and would
        // give "[  ]" when joined with nothing between them.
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
    // Atoms pass through two forms: first the words as typed, then one JSON string, so that the
    // symbol set and the number 1 become "set 1" and not a list.
    std::string typed(const std::string& key, const headless::Atoms& atoms) const {
        return quoted(key, typed_text(atoms, out_, name_, key));
    }

private:
    const Layout& layout_;
    const std::filesystem::path& out_;
    const std::string& name_;
};

}  // namespace

// The braces of an entry are part of these pieces, but the list's own brackets are not: write_list
// adds or keeps those. With indent 1 an entry's "{" stands after one tab, its wrapping key after
// two and its members after three.
Layout::Layout(size_t indent)
    : open(" " + tabs(indent)), separator("\n, " + tabs(indent)), close("\n "), entry_open("{\n" + tabs(indent + 1)),
      wrap_colon(" : " + tabs(indent + 1)), inner_open("{\n" + tabs(indent + 2)), colon(" : "),
      comma(",\n" + tabs(indent + 2)), inner_close("\n" + tabs(indent + 1) + "}"),
      entry_close("\n\n" + tabs(indent) + "}") {}

// As laid out, or as the host would lay it out there when the patcher has
// no such list.
Layout list_layout(const std::string& text, const FileList& list) {
    if (!list.list.is_array()) {
        // indent_at gives the depth of the patcher's keys, and the entries of a list under such a
        // key stand one deeper: a patcher opened on a line with one tab gives 2, then 3.
        return Layout(indent_at(text, list.level.json.begin()) + 1);
    }
    // Begins as the host's layout; each piece that the entries can show is then copied over it, so
    // a list with one entry keeps the host's separator.
    Layout layout(indent_at(text, list.list.begin()));
    const std::vector<Value>& entries = list.entries;
    if (entries.empty()) {
        return layout;
    }
    layout.open = between(text, list.list.begin() + 1, entries.front().begin());
    layout.close = between(text, entries.back().end(), list.list.end() - 1);
    if (entries.size() >= 2) {
        layout.separator = between(text, entries[0].end(), entries[1].begin());
    }
    copy_members(layout, text, entries.front());
    return layout;
}

std::string new_box(const Layout& layout, const headless::Box& box, const std::string& id,
                    const std::filesystem::path& out) {
    const Values v(layout, out, id);
    Members members;
    members.reserve(8);
    members.emplace_back("id", v.quoted("id", id));
    const std::string class_name = box.class_name();
    const headless::Dict saved = box.save();
    const headless::Dict given = box.dictionary();
    const headless::Atoms* text = lookup(given, "text");
    const bool message = class_name == "message";
    // Made from a typed text (an object box, or a class named in it): saved as that text.
    const bool object_box = !message && text != nullptr && !text->empty() &&
                            text->front().kind == headless::Atom::Kind::Symbol && text->front().s == class_name;
    // Message is tested first, since a message's contents may themselves begin with the word
    // message. A text of metro 500 on a box of class metro gives newobj; a box whose text does not
    // start with its class is saved under the class name.
    members.emplace_back("maxclass", v.quoted("maxclass", message ? "message" : object_box ? "newobj" : class_name));
    members.emplace_back("numinlets", Values::number(static_cast<int64_t>(box.inlet_count())));
    members.emplace_back("numoutlets", Values::number(static_cast<int64_t>(box.outlet_count())));
    const headless::Rect r = box.rect();
    members.emplace_back("patching_rect", v.list("patching_rect", {r.x, r.y, r.width, r.height}));
    if (object_box) {
        members.emplace_back("text", v.typed("text", *text));
    }
    if (!box.varname().empty()) {
        members.emplace_back("varname", v.quoted("varname", box.varname()));
    }
    // The keys taken from the box itself above win over saved ones, and a key already in `members`
    // is passed over, so no key is written twice.
    for (const auto& kv : saved) {
        const std::string& key = kv.first;
        const headless::Atoms& value = kv.second;
        if (key == "maxclass" || key == "patching_rect" || key == "varname" || (object_box && key == "text")) {
            continue;
        }
        if (message && key == "text") {
            members.emplace_back(key, v.typed(key, value));
        } else if (std::none_of(members.begin(), members.end(), [&](const auto& m) { return m.first == key; })) {
            // One atom is written bare and any other count as a list, so an empty value becomes "[
            // ]".
            members.emplace_back(key, value.size() == 1 ? v.scalar(key, value[0]) : v.list(key, value));
        }
    }
    return entry_text(layout, "box", std::move(members));
}

std::string new_line(const Layout& layout, const std::string& from, int outlet, const std::string& to, int inlet,
                     const std::filesystem::path& out) {
    const Values v(layout, out, from);
    // Room made first: GCC 12 at -O3 warns falsely (array bounds) on growing an empty vector here.
    Members members;
    members.reserve(2);
    // A line from outlet 0 of obj-1 to inlet 1 of obj-2 has the destination obj-2, 1 and the
    // source obj-1, 0. A refusal for either end names the source box.
    members.emplace_back("destination", v.list("destination", {headless::Atom(to), headless::Atom(inlet)}));
    members.emplace_back("source", v.list("source", {headless::Atom(from), headless::Atom(outlet)}));
    return entry_text(layout, "patchline", std::move(members));
}

void write_list(const std::string& text, const FileList& list, const Layout& layout, const std::vector<bool>& dropped,
                const std::vector<std::string>& added, Edits& edits, const std::filesystem::path& out, Added where) {
    if (!list.list.is_array()) {
        if (added.empty()) {
            return;
        }
        std::string written = "[" + layout.open;
        for (size_t i = 0; i < added.size(); ++i) {
            written += (i > 0 ? layout.separator : std::string()) + added[i];
        }
        written += layout.close + "]";
        ObjectWriter patcher(text, edits, list.level.json, list.key, out);
        patcher.add_text(list.key, std::move(written));
        patcher.finish();
        return;
    }
    const std::vector<Value>& entries = list.entries;
    // False also for a list that had no entries, which is then filled in the same way as one that
    // lost them all.
    const bool kept = std::find(dropped.begin(), dropped.end(), false) != dropped.end();
    // With nothing kept and something added, the last edit below replaces all between the
    // brackets, and edits dropping entries there would overlap it.
    if (added.empty() || kept) {
        drop_runs(edits, text, list.list, spans_of(entries), dropped);
    }
    if (added.empty()) {
        return;
    }
    std::string joined;
    for (const auto& entry : added) {
        // When entries stay, each added one brings the separator before it: a and b with ", " give
        // ", a, b".
        if (kept || !joined.empty()) {
            joined += layout.separator;
        }
        joined += entry;
    }
    if (kept && where == Added::first) {
        // Before the first entry, which may itself go with the separator after it.
        joined.erase(0, layout.separator.size());
        // The separator moves from the front to the back: ", a, b" becomes "a, b, ", ready to
        // stand before the first entry.
        joined += layout.separator;
        edits.push_back({entries.front().begin(), entries.front().begin(), std::move(joined)});
    } else if (kept) {
        // Right even when the last entry is dropped, as it goes with the separator before it: x, y
        // without y and with a added becomes x, a.
        edits.push_back({entries.back().end(), entries.back().end(), std::move(joined)});
    } else {
        edits.push_back({list.list.begin() + 1, list.list.end() - 1, layout.open + joined + layout.close});
    }
}

}  // namespace runner::save
