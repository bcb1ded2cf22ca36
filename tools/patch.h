// A patch as loaded: the file's text, kept whole for saving, the values
// read from it, and beside them the boxes the host made for the top level.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "headless/host.h"
#include "patch_json.h"

namespace runner {

using pj::Value;

struct PatchBox {
    std::string id;
    std::string class_name;  // as the patch names it ("newobj" boxes: the first word of their text)
    size_t index = 0;        // in the file's "boxes" array
    Value element;           // the array's element, {"box": {...}}
    Value object;            // the box's own object
    headless::Box* box = nullptr;  // the object, or the placeholder standing in for it
    bool placeholder = false;
    bool message = false;       // a message box: its "text" is the message, parsed into atoms
    bool deleted = false;
    bool deleting = false;      // being freed: ask the box nothing more
    std::string name;           // the trace's name for it, as last seen
    std::string baseline_varname;
    headless::Rect baseline_rect;
    headless::Dict baseline;  // what the host saved for it once the patch had opened
};

struct PatchLine {
    std::string from;
    int outlet = 0;
    std::string to;
    int inlet = 0;
    bool connected = false;
    Value element;  // in the file's "lines" array
};

struct Patch {
    std::filesystem::path path;
    pj::Document doc;
    headless::Patcher* patcher = nullptr;
    std::vector<PatchBox> boxes;  // file order
    std::vector<PatchLine> lines;
    std::unordered_map<std::string, size_t> by_id;
    std::unordered_map<const headless::Box*, size_t> by_box;

    // By scripting name first, then by id; deleted boxes are gone.
    PatchBox* find(std::string_view name);
    PatchBox* entry_of(const headless::Box* box);
    // How the trace names a box: its scripting name, else its id.
    std::string name_of(const headless::Box* box);
    std::string name_of(PatchBox& entry);
};

// Reads and checks the file into `doc`; creates nothing. Failures name the
// file and the place in it.
void read_patch_file(const std::filesystem::path& path, pj::Document& doc);

// The names the trace will use for the top-level boxes, for column widths.
std::vector<std::string> box_names(const pj::Document& doc);

// Creates the top-level boxes and their connections in `patcher`. Each
// warning (unknown class, unconnectable line) goes to `warn`.
void load_patch(Patch& patch, headless::Host& host, const std::function<void(const std::string&)>& warn);

// Notes what the host would save for every box now: later saves write only
// what changed since.
void take_baseline(Patch& patch);

// The file's text with the host's changes since the baseline written in,
// each in place of the text it replaces. Fails, naming `out`, on a value
// with no JSON form.
std::string saved_patch(Patch& patch, const std::filesystem::path& out);
void write_patch_file(const std::string& text, const std::filesystem::path& path);

// Conversions between the file's values and host atoms.
std::optional<headless::Atom> atom_of(const Value& value);
std::optional<headless::Atoms> atoms_of(const Value& value);
// False when an atom has no JSON form.
bool write_atom(std::string& out, const headless::Atom& atom);

}  // namespace runner
