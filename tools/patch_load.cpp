// Loading a patch: check the file's shape, then make a box for every
// top-level entry, the object where the host has its class, a placeholder
// where it has not, and connect what can be connected.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "failure.h"
#include "patch.h"

namespace runner {
namespace {

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

[[noreturn]] void malformed(const std::filesystem::path& path, const std::string& where, const std::string& what) {
    throw Failure(path.string() + ": " + where + ": " + what);
}

bool is_rect(const Value& v) {
    if (!v.is_array() || v.size() != 4) {
        return false;
    }
    for (const Value& n : v.items()) {
        if (!n.is_number()) {
            return false;
        }
    }
    return true;
}

bool is_end(const Value& v) {
    return v.is_array() && v.size() == 2 && v[0].is_string() && v[1].is_integer() && v[1].integer() >= 0 &&
           v[1].integer() < 1024;
}

// Every entry of the two lists wraps its object in one key: {"box": {...}}.
Value wrapped(const std::filesystem::path& path, const std::string& where, const Value& element, const char* key) {
    const Value inner = element.get(key);
    if (!inner.is_object()) {
        malformed(path, where, "expected {" + in_quotes(key) + ": {...}}");
    }
    return inner;
}

void check_boxes(const std::filesystem::path& path, const Value& boxes) {
    std::set<std::string_view> ids;
    size_t i = 0;
    for (const Value& element : boxes.items()) {
        const std::string where = "/patcher/boxes/" + std::to_string(i++);
        const Value box = wrapped(path, where, element, "box");
        const std::string at = where + "/box";
        if (!box.get("id").is_string()) {
            malformed(path, at, "\"id\" must be a string");
        }
        const std::string_view id = box.get("id").str();
        if (!ids.insert(id).second) {
            malformed(path, at, "a second box with id " + in_quotes(id));
        }
        if (!box.get("maxclass").is_string()) {
            malformed(path, at, "\"maxclass\" must be a string");
        }
        for (const char* key : {"text", "varname"}) {
            if (const Value v = box.get(key); v && !v.is_string()) {
                malformed(path, at, in_quotes(key) + " must be a string");
            }
        }
        for (const char* key : {"patching_rect", "presentation_rect"}) {
            if (const Value v = box.get(key); v && !is_rect(v)) {
                malformed(path, at, in_quotes(key) + " must be four numbers");
            }
        }
    }
}

void check_lines(const std::filesystem::path& path, const Value& lines) {
    size_t i = 0;
    for (const Value& element : lines.items()) {
        const std::string where = "/patcher/lines/" + std::to_string(i++);
        const Value line = wrapped(path, where, element, "patchline");
        for (const char* end : {"source", "destination"}) {
            if (!is_end(line.get(end))) {
                malformed(path, where + "/patchline", in_quotes(end) + " must be [box id, number]");
            }
        }
    }
}

// Class names become module file names: only plain names may reach the search.
bool plain_class_name(std::string_view name) {
    return !name.empty() && name.size() < 256 && name.front() != '.' &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string first_word(const headless::Atoms& atoms) { return atoms.empty() ? std::string() : atoms.front().text(); }

// The dictionary the host hands the constructor: the saved keys it can
// hold, then for object boxes the `@name value...` pairs of the text, which
// win over a saved key of the same name. A message box's text is its
// contents, word by word, as a typed message would give them.
headless::Dict box_dict(const Value& box, const headless::Atoms* text, bool message) {
    headless::Dict dict;
    for (const auto& [k, value] : box.members()) {
        std::string key(k.str());
        if (message && key == "text") {
            dict.emplace_back(std::move(key), headless::parse_atoms(value.str()));
        } else if (auto atoms = atoms_of(value)) {
            dict.emplace_back(std::move(key), std::move(*atoms));
        }
    }
    if (text == nullptr) {
        return dict;
    }
    for (size_t i = 1; i < text->size();) {
        const auto& word = (*text)[i];
        if (word.kind != headless::Atom::Kind::Symbol || word.s.size() < 2 || word.s.front() != '@') {
            ++i;
            continue;
        }
        std::string name = word.s.substr(1);
        headless::Atoms values;
        for (++i; i < text->size(); ++i) {
            const auto& v = (*text)[i];
            if (v.kind == headless::Atom::Kind::Symbol && v.s.size() > 1 && v.s.front() == '@') {
                break;
            }
            values.push_back(v);
        }
        auto same = std::find_if(dict.begin(), dict.end(), [&](const auto& kv) { return kv.first == name; });
        if (same != dict.end()) {
            same->second = std::move(values);
        } else {
            dict.emplace_back(std::move(name), std::move(values));
        }
    }
    return dict;
}

// What the host models of any box, whatever its class: where it stands,
// its name, whether it shows and takes clicks, its layer, and how many
// inlets and outlets its lines may use.
headless::Dict placeholder_dict(const Value& box) {
    headless::Dict dict;
    for (const char* key : {"patching_rect", "presentation_rect", "varname", "hidden", "ignoreclick", "background",
                            "presentation", "numinlets", "numoutlets"}) {
        const Value v = box.get(key);
        if (!v) {
            continue;
        }
        if (auto atoms = atoms_of(v)) {
            dict.emplace_back(key, std::move(*atoms));
        }
    }
    return dict;
}

std::string line_text(const PatchLine& l) {
    return l.from + " " + std::to_string(l.outlet) + " -> " + l.to + " " + std::to_string(l.inlet);
}

// Deep enough for any patch a person builds, subpatchers included; shallow
// enough that nothing walking the values can run out of stack.
constexpr size_t max_json_depth = 512;

}  // namespace

void read_patch_file(const std::filesystem::path& path, pj::Document& doc) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure(path.string() + ": cannot read the file");
    }
    doc.text.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // As a script's errors read: PATCH:LINE:COLUMN: what.
    if (const auto error = pj::parse(doc, max_json_depth)) {
        const auto [line, column] = pj::line_and_column(doc.text, error->offset);
        throw Failure(path.string() + ":" + std::to_string(line) + ":" + std::to_string(column) +
                      ": invalid JSON: " + error->reason);
    }
    const Value patcher = doc.root().get("patcher");
    if (!doc.root().is_object() || !patcher.is_object()) {
        malformed(path, "/", "expected an object holding \"patcher\": {...}");
    }
    if (const Value boxes = patcher.get("boxes")) {
        if (!boxes.is_array()) {
            malformed(path, "/patcher/boxes", "must be an array");
        }
        check_boxes(path, boxes);
    }
    if (const Value lines = patcher.get("lines")) {
        if (!lines.is_array()) {
            malformed(path, "/patcher/lines", "must be an array");
        }
        check_lines(path, lines);
    }
}

std::vector<std::string> box_names(const pj::Document& doc) {
    std::vector<std::string> names;
    for (const Value& element : doc.root().get("patcher").get("boxes").items()) {
        const Value box = element.get("box");
        std::string varname = box.get("varname").string_or("");
        names.push_back(varname.empty() ? std::string(box.get("id").str()) : varname);
    }
    return names;
}

void load_patch(Patch& patch, headless::Host& host, const std::function<void(const std::string&)>& warn) {
    const Value patcher = patch.doc.root().get("patcher");
    std::set<std::string> warned;
    const auto warn_once = [&](const std::string& class_name, const std::string& text) {
        if (warned.insert(class_name).second) {
            warn(text);
        }
    };

    size_t i = 0;
    for (const Value& element : patcher.get("boxes").items()) {
        const Value box = element.get("box");
        PatchBox entry;
        entry.index = i++;
        entry.element = element;
        entry.object = box;
        entry.id = std::string(box.get("id").str());
        const std::string maxclass(box.get("maxclass").str());
        headless::Atoms text;
        const bool object_box = maxclass == "newobj";
        if (object_box) {
            text = headless::parse_atoms(box.get("text").str());
            entry.class_name = first_word(text);
        } else {
            entry.class_name = maxclass;
        }
        entry.message = maxclass == "message";
        // A subpatcher's contents stay in the file as they are; the host only sees its box.
        const bool subpatcher = static_cast<bool>(box.get("patcher"));
        if (!subpatcher && plain_class_name(entry.class_name) && host.load_class(entry.class_name)) {
            entry.box = patch.patcher->new_box(entry.class_name,
                                               box_dict(box, object_box ? &text : nullptr, entry.message));
            if (entry.box == nullptr) {
                warn_once(entry.class_name, "class " + entry.class_name + " made no object: kept as a placeholder");
            }
        } else if (!host.class_info(entry.class_name)) {
            warn_once(entry.class_name, "unknown class " + entry.class_name + ": kept as a placeholder");
        }
        if (entry.box == nullptr) {
            entry.placeholder = true;
            entry.box = patch.patcher->new_box("placeholder", placeholder_dict(box));
        }
        entry.name = box.get("varname").string_or("");
        if (entry.name.empty()) {
            entry.name = entry.id;
        }
        patch.by_id.emplace(entry.id, patch.boxes.size());
        if (entry.box != nullptr) {
            patch.by_box[entry.box] = patch.boxes.size();
        }
        patch.boxes.push_back(std::move(entry));
    }

    for (const Value& element : patcher.get("lines").items()) {
        const Value line = element.get("patchline");
        const Value source = line.get("source");
        const Value destination = line.get("destination");
        PatchLine l;
        l.from = std::string(source[0].str());
        l.outlet = static_cast<int>(source[1].integer());
        l.to = std::string(destination[0].str());
        l.inlet = static_cast<int>(destination[1].integer());
        l.element = element;
        const auto find_id = [&](const std::string& id) -> PatchBox* {
            const auto it = patch.by_id.find(id);
            return it == patch.by_id.end() ? nullptr : &patch.boxes[it->second];
        };
        PatchBox* from = find_id(l.from);
        PatchBox* to = find_id(l.to);
        if (from == nullptr || to == nullptr) {
            warn("line " + line_text(l) + ": no box " + (from == nullptr ? l.from : l.to) + ": left unconnected");
        } else if (from->box == nullptr || to->box == nullptr) {
            warn("line " + line_text(l) + ": a box that made no object: left unconnected");
        } else if (static_cast<size_t>(l.outlet) >= from->box->outlet_count()) {
            warn("line " + line_text(l) + ": " + from->class_name + " has no outlet " + std::to_string(l.outlet) +
                 ": left unconnected");
        } else {
            patch.patcher->connect(*from->box, l.outlet, *to->box, l.inlet);
            l.connected = true;
        }
        patch.lines.push_back(std::move(l));
    }
}

void take_baseline(Patch& patch) {
    for (auto& entry : patch.boxes) {
        if (entry.box == nullptr || entry.deleted) {
            continue;
        }
        entry.baseline = entry.placeholder ? headless::Dict{} : entry.box->save();
        entry.baseline_varname = entry.box->varname();
        entry.baseline_rect = entry.box->rect();
    }
}

}  // namespace runner
