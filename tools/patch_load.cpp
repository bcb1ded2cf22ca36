// Loading a patch: check the file's shape, then make a box for every
// top-level entry, the object where the host has its class, a placeholder
// where it has not, and connect what can be connected.
#include <algorithm>
#include <cstdio>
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

bool is_rect(const json& v) {
    if (!v.is_array() || v.size() != 4) {
        return false;
    }
    for (const auto& n : v) {
        if (!n.is_number()) {
            return false;
        }
    }
    return true;
}

bool is_end(const json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_string() && v[1].is_number_integer() && v[1].get<int64_t>() >= 0 &&
           v[1].get<int64_t>() < 1024;
}

// Every entry of the two lists wraps its object in one key: {"box": {...}}.
const json& wrapped(const std::filesystem::path& path, const std::string& where, const json& element,
                    const char* key) {
    if (!element.is_object() || !element.contains(key) || !element[key].is_object()) {
        malformed(path, where, "expected {" + in_quotes(key) + ": {...}}");
    }
    return element[key];
}

void check_boxes(const std::filesystem::path& path, const json& boxes) {
    std::set<std::string> ids;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const std::string where = "/patcher/boxes/" + std::to_string(i);
        const json& box = wrapped(path, where, boxes[i], "box");
        const std::string at = where + "/box";
        if (!box.contains("id") || !box["id"].is_string()) {
            malformed(path, at, "\"id\" must be a string");
        }
        const std::string id = box["id"].get<std::string>();
        if (!ids.insert(id).second) {
            malformed(path, at, "a second box with id " + in_quotes(id));
        }
        if (!box.contains("maxclass") || !box["maxclass"].is_string()) {
            malformed(path, at, "\"maxclass\" must be a string");
        }
        if (box.contains("text") && !box["text"].is_string()) {
            malformed(path, at, "\"text\" must be a string");
        }
        if (box.contains("varname") && !box["varname"].is_string()) {
            malformed(path, at, "\"varname\" must be a string");
        }
        if (box.contains("patching_rect") && !is_rect(box["patching_rect"])) {
            malformed(path, at, "\"patching_rect\" must be four numbers");
        }
    }
}

void check_lines(const std::filesystem::path& path, const json& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "/patcher/lines/" + std::to_string(i);
        const json& line = wrapped(path, where, lines[i], "patchline");
        for (const char* end : {"source", "destination"}) {
            if (!line.contains(end) || !is_end(line[end])) {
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
headless::Dict box_dict(const json& box, const headless::Atoms* text, bool message) {
    headless::Dict dict;
    for (const auto& [key, value] : box.items()) {
        if (message && key == "text") {
            dict.emplace_back(key, headless::parse_atoms(value.get<std::string>()));
        } else if (key == "patching_rect") {
            headless::Atoms rect;
            for (const auto& n : value) {
                rect.emplace_back(n.get<double>());
            }
            dict.emplace_back(key, std::move(rect));
        } else if (auto atoms = atoms_of(value)) {
            dict.emplace_back(key, std::move(*atoms));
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

headless::Dict placeholder_dict(const json& box) {
    headless::Dict dict;
    if (box.contains("patching_rect")) {
        headless::Atoms rect;
        for (const auto& n : box["patching_rect"]) {
            rect.emplace_back(n.get<double>());
        }
        dict.emplace_back("patching_rect", std::move(rect));
    }
    if (box.contains("varname")) {
        dict.emplace_back("varname", headless::Atoms{box["varname"].get<std::string>()});
    }
    return dict;
}

// As a script's errors read: PATCH:LINE:COLUMN: what. The parser says
// where as "at line L, column C: reason".
std::string json_error_text(const std::filesystem::path& path, const json::parse_error& e) {
    const std::string what = e.what();
    const std::string byte = " invalid JSON (byte " + std::to_string(e.byte) + "): ";
    size_t line = 0;
    size_t column = 0;
    const auto at = what.find(" at line ");
    const auto colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
    if (colon == std::string::npos || std::sscanf(what.c_str() + at, " at line %zu, column %zu", &line, &column) != 2) {
        return path.string() + ":" + byte + what;
    }
    return path.string() + ":" + std::to_string(line) + ":" + std::to_string(column) + ":" + byte +
           what.substr(colon + 2);
}

std::string line_text(const PatchLine& l) {
    return l.from + " " + std::to_string(l.outlet) + " -> " + l.to + " " + std::to_string(l.inlet);
}

}  // namespace

json read_patch_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure(path.string() + ": cannot read the file");
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw Failure(json_error_text(path, e));
    }
    if (!doc.is_object() || !doc.contains("patcher") || !doc["patcher"].is_object()) {
        malformed(path, "/", "expected an object holding \"patcher\": {...}");
    }
    const json& patcher = doc["patcher"];
    if (patcher.contains("boxes")) {
        if (!patcher["boxes"].is_array()) {
            malformed(path, "/patcher/boxes", "must be an array");
        }
        check_boxes(path, patcher["boxes"]);
    }
    if (patcher.contains("lines")) {
        if (!patcher["lines"].is_array()) {
            malformed(path, "/patcher/lines", "must be an array");
        }
        check_lines(path, patcher["lines"]);
    }
    return doc;
}

std::vector<std::string> box_names(const json& doc) {
    std::vector<std::string> names;
    const json& patcher = doc["patcher"];
    if (!patcher.contains("boxes")) {
        return names;
    }
    for (const auto& element : patcher["boxes"]) {
        const json& box = element["box"];
        std::string varname = box.value("varname", std::string());
        names.push_back(varname.empty() ? box["id"].get<std::string>() : varname);
    }
    return names;
}

void load_patch(Patch& patch, headless::Host& host, const std::function<void(const std::string&)>& warn) {
    const json& patcher = patch.doc["patcher"];
    std::set<std::string> warned;
    const auto warn_once = [&](const std::string& class_name, const std::string& text) {
        if (warned.insert(class_name).second) {
            warn(text);
        }
    };

    if (patcher.contains("boxes")) {
        const json& boxes = patcher["boxes"];
        for (size_t i = 0; i < boxes.size(); ++i) {
            const json& box = boxes[i]["box"];
            PatchBox entry;
            entry.index = i;
            entry.id = box["id"].get<std::string>();
            const std::string maxclass = box["maxclass"].get<std::string>();
            headless::Atoms text;
            const bool object_box = maxclass == "newobj";
            if (object_box) {
                text = headless::parse_atoms(box.value("text", std::string()));
                entry.class_name = first_word(text);
            } else {
                entry.class_name = maxclass;
            }
            entry.message = maxclass == "message";
            // A subpatcher's contents stay in the file as they are; the host only sees its box.
            const bool subpatcher = box.contains("patcher");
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
                entry.box = patch.patcher->new_box("inert", placeholder_dict(box));
            }
            entry.name = box.value("varname", std::string());
            if (entry.name.empty()) {
                entry.name = entry.id;
            }
            patch.boxes.push_back(std::move(entry));
        }
    }

    if (patcher.contains("lines")) {
        for (const auto& element : patcher["lines"]) {
            const json& line = element["patchline"];
            PatchLine l{line["source"][0].get<std::string>(), line["source"][1].get<int>(),
                        line["destination"][0].get<std::string>(), line["destination"][1].get<int>()};
            PatchBox* from = nullptr;
            PatchBox* to = nullptr;
            for (auto& entry : patch.boxes) {
                from = entry.id == l.from ? &entry : from;
                to = entry.id == l.to ? &entry : to;
            }
            if (from == nullptr || to == nullptr) {
                warn("line " + line_text(l) + ": no box " + (from == nullptr ? l.from : l.to) + ": left unconnected");
            } else if (!from->placeholder && !to->placeholder) {
                if (static_cast<size_t>(l.outlet) >= from->box->outlet_count()) {
                    warn("line " + line_text(l) + ": " + from->class_name + " has no outlet " +
                         std::to_string(l.outlet) + ": left unconnected");
                } else {
                    patch.patcher->connect(*from->box, l.outlet, *to->box, l.inlet);
                    l.connected = true;
                }
            }
            patch.lines.push_back(std::move(l));
        }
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
