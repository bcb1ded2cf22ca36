// Saving: the file as it was read, with only what the host changed written
// in. Keys keep their places; a changed key keeps the file's list or scalar
// form; a key the host added goes last.
#include <algorithm>
#include <fstream>
#include <set>

#include "failure.h"
#include "patch.h"

namespace runner {
namespace {

const headless::Atoms* lookup(const headless::Dict& dict, const std::string& key) {
    auto it = std::find_if(dict.begin(), dict.end(), [&](const auto& kv) { return kv.first == key; });
    return it == dict.end() ? nullptr : &it->second;
}

void write_changes(const PatchBox& entry, json& box) {
    if (!entry.placeholder) {
        const headless::Dict now = entry.box->save();
        for (const auto& [key, value] : now) {
            const headless::Atoms* before = lookup(entry.baseline, key);
            if (before == nullptr || *before != value) {
                const json* shape = box.contains(key) ? &box[key] : nullptr;
                box[key] = json_of(value, shape);
            }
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
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw Failure(path.string() + ": cannot write the file");
    }
    out << doc.dump(1, '\t') << '\n';
    if (!out.flush()) {
        throw Failure(path.string() + ": cannot write the file");
    }
}

}  // namespace runner
