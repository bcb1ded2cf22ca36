// Saving: the file's text as it was read, with only what the host changed
// written over the text of those values. Each patcher of the file is walked
// in turn: its boxes' changes, the boxes and lines gone, and what the run
// made in it; every edit is known before the file is made.
#include <algorithm>
#include <fstream>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "failure.h"
#include "patch_save.h"

namespace runner {
namespace {

using save::Edits;

uint64_t id_number(std::string_view id) {
    constexpr std::string_view stem = "obj-";
    uint64_t n = 0;
    if (id.substr(0, stem.size()) != stem || id.size() == stem.size() || id.size() > stem.size() + 18) {
        return 0;
    }
    for (const char c : id.substr(stem.size())) {
        if (c < '0' || c > '9') {
            return 0;
        }
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    return n;
}

// What a line of the file and a line of the host are matched by.
using Ends = std::tuple<uint32_t, int, uint32_t, int>;
Ends ends_of(const PatchLine& line) { return {line.from, line.outlet, line.to, line.inlet}; }

bool any(const std::vector<bool>& flags) { return std::find(flags.begin(), flags.end(), true) != flags.end(); }

// One patcher as the run left it: which of the file's boxes stand in it,
// and which boxes the run made there. `boxes` and `lines` are its places in
// Patch::boxes and Patch::lines.
struct Walk {
    Walk(Patch& p, size_t at, const std::vector<uint32_t>& its_boxes, const std::vector<uint32_t>& its_lines)
        : patch(p), l(at), level(p.levels[at]), boxes(its_boxes), lines(its_lines), standing(p.boxes.size(), false) {
        if (level.patcher == nullptr) {
            return;
        }
        for (headless::Box* b : level.patcher->boxes()) {
            const PatchBox* entry = file_entry(b);
            in_order.push_back(entry);
            if (entry != nullptr) {
                standing[entry->index] = true;
            } else {
                made.push_back(b);
            }
        }
    }

    const PatchBox* file_entry(const headless::Box* b) const {
        const PatchBox* entry = patch.entry_of(b);
        return entry != nullptr && entry->level == l ? entry : nullptr;
    }
    bool gone(const PatchBox& entry) const { return entry.deleted || !standing[entry.index]; }
    // A line goes with either of its boxes; an end naming no box never went.
    bool gone_end(uint32_t box) const { return box != PatchLine::no_box && gone(patch.boxes[box]); }
    std::optional<std::string_view> id_of(const headless::Box* b) const {
        if (const PatchBox* entry = file_entry(b)) {
            return patch.id(*entry);
        }
        const auto it = made_ids.find(b);
        return it == made_ids.end() ? std::nullopt : std::optional<std::string_view>(it->second);
    }
    // A list's entries as the file has them: asked for only when it changes.
    save::FileList file_list(const char* key, const std::vector<uint32_t>& places, bool of_boxes) const {
        save::FileList list{level, key, level.json.get(key), {}};
        list.entries.reserve(places.size());
        for (const uint32_t i : places) {
            list.entries.push_back(of_boxes ? patch.element(patch.boxes[i]) : patch.element(patch.lines[i]));
        }
        return list;
    }

    Patch& patch;
    const size_t l;
    const PatchLevel& level;
    const std::vector<uint32_t>& boxes;
    const std::vector<uint32_t>& lines;
    std::vector<bool> standing;  // by place in Patch::boxes
    std::vector<const PatchBox*> in_order;  // the host's, the front-most first; none for a box the run made
    std::vector<headless::Box*> made;       // in the host's order
    std::unordered_map<const headless::Box*, std::string> made_ids;
};

// The file's boxes here: each standing one's changes written; which went.
std::vector<bool> write_boxes(const Walk& walk, uint64_t& last_id, Edits& edits, const std::filesystem::path& out) {
    std::vector<bool> dropped;
    dropped.reserve(walk.boxes.size());
    pj::Document part;
    for (const uint32_t i : walk.boxes) {
        const PatchBox& entry = walk.patch.boxes[i];
        const bool gone = walk.gone(entry);
        dropped.push_back(gone);
        last_id = std::max(last_id, id_number(walk.patch.id(entry)));
        if (!gone) {
            save::write_changes(walk.patch, entry, part, edits, out);
        }
    }
    return dropped;
}

// The boxes the run made, in the host's order: each named after the
// highest id of the file that no box of the patcher holds yet, counted from
// the back-most, so that the newest box, in front, has the highest id.
std::vector<std::string> made_entries(Walk& walk, const save::Layout& layout, uint64_t last_id,
                                      const std::filesystem::path& out) {
    std::vector<std::string> entries(walk.made.size());
    for (size_t i = walk.made.size(); i-- > 0;) {
        headless::Box* b = walk.made[i];
        std::string id;
        do {
            id = "obj-" + std::to_string(++last_id);
        } while (walk.patch.with_id(walk.l, id) != nullptr);
        entries[i] = save::new_box(layout, *b, id, out);
        walk.made_ids.emplace(b, std::move(id));
    }
    return entries;
}

void write_box_list(Walk& walk, Edits& edits, std::vector<save::Reordered>& reordered,
                    const std::filesystem::path& out) {
    uint64_t last_id = 0;
    const std::vector<bool> dropped = write_boxes(walk, last_id, edits, out);
    const save::Order order = save::order_of(walk.in_order, walk.boxes, dropped);
    if (order == save::Order::kept && !any(dropped)) {
        return;
    }
    const std::string& text = walk.patch.doc.text;
    save::FileList list = walk.file_list("boxes", walk.boxes, true);
    save::Layout layout = save::list_layout(text, list);
    std::vector<std::string> added = made_entries(walk, layout, last_id, out);
    if (order != save::Order::changed || !list.list.is_array()) {
        // A box the run made is the front-most: it goes first.
        save::write_list(text, list, layout, dropped, added, edits, out, save::Added::first);
        return;
    }
    reordered.push_back(save::reorder(walk.patch, walk.in_order, std::move(list), std::move(layout), std::move(added)));
}

struct NewCord {
    std::string_view from;
    int outlet;
    std::string_view to;
    int inlet;
};

// The host's cords here that no line of the file still standing makes:
// each of the file's lines, matched by its ends, answers for one cord.
std::vector<NewCord> new_cords(const Walk& walk, const std::vector<bool>& dropped) {
    const Patch& patch = walk.patch;
    std::vector<uint32_t> known;
    known.reserve(walk.lines.size());
    for (size_t k = 0; k < walk.lines.size(); ++k) {
        const PatchLine& line = patch.lines[walk.lines[k]];
        if (!dropped[k] && line.connected && line.from != PatchLine::no_box && line.to != PatchLine::no_box) {
            known.push_back(walk.lines[k]);
        }
    }
    const auto ends = [&](uint32_t i) { return ends_of(patch.lines[i]); };
    std::sort(known.begin(), known.end(), [&](uint32_t a, uint32_t b) { return ends(a) < ends(b); });
    std::vector<bool> matched(known.size(), false);
    const auto match = [&](const Ends& key) {
        auto it = std::lower_bound(known.begin(), known.end(), key, [&](uint32_t i, const Ends& k) { return ends(i) < k; });
        while (it != known.end() && ends(*it) == key && matched[static_cast<size_t>(it - known.begin())]) {
            ++it;
        }
        if (it == known.end() || ends(*it) != key) {
            return false;
        }
        matched[static_cast<size_t>(it - known.begin())] = true;
        return true;
    };
    std::vector<NewCord> cords;
    walk.level.patcher->each_cord([&](const headless::Cord& c) {
        const auto from = walk.id_of(c.from);
        const auto to = walk.id_of(c.to);
        if (!from || !to) {
            return;  // across a subpatcher's edge: the file's own line
        }
        const PatchBox* from_entry = walk.file_entry(c.from);
        const PatchBox* to_entry = walk.file_entry(c.to);
        if (from_entry != nullptr && to_entry != nullptr &&
            match(Ends{from_entry->index, c.outlet, to_entry->index, c.inlet})) {
            return;
        }
        cords.push_back({*from, c.outlet, *to, c.inlet});
    });
    return cords;
}

void write_line_list(const Walk& walk, Edits& edits, const std::filesystem::path& out) {
    const Patch& patch = walk.patch;
    std::vector<bool> dropped;
    dropped.reserve(walk.lines.size());
    for (const uint32_t i : walk.lines) {
        dropped.push_back(walk.gone_end(patch.lines[i].from) || walk.gone_end(patch.lines[i].to));
    }
    const std::vector<NewCord> cords = walk.level.patcher != nullptr ? new_cords(walk, dropped) : std::vector<NewCord>();
    if (cords.empty() && !any(dropped)) {
        return;
    }
    const std::string& text = patch.doc.text;
    const save::FileList list = walk.file_list("lines", walk.lines, false);
    const save::Layout layout = save::list_layout(text, list);
    std::vector<std::string> added;
    added.reserve(cords.size());
    for (const NewCord& c : cords) {
        added.push_back(save::new_line(layout, std::string(c.from), c.outlet, std::string(c.to), c.inlet, out));
    }
    save::write_list(text, list, layout, dropped, added, edits, out);
}

// Each level's places in Patch::boxes and Patch::lines, in file order.
struct Places {
    std::vector<std::vector<uint32_t>> boxes;
    std::vector<std::vector<uint32_t>> lines;
};

Places places_of(const Patch& patch) {
    Places places{std::vector<std::vector<uint32_t>>(patch.levels.size()),
                  std::vector<std::vector<uint32_t>>(patch.levels.size())};
    // Counted first: the top level's lists are about the patch's size.
    std::vector<size_t> counts(patch.levels.size(), 0);
    for (const auto& entry : patch.boxes) {
        ++counts[entry.level];
    }
    for (size_t l = 0; l < counts.size(); ++l) {
        places.boxes[l].reserve(counts[l]);
    }
    std::fill(counts.begin(), counts.end(), 0);
    for (const auto& line : patch.lines) {
        ++counts[line.level];
    }
    for (size_t l = 0; l < counts.size(); ++l) {
        places.lines[l].reserve(counts[l]);
    }
    for (const auto& entry : patch.boxes) {
        places.boxes[entry.level].push_back(entry.index);
    }
    for (size_t i = 0; i < patch.lines.size(); ++i) {
        places.lines[patch.lines[i].level].push_back(static_cast<uint32_t>(i));
    }
    return places;
}

// The text read, with the edits written in; the rest streams from it.
void write_file(const std::string& text, Edits& edits, const std::filesystem::path& out) {
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw Failure(out.string() + ": cannot write the file");
    }
    save::apply_edits(text, 0, static_cast<uint32_t>(text.size()), edits,
                      [&](const char* p, size_t n) { file.write(p, static_cast<std::streamsize>(n)); });
    if (!file.flush()) {
        throw Failure(out.string() + ": cannot write the file");
    }
}

}  // namespace

void save_patch(Patch& patch, const std::filesystem::path& out) {
    Edits edits;
    std::vector<save::Reordered> reordered;
    const Places places = places_of(patch);
    // Each patcher of the file in place; a bpatcher's own file is never written.
    for (size_t l = 0; l < patch.levels.size(); ++l) {
        if (!patch.levels[l].read_only) {
            Walk walk(patch, l, places.boxes[l], places.lines[l]);
            write_box_list(walk, edits, reordered, out);
            write_line_list(walk, edits, out);
        }
    }
    save::write_reordered(patch.doc.text, reordered, edits);
    // Every edit is known before the file is made: a patch that cannot be
    // written leaves nothing behind.
    write_file(patch.doc.text, edits, out);
}

}  // namespace runner
