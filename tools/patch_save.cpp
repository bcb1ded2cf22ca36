// Saving: the file as it was read, with only what the host changed written
// in. Keys keep their places; a changed key keeps the file's list or scalar
// form; a key the host added goes last.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <set>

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

void write_changes(const PatchBox& entry, json& box) {
    if (!entry.placeholder) {
        const headless::Dict now = entry.box->save();
        const bool object_box = box["maxclass"] == "newobj" && box.contains("text");
        for (const auto& [key, value] : now) {
            const headless::Atoms* before = lookup(entry.baseline, key);
            if (before != nullptr && *before == value) {
                continue;
            }
            if (entry.message && key == "text") {
                // The contents as the person would type them, as the file holds them.
                box[key] = headless::atoms_text(value);
                continue;
            }
            // On opening, the text's `@key` would win over a saved key: change it there.
            if (object_box && key != "text") {
                std::string text = box["text"].get<std::string>();
                if (rewrite_text_attribute(text, key, value)) {
                    box["text"] = text;
                    if (!box.contains(key)) {
                        continue;
                    }
                }
            }
            const json* shape = box.contains(key) ? &box[key] : nullptr;
            box[key] = json_of(value, shape);
        }
        for (const auto& [key, value] : entry.baseline) {
            if (lookup(now, key) == nullptr) {
                box.erase(key);
            }
        }
    }
    // A placeholder's own saved keys are not the box's; its name and place are.
    const std::string varname = entry.box->varname();
    if (varname != entry.baseline_varname) {
        if (varname.empty()) {
            box.erase("varname");
        } else {
            box["varname"] = varname;
        }
    }
    const headless::Rect rect = entry.box->rect();
    if (rect != entry.baseline_rect) {
        box["patching_rect"] = json::array({rect.x, rect.y, rect.width, rect.height});
    }
}

}  // namespace

json saved_patch(Patch& patch) {
    json doc = patch.doc;
    json& patcher = doc["patcher"];
    if (!patcher.contains("boxes")) {
        return doc;
    }
    json& boxes = patcher["boxes"];
    std::set<std::string> deleted;
    for (const auto& entry : patch.boxes) {
        if (entry.deleted) {
            deleted.insert(entry.id);
        } else if (entry.box != nullptr) {
            write_changes(entry, boxes[entry.index]["box"]);
        }
    }
    if (deleted.empty()) {
        return doc;
    }
    json kept = json::array();
    for (auto& element : boxes) {
        if (!deleted.count(element["box"]["id"].get<std::string>())) {
            kept.push_back(std::move(element));
        }
    }
    boxes = std::move(kept);
    if (patcher.contains("lines")) {
        json lines = json::array();
        for (auto& element : patcher["lines"]) {
            const json& line = element["patchline"];
            if (!deleted.count(line["source"][0].get<std::string>()) &&
                !deleted.count(line["destination"][0].get<std::string>())) {
                lines.push_back(std::move(element));
            }
        }
        patcher["lines"] = std::move(lines);
    }
    return doc;
}

void write_patch_file(const json& doc, const std::filesystem::path& path) {
    // Written out whole first: a value the writer refuses leaves the old file as it was.
    std::string text;
    try {
        text = doc.dump(1, '\t');
    } catch (const json::exception& e) {
        // Without the library's "[json.exception...] " tag: the reason is the person's.
        const std::string what = e.what();
        const auto tag = what.rfind("] ", what.find(' '));
        throw Failure(path.string() + ": cannot write the patch: " +
                      (tag == std::string::npos ? what : what.substr(tag + 2)));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw Failure(path.string() + ": cannot write the file");
    }
    out << text << '\n';
    if (!out.flush()) {
        throw Failure(path.string() + ": cannot write the file");
    }
}

}  // namespace runner
