// A patch as loaded: the file's JSON, kept whole for saving, and beside it
// the boxes the host made for the top level.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "headless/host.h"

namespace runner {

using json = nlohmann::ordered_json;

struct PatchBox {
    std::string id;
    std::string class_name;  // as the patch names it ("newobj" boxes: the first word of their text)
    size_t index = 0;        // in the file's "boxes" array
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
};

struct Patch {
    std::filesystem::path path;
    json doc;
    headless::Patcher* patcher = nullptr;
    std::vector<PatchBox> boxes;  // file order
    std::vector<PatchLine> lines;

    // By scripting name first, then by id; deleted boxes are gone.
    PatchBox* find(std::string_view name);
    PatchBox* entry_of(const headless::Box* box);
    // How the trace names a box: its scripting name, else its id.
    std::string name_of(const headless::Box* box);
    std::string name_of(PatchBox& entry);
};

// Reads and checks the file; creates nothing. Failures name the file and
// the place in it.
json read_patch_file(const std::filesystem::path& path);

// The names the trace will use for the top-level boxes, for column widths.
std::vector<std::string> box_names(const json& doc);

// Creates the top-level boxes and their connections in `patcher`. Each
// warning (unknown class, unconnectable line) goes to `warn`.
void load_patch(Patch& patch, headless::Host& host, const std::function<void(const std::string&)>& warn);

// Notes what the host would save for every box now: later saves write only
// what changed since.
void take_baseline(Patch& patch);

// The file's JSON with the host's changes since the baseline written in.
json saved_patch(Patch& patch);
void write_patch_file(const json& doc, const std::filesystem::path& path);

// Conversions between the file's values and host atoms.
std::optional<headless::Atoms> atoms_of(const json& value);
json json_of(const headless::Atoms& atoms, const json* shape);

}  // namespace runner
