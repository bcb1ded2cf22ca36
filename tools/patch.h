// A patch as loaded: the file's text, kept whole for saving, the values
// read from it, and beside them the boxes the host made for the top level.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "baseline.h"
#include "headless/host.h"
#include "patch_json.h"

namespace runner {

using pj::Value;

// A stretch of one of the patch's pools of text (Patch::ids).
struct TextSpan {
    uint32_t at = 0;
    uint32_t size = 0;
};

// One per box of the file, and most of what the runner keeps: small, and
// pointing into the patch for its texts.
struct PatchBox {
    uint32_t level = 0;    // the patcher it is in: Patch::levels
    uint32_t inner = 0;    // for a subpatcher: the level it holds (0: none)
    uint32_t index = 0;    // in Patch::boxes
    uint32_t element = 0;  // the array's element, {"box": {...}}, in its level's document, folded: see box_object
    TextSpan id;           // as the file gives it, unique in its own patcher only: Patch::id
    Baseline baseline;     // its packed keys in Patch::baselines
    bool placeholder : 1 = false;
    bool subpatcher : 1 = false;  // holds a patcher of its own; the host sees only its box
    bool message : 1 = false;     // a message box: its "text" is the message, parsed into atoms
    bool deleted : 1 = false;
    bool deleting : 1 = false;    // being freed: ask the box nothing more
    // As the patch names it ("newobj" boxes: the first word of their text); in Patch::class_names.
    const std::string* class_name = nullptr;
    headless::Box* box = nullptr;  // the object, or the placeholder standing in for it
};

struct PatchLine {
    static constexpr uint32_t no_box = UINT32_MAX;
    uint32_t level = 0;
    uint32_t from = no_box;  // its ends in Patch::boxes; no_box where the file names no box of its patcher
    uint32_t to = no_box;
    int32_t outlet = 0;
    int32_t inlet = 0;
    uint32_t element = 0;  // in the file's "lines" array, in its level's document
    bool connected = false;
};

// The file's boxes by the host's box, filled as they are made: open
// addressing, one pair per slot, nothing taken from the heap per box.
class BoxIndex {
public:
    void reserve(size_t n);
    void insert(const headless::Box* box, uint32_t index);
    // The place last given for the box, or none.
    std::optional<uint32_t> find(const headless::Box* box) const;

private:
    struct Slot {
        const headless::Box* box = nullptr;
        uint32_t index = 0;
    };
    size_t slot_of(const headless::Box* box) const;
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

// One patcher of the patch: the top level, or one held by a subpatcher box.
struct PatchLevel {
    std::string prefix;  // "" at the top, "obj-7/" inside the box obj-7, "obj-7/obj-2/" further in
    headless::Patcher* patcher = nullptr;
    Value json;             // the patcher object in the file
    bool read_only = false;  // read from a file on the search path: never written
    size_t boxes = 0;
    size_t placeholders = 0;
    size_t lines = 0;
    size_t connected = 0;
};

namespace scene {
struct FileParts;
}

struct Patch {
    std::filesystem::path path;
    pj::Document doc;
    headless::Patcher* patcher = nullptr;  // the top level's
    bool in_live = false;                  // for every patcher of the patch
    std::vector<std::filesystem::path> search_path;  // where a bpatcher's file may be found
    std::vector<PatchLevel> levels;
    std::vector<std::unique_ptr<pj::Document>> files;  // bpatchers' files
    std::vector<std::unique_ptr<pj::Document>> parts;  // subpatcher boxes' contents
    std::vector<PatchBox> boxes;  // file order
    std::vector<PatchLine> lines;
    std::vector<uint32_t> by_id;  // places in `boxes` by patcher and id, once every box is read
    BoxIndex by_box;
    std::string ids;        // the boxes' ids, one after the other
    std::string baselines;  // the boxes' baselines' packed keys
    std::set<std::string, std::less<>> class_names;
    // The trace's names of boxes going or gone, as last seen (qualified inside a subpatcher).
    std::unordered_map<size_t, std::string> kept_names;
    // What the scene read of each box's part of the file, read once: the
    // file does not change while the patch is open.
    std::shared_ptr<scene::FileParts> scene_parts;

    // The views the script numbers: the top level's, then each bpatcher's
    // own in the file's order, then each opened onto a subpatcher.
    std::vector<headless::View*> views;
    // A view's number among those, by the view or its object.
    std::optional<int> view_number(const headless::View* view) const;
    std::optional<int> view_number(const void* view_object) const;
    // The level whose patcher it is.
    std::optional<size_t> level_of(const headless::Patcher& patcher) const;

    // A path of boxes, each by scripting name first, then by id, in the
    // patcher of the subpatcher before it ("sub/fader", "obj-7/obj-2");
    // deleted boxes are gone.
    PatchBox* find(std::string_view name);
    // The patcher a path's last word is looked for in, the path cut to that
    // word; none when a subpatcher on the way is not there.
    std::optional<size_t> level_of_path(std::string_view& name);
    // A box of one patcher by scripting name, then by id.
    PatchBox* find_in(size_t level, std::string_view local);
    std::string_view id(const PatchBox& entry) const { return std::string_view(ids).substr(entry.id.at, entry.id.size); }
    // An entry of a patcher's "boxes" or "lines", folded.
    Value element(const PatchBox& entry) const { return Value(levels[entry.level].json.doc(), entry.element); }
    Value element(const PatchLine& line) const { return Value(levels[line.level].json.doc(), line.element); }
    // The file's box of that id in that patcher (Patch::levels), deleted or not.
    PatchBox* with_id(size_t level, std::string_view id);
    // Orders by_id, once every box is read.
    void index_ids();
    PatchBox* entry_of(const headless::Box* box);
    // How the trace names a box: its scripting name, else its id.
    std::string name_of(const headless::Box* box);
    // A box's live name, or, once it is going, the one keep_name held.
    std::string name_of(const PatchBox& entry) const;
    // Holds a box's live name for the time it is going: a box being freed
    // may still speak.
    void keep_name(const PatchBox& entry);
    // A deleted subpatcher's patchers go with it, and everything in them.
    void close_subpatcher(PatchBox& entry);
};

// Reads and checks the file into `doc`; creates nothing. Failures name the
// file and the place in it.
void read_patch_file(const std::filesystem::path& path, pj::Document& doc);

// The names the trace will use for the top-level boxes, for column widths.
std::vector<std::string> box_names(const pj::Document& doc);

// Creates the boxes and their connections in `patcher`, and in a patcher
// of its own for each subpatcher, the lines across its inlets and outlets
// joined through the `inlet` and `outlet` boxes inside. Each warning
// (unknown class, unconnectable line) goes to `warn`; too deep or too many
// is a failure.
void load_patch(Patch& patch, headless::Host& host, const std::function<void(const std::string&)>& warn);

// A box's own object, its contents read into `part`.
Value box_object(const Patch& patch, const PatchBox& entry, pj::Document& part);

// A bpatcher's "offset": the point of its patcher shown at its box's top left corner.
headless::Point bpatcher_offset(const Patch& patch, const PatchBox& entry);

// Notes what the host would save for every box now: later saves write only
// what changed since.
void take_baseline(Patch& patch);

// Writes the file's text to `out` with the host's changes since the
// baseline written in, each in place of the text it replaces. Fails,
// naming `out` and before making it, on a value with no JSON form.
void save_patch(Patch& patch, const std::filesystem::path& out);

// Conversions between the file's values and host atoms.
std::optional<headless::Atom> atom_of(const Value& value);
std::optional<headless::Atoms> atoms_of(const Value& value);
// Four numbers: x, y, width, height.
std::optional<headless::Rect> rect_of(const Value& value);
// False when an atom has no JSON form.
bool write_atom(std::string& out, const headless::Atom& atom);

}  // namespace runner
