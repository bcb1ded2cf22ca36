// A box of the file that still stands: the keys the host saves now against
// those it saved once the patch had opened, and its name and place.
#include <algorithm>
#include <cctype>
#include <optional>

#include "patch_save.h"

namespace runner::save {
namespace {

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

// The keys the host saves: each changed one written, each gone dropped.
void write_saved(const Patch& patch, const PatchBox& entry, const Value& object, ObjectWriter& box,
                 const std::string& name, const std::filesystem::path& out) {
    const headless::Dict now = entry.box->save();
    const headless::Dict baseline = entry.baseline.keys(object, patch.baselines);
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

// Its name and place, a placeholder's too: its own saved keys are not the
// box's, but those are.
void write_place(const PatchBox& entry, const Value& object, ObjectWriter& box) {
    const std::string varname = entry.box->varname();
    if (varname != entry.baseline.varname(object)) {
        if (varname.empty()) {
            box.remove("varname");
        } else {
            box.set_text("varname", varname);
        }
    }
    const headless::Rect rect = entry.box->rect();
    if (rect != entry.baseline.rect(object)) {
        box.set("patching_rect", headless::Atoms{rect.x, rect.y, rect.width, rect.height});
    }
    if (const std::optional<headless::Rect> shown = entry.box->presentation_rect();
        shown && *shown != entry.baseline.presentation_rect(object)) {
        box.set("presentation_rect", headless::Atoms{shown->x, shown->y, shown->width, shown->height});
    }
}

}  // namespace

std::string typed_text(const headless::Atoms& atoms, const std::filesystem::path& out, const std::string& box,
                       const std::string& key) {
    if (!finite(atoms)) {
        unsaveable(out, box, key, "a number that is not finite would read back as a word");
    }
    return headless::atoms_text(atoms);
}

void write_changes(Patch& patch, const PatchBox& entry, pj::Document& part, Edits& edits,
                   const std::filesystem::path& out) {
    // Named by id: a scripting name may be what cannot be written.
    const std::string name(patch.id(entry));
    const Value object = box_object(patch, entry, part);
    ObjectWriter box(patch.doc.text, edits, object, name, out);
    if (!entry.placeholder && !entry.subpatcher) {
        write_saved(patch, entry, object, box, name, out);
    }
    write_place(entry, object, box);
    box.finish();
}

}  // namespace runner::save
