#include <algorithm>

#include "patch.h"

namespace runner {

PatchBox* Patch::find(std::string_view name) {
    const size_t slash = name.rfind('/');
    const std::string_view prefix = slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1);
    const std::string_view local = name.substr(prefix.size());
    const PatchLevel* level = nullptr;
    for (const auto& l : levels) {
        if (l.prefix == prefix) {
            level = &l;
            break;
        }
    }
    headless::Patcher* in = level != nullptr ? level->patcher : prefix.empty() ? patcher : nullptr;
    // The host knows boxes by scripting name; a box of the script's making is not the file's.
    if (headless::Box* named = in != nullptr && !local.empty() ? in->find(local) : nullptr) {
        if (PatchBox* entry = entry_of(named)) {
            return entry;
        }
    }
    PatchBox* entry = level != nullptr ? with_id(static_cast<size_t>(level - levels.data()), local) : nullptr;
    return entry == nullptr || entry->deleted ? nullptr : entry;
}

namespace {
bool before(const PatchBox& b, size_t level, std::string_view id) {
    return b.level != level ? b.level < level : std::string_view(b.id) < id;
}
}  // namespace

void Patch::index_ids() {
    by_id.resize(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        by_id[i] = static_cast<uint32_t>(i);
    }
    // Stable: of two boxes alike, the first in the file is found.
    std::stable_sort(by_id.begin(), by_id.end(),
                     [&](uint32_t a, uint32_t b) { return before(boxes[a], boxes[b].level, boxes[b].id); });
}

PatchBox* Patch::with_id(size_t level, std::string_view id) {
    const auto it = std::lower_bound(by_id.begin(), by_id.end(), 0,
                                     [&](uint32_t i, int) { return before(boxes[i], level, id); });
    if (it == by_id.end() || boxes[*it].level != level || boxes[*it].id != id) {
        return nullptr;
    }
    return &boxes[*it];
}

PatchBox* Patch::entry_of(const headless::Box* box) {
    if (box == nullptr) {
        return nullptr;
    }
    const auto it = by_box.find(box);
    // A deleted box's address may come back for a new one.
    if (it == by_box.end() || boxes[it->second].deleted || boxes[it->second].box != box) {
        return nullptr;
    }
    return &boxes[it->second];
}

std::string Patch::name_of(const PatchBox& entry) const {
    if (entry.box != nullptr && !entry.deleting && !entry.deleted) {
        std::string varname = entry.box->varname();
        const std::string& prefix = entry.level < levels.size() ? levels[entry.level].prefix : std::string();
        return prefix + (varname.empty() ? entry.id : varname);
    }
    const auto kept = kept_names.find(entry.index);
    if (kept != kept_names.end()) {
        return kept->second;
    }
    const std::string& prefix = entry.level < levels.size() ? levels[entry.level].prefix : std::string();
    return prefix + entry.id;
}

void Patch::keep_name(const PatchBox& entry) {
    std::string name = name_of(entry);
    kept_names[entry.index] = std::move(name);
}

std::string Patch::name_of(const headless::Box* box) {
    if (PatchBox* entry = entry_of(box)) {
        return name_of(*entry);
    }
    if (box == nullptr) {
        return {};
    }
    // Not one of the file's boxes: one in the making, for instance.
    std::string varname = box->varname();
    return varname.empty() ? box->class_name() : varname;
}

void Patch::close_subpatcher(PatchBox& entry) {
    if (!entry.subpatcher || entry.inner == 0 || headless::Host::current() == nullptr) {
        return;
    }
    const std::string prefix = levels[entry.inner].prefix;
    for (auto& box : boxes) {
        if (!box.deleted && levels[box.level].prefix.compare(0, prefix.size(), prefix) == 0) {
            keep_name(box);
            box.deleting = true;
        }
    }
    // Innermost first, so that no patcher is freed under one still holding it.
    for (size_t l = levels.size(); l-- > entry.inner;) {
        PatchLevel& level = levels[l];
        if (level.patcher != nullptr && level.prefix.compare(0, prefix.size(), prefix) == 0) {
            headless::Host::current()->free_patcher(*level.patcher);
            level.patcher = nullptr;
        }
    }
    for (auto& box : boxes) {
        if (box.deleting && !box.deleted) {
            box.box = nullptr;
            box.deleted = true;
        }
    }
}

}  // namespace runner
