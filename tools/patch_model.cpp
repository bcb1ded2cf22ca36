#include "patch.h"

namespace runner {

PatchBox* Patch::find(std::string_view name) {
    for (auto& entry : boxes) {
        if (!entry.deleted && entry.box != nullptr && entry.box->varname() == name) {
            return &entry;
        }
    }
    for (auto& entry : boxes) {
        if (!entry.deleted && entry.id == name) {
            return &entry;
        }
    }
    return nullptr;
}

PatchBox* Patch::entry_of(const headless::Box* box) {
    if (box == nullptr) {
        return nullptr;
    }
    for (auto& entry : boxes) {
        if (!entry.deleted && entry.box == box) {
            return &entry;
        }
    }
    return nullptr;
}

std::string Patch::name_of(PatchBox& entry) {
    // A box being freed may still speak; its name is the one it last had.
    if (entry.box != nullptr && !entry.deleting && !entry.deleted) {
        std::string varname = entry.box->varname();
        entry.name = varname.empty() ? entry.id : std::move(varname);
    }
    return entry.name;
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

}  // namespace runner
