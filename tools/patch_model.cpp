/*
 * Resolves names, ids and host pointers to the boxes of a loaded patch, and keeps those answers
 * right while boxes are being freed. A slash-separated name is walked level by level, each step
 * asking the host first and then the table of file ids sorted by `index_ids`, which has to run
 * before any id search. Host pointers go through `BoxIndex`, an open-addressed hash table, and
 * `entry_of` checks its answers against the entry's present state. Closing a subpatcher stores
 * names first, then frees patchers, then marks entries deleted, so lookups made in between still
 * work.
 */
#include <algorithm>
#include <utility>

#include "patch.h"

namespace runner {

PatchBox* Patch::find_in(size_t level, std::string_view local) {
    // Level 0 falls back to the patch's own patcher while the level table is empty.
    headless::Patcher* in = level < levels.size() ? levels[level].patcher : level == 0 ? patcher : nullptr;
    // The host knows boxes by scripting name; a box of the script's making is not the file's.
    if (headless::Box* named = in != nullptr && !local.empty() ? in->find(local) : nullptr) {
        if (PatchBox* entry = entry_of(named)) {
            return entry;
        }
    }
    // Also reached when the host's match is not a box of the file, so a file id with the same text
    // can still be found.
    PatchBox* entry = level < levels.size() ? with_id(level, local) : nullptr;
    return entry == nullptr || entry->deleted ? nullptr : entry;
}

// Cuts `name` down to its last part as it goes: "a/b/c" looks up "a" at level 0, then "b" inside
// it, and leaves "c" for the caller. An `inner` of 0 means no subpatcher, since level 0 is the
// top.
std::optional<size_t> Patch::level_of_path(std::string_view& name) {
    size_t level = 0;
    for (size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/')) {
        const PatchBox* holder = find_in(level, name.substr(0, slash));
        if (holder == nullptr || holder->inner == 0 || levels[holder->inner].patcher == nullptr) {
            return std::nullopt;
        }
        level = holder->inner;
        name.remove_prefix(slash + 1);
    }
    return level;
}

PatchBox* Patch::find(std::string_view name) {
    const std::optional<size_t> level = level_of_path(name);
    return level ? find_in(*level, name) : nullptr;
}

headless::Point bpatcher_offset(const Patch& patch, const PatchBox& entry) {
    pj::Document part;
    const Value offset = box_object(patch, entry, part).get("offset");
    if (!offset.is_array() || offset.size() != 2 || !offset[0].is_number() || !offset[1].is_number()) {
        return {};
    }
    return {offset[0].number(), offset[1].number()};
}

std::optional<int> Patch::view_number(const headless::View* view) const {
    for (size_t n = 0; n < views.size(); ++n) {
        if (views[n] == view) {
            return static_cast<int>(n);
        }
    }
    return std::nullopt;
}

std::optional<int> Patch::view_number(const void* view_object) const {
    for (size_t n = 0; n < views.size(); ++n) {
        if (views[n]->object() == view_object) {
            return static_cast<int>(n);
        }
    }
    return std::nullopt;
}

std::optional<size_t> Patch::level_of(const headless::Patcher& p) const {
    for (size_t level = 0; level < levels.size(); ++level) {
        if (levels[level].patcher == &p) {
            return level;
        }
    }
    return std::nullopt;
}

// Keeps the table at most four fifths full: 64 slots take 51 boxes (255 <= 256), and a 52nd (260)
// doubles them to 128. The size must stay a power of two, because `slot_of` wraps with a mask.
void BoxIndex::reserve(size_t n) {
    if (n * 5 <= slots_.size() * 4) {
        return;
    }
    size_t size = 64;
    while (n * 5 > size * 4) {
        size *= 2;
    }
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
    for (const Slot& s : old) {
        if (s.box != nullptr) {
            slots_[slot_of(s.box)] = s;
        }
    }
}

// Returns the box's slot or the empty one where it would go. The probe needs a non-empty table and
// ends at a free slot, which `reserve` guarantees.
size_t BoxIndex::slot_of(const headless::Box* box) const {
    // Fibonacci hashing: boxes lie at steps of their record's size.
    const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(box)) * 0x9E3779B97F4A7C15ull;
    size_t i = static_cast<size_t>(h >> 32) & (slots_.size() - 1);
    while (slots_[i].box != nullptr && slots_[i].box != box) {
        i = (i + 1) & (slots_.size() - 1);
    }
    return i;
}

void BoxIndex::insert(const headless::Box* box, uint32_t index) {
    reserve(count_ + 1);
    Slot& s = slots_[slot_of(box)];
    count_ += s.box == nullptr ? 1 : 0;
    s = {box, index};
}

std::optional<uint32_t> BoxIndex::find(const headless::Box* box) const {
    if (slots_.empty()) {
        return std::nullopt;
    }
    const Slot& s = slots_[slot_of(box)];
    return s.box != nullptr ? std::optional<uint32_t>(s.index) : std::nullopt;
}

namespace {
// Sorting and searching must share this order, level first and then id, or the binary search
// misses entries.
bool before(const Patch& patch, const PatchBox& b, size_t level, std::string_view id) {
    return b.level != level ? b.level < level : patch.id(b) < id;
}
}  // namespace

void Patch::index_ids() {
    by_id.resize(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        by_id[i] = static_cast<uint32_t>(i);
    }
    // Stable: of two boxes alike, the first in the file is found.
    std::stable_sort(by_id.begin(), by_id.end(),
                     [&](uint32_t a, uint32_t b) { return before(*this, boxes[a], boxes[b].level, id(boxes[b])); });
}

PatchBox* Patch::with_id(size_t level, std::string_view id) {
    // The 0 is only a placeholder, as the lambda captures the real key. The search may stop at a
    // greater entry, hence the equality test after it.
    const auto it = std::lower_bound(by_id.begin(), by_id.end(), 0,
                                     [&](uint32_t i, int) { return before(*this, boxes[i], level, id); });
    if (it == by_id.end() || boxes[*it].level != level || this->id(boxes[*it]) != id) {
        return nullptr;
    }
    return &boxes[*it];
}

PatchBox* Patch::entry_of(const headless::Box* box) {
    if (box == nullptr) {
        return nullptr;
    }
    const auto at = by_box.find(box);
    // A deleted box's address may come back for a new one.
    if (!at || boxes[*at].deleted || boxes[*at].box != box) {
        return nullptr;
    }
    return &boxes[*at];
}

std::string Patch::name_of(const PatchBox& entry) const {
    if (entry.box != nullptr && !entry.deleting && !entry.deleted) {
        std::string varname = entry.box->varname();
        const std::string& prefix = entry.level < levels.size() ? levels[entry.level].prefix : std::string();
        return prefix + (varname.empty() ? std::string(id(entry)) : varname);
    }
    const auto kept = kept_names.find(entry.index);
    if (kept != kept_names.end()) {
        return kept->second;
    }
    const std::string& prefix = entry.level < levels.size() ? levels[entry.level].prefix : std::string();
    return prefix + std::string(id(entry));
}

// Must run before `deleting` is set, since from then on `name_of` no longer asks the box and reads
// the stored name.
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
    // Takes in nested levels too, as their prefixes begin with this one.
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
            // Views go before their patcher is freed, because the test reads it through them;
            // later views then move down in number.
            std::erase_if(views, [&](const headless::View* v) { return &v->patcher() == level.patcher; });
            headless::Host::current()->free_patcher(*level.patcher);
            level.patcher = nullptr;
        }
    }
    // Pointers are cleared only now, so `entry_of` could still match these boxes during the
    // freeing.
    for (auto& box : boxes) {
        if (box.deleting && !box.deleted) {
            box.box = nullptr;
            box.deleted = true;
        }
    }
}

}  // namespace runner
