// Loading a patch: check the file's shape, then make a box for every
// entry, the object where the host has its class, a placeholder where it
// has not, a patcher of its own for a subpatcher, and connect what can be
// connected.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "failure.h"
#include "patch.h"

namespace runner {
namespace {

[[noreturn]] void malformed(const std::filesystem::path& path, const std::string& where, const std::string& what) {
    throw Failure(path.string() + ": " + where + ": " + what);
}

bool is_rect(const Value& v) { return rect_of(v).has_value(); }

bool is_end(const Value& v) {
    // The earlier tests guard the later ones: v[1] is read as an integer once it is known to be
    // one. 1.0 is a real, not an integer, and is refused.
    return v.is_array() && v.size() == 2 && v[0].is_string() && v[1].is_integer() && v[1].integer() >= 0 &&
           v[1].integer() < 1024;
}

// Every entry of the two lists wraps its object in one key: {"box": {...}}.
Value wrapped(const std::filesystem::path& path, const std::string& where, const Value& element, const char* key) {
    const Value inner = element.get(key);
    // One test covers three cases: an element that is no object, a missing key, and a key holding
    // something else; get() gives none for the first two.
    if (!inner.is_object()) {
        malformed(path, where, "expected {" + in_quotes(key) + ": {...}}");
    }
    return inner;
}

void check_boxes(const std::filesystem::path& path, const Value& boxes, const std::string& in) {
    std::set<std::string> ids;
    size_t i = 0;
    // Refilled for each entry, so a Value or view from one box is dead by the next; ids outlive it
    // because the set copies them.
    pj::Document part;
    for (const Value& folded : boxes.items()) {
        const Value element = pj::unfold(folded, part);
        const std::string where = in + "/boxes/" + std::to_string(i++);
        const Value box = wrapped(path, where, element, "box");
        const std::string at = where + "/box";
        if (!box.get("id").is_string()) {
            malformed(path, at, "\"id\" must be a string");
        }
        const std::string_view id = box.get("id").str();
        if (!ids.emplace(id).second) {
            malformed(path, at, "a second box with id " + in_quotes(id));
        }
        if (!box.get("maxclass").is_string()) {
            malformed(path, at, "\"maxclass\" must be a string");
        }
        for (const char* key : {"text", "varname"}) {
            // Absent is allowed, but a JSON null is a present value that is no string and is
            // refused.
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

void check_lines(const std::filesystem::path& path, const Value& lines, const std::string& in) {
    size_t i = 0;
    pj::Document part;
    for (const Value& folded : lines.items()) {
        const Value element = pj::unfold(folded, part);
        const std::string where = in + "/lines/" + std::to_string(i++);
        const Value line = wrapped(path, where, element, "patchline");
        for (const char* end : {"source", "destination"}) {
            if (!is_end(line.get(end))) {
                malformed(path, where + "/patchline", in_quotes(end) + " must be [box id, number]");
            }
        }
    }
}

void check_patcher(const std::filesystem::path& path, const Value& patcher, const std::string& in) {
    if (const Value boxes = patcher.get("boxes")) {
        if (!boxes.is_array()) {
            malformed(path, in + "/boxes", "must be an array");
        }
        check_boxes(path, boxes, in);
    }
    if (const Value lines = patcher.get("lines")) {
        if (!lines.is_array()) {
            malformed(path, in + "/lines", "must be an array");
        }
        check_lines(path, lines, in);
    }
}

// Class names become module file names: only plain names may reach the search.
bool plain_class_name(std::string_view name) {
    // A leading dot rules out `.` and `..` as well as hidden files. The set is given its length
    // because it holds a NUL, which would otherwise end it after the backslash.
    return !name.empty() && name.size() < 256 && name.front() != '.' &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string first_word(const headless::Atoms& atoms) { return atoms.empty() ? std::string() : atoms.front().text(); }

// The attributes' saved attributes (a live. control's parameter under
// `valueof`) reach the constructor as the dictionaries the file nests,
// each entry under its path of keys.
void nested_entries(headless::Dict& dict, const std::string& path, const Value& value, size_t depth) {
    if (!value.is_object() || depth > 4) {
        return;
    }
    for (const auto& [k, inner] : value.members()) {
        std::string key = path + "::" + std::string(k.str());
        if (auto atoms = atoms_of(inner)) {
            dict.emplace_back(std::move(key), std::move(*atoms));
        } else {
            nested_entries(dict, key, inner, depth + 1);
        }
    }
}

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
        } else if (key == "saved_attribute_attributes") {
            nested_entries(dict, key, value, 0);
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
// its name, whether it shows and takes clicks, its layer, how many inlets
// and outlets its lines may use, and its text.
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
    // What it shows: the box's text as written, else its class.
    const Value text = box.get("text");
    dict.emplace_back("text", headless::Atoms{std::string(text.is_string() ? text.str() : box.get("maxclass").str())});
    return dict;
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
    // Read at its size in one go: grown as it reads, the text would pass
    // through copies up to twice its size.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && static_cast<uint64_t>(size) > pj::most_text_bytes) {
        throw Failure(path.string() + ":1:1: invalid JSON: " + std::string(pj::too_large));
    }
    if (size > 0 && in) {
        doc.text.resize(static_cast<size_t>(size));
        in.read(doc.text.data(), static_cast<std::streamsize>(size));
        doc.text.resize(static_cast<size_t>(in.gcount()));
        in.clear();
    } else {
        in.clear();
        in.seekg(0, std::ios::beg);
    }
    // Whatever a file that is not seekable, or grew meanwhile, still holds.
    doc.text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // As a script's errors read: PATCH:LINE:COLUMN: what.
    if (const auto error = pj::parse(doc, max_json_depth)) {
        const auto [line, column] = pj::line_and_column(doc.text, error->offset);
        throw Failure(path.string() + ":" + std::to_string(line) + ":" + std::to_string(column) +
                      ": invalid JSON: " + error->reason);
    }
    if (!doc.root().is_object() || !doc.root().get("patcher").is_object()) {
        malformed(path, "/", "expected an object holding \"patcher\": {...}");
    }
    check_patcher(path, doc.root().get("patcher"), "/patcher");
}

std::vector<std::string> box_names(const pj::Document& doc) {
    std::vector<std::string> names;
    pj::Document part;
    // Names are copied out, as the next unfold refills `part`. Boxes of subpatchers are not
    // listed.
    for (const Value& element : doc.root().get("patcher").get("boxes").items()) {
        const Value box = pj::unfold(element, part).get("box");
        std::string varname = box.get("varname").string_or("");
        names.push_back(varname.empty() ? std::string(box.get("id").str()) : varname);
    }
    return names;
}

namespace {

// Subpatchers inside subpatchers, and boxes in all: past these the patch
// is refused rather than run out of memory or stack.
constexpr size_t max_levels = 16;
// Counts the boxes of all levels together, those from bpatcher files included.
constexpr size_t max_boxes = 4'000'000;

// Keys a box of any class may save: the host's own box attributes, and the
// file's entries for the box itself.
constexpr std::string_view box_keys[] = {
    "annotation", "background", "color", "fontface", "fontname", "fontsize", "hidden", "hint", "ignoreclick",
    "patching_rect", "position", "presentation", "presentation_rect", "varname", "id", "maxclass", "text",
    "numinlets", "numoutlets", "outlettype", "style", "linecount", "parameter_enable", "saved_attribute_attributes",
    "saved_object_attributes", "patcher"};

class Loader {
public:
    Loader(Patch& patch, headless::Host& host, const std::function<void(const std::string&)>& warn)
        : patch_(patch), host_(host), warn_(warn) {}

    void fill(size_t index, size_t depth, const std::filesystem::path& file, const std::string& where) {
        // Taken by value: box() below adds to patch_.levels while this loop runs.
        const Value patcher = patch_.levels[index].json;
        size_t i = 0;
        for (const Value& element : patcher.get("boxes").items()) {
            const std::string at = where + "/boxes/" + std::to_string(i++) + "/box";
            if (patch_.boxes.size() >= max_boxes) {
                malformed(file, at, "more than " + std::to_string(max_boxes) + " boxes in the patch");
            }
            box(index, depth, element, file, at);
        }
    }

    void connect_all() {
        // Each patcher's inlet and outlet boxes, numbered from the left.
        inlets_.assign(patch_.levels.size(), {});
        outlets_.assign(patch_.levels.size(), {});
        for (size_t i = 0; i < patch_.boxes.size(); ++i) {
            const PatchBox& entry = patch_.boxes[i];
            // An entry that is no placeholder has a box, so the sort below can ask for its rect.
            // An inlet or outlet the host could not make gets no number.
            if (!entry.placeholder && (*entry.class_name == "inlet" || *entry.class_name == "outlet")) {
                (*entry.class_name == "inlet" ? inlets_ : outlets_)[entry.level].push_back(i);
            }
        }
        for (auto* ports : {&inlets_, &outlets_}) {
            for (auto& list : *ports) {
                // Stable, so boxes with equal x keep the order of the file: x of 200, 50, 50 gives
                // the second, the third, the first.
                std::stable_sort(list.begin(), list.end(), [&](size_t a, size_t b) {
                    return patch_.boxes[a].box->rect().x < patch_.boxes[b].box->rect().x;
                });
            }
        }
        for (size_t l = 0; l < patch_.levels.size(); ++l) {
            for (const Value& element : patch_.levels[l].json.get("lines").items()) {
                line(l, element);
            }
        }
    }

    // Said once for each class and key, naming the first box that saved it.
    void report_unknown_keys() {
        for (const UnknownKey& u : unknown_keys_) {
            const std::string boxes = u.more == 0 ? u.first_box
                                                  : u.first_box + " and " + std::to_string(u.more) +
                                                        (u.more == 1 ? " more box" : " more boxes");
            warn_(boxes + ": saved key " + u.key + " is no attribute of " + u.class_name);
        }
    }

private:
    // A key the box saved that its class has no attribute for, and that is
    // none of the keys every box may hold, is silently ignored by the host.
    void note_unknown_keys(const Value& box, const std::string& class_name, const std::string& name) {
        auto known = attributes_.find(class_name);
        if (known == attributes_.end()) {
            std::set<std::string> names;
            if (const headless::ClassInfo* info = host_.class_info(class_name)) {
                for (const auto& a : info->attributes) {
                    names.insert(a.name);
                }
            }
            known = attributes_.emplace(class_name, std::move(names)).first;
        }
        for (const auto& member : box.members()) {
            const std::string key(member.key.str());
            if (known->second.count(key) != 0 ||
                std::find(std::begin(box_keys), std::end(box_keys), key) != std::end(box_keys)) {
                continue;
            }
            const auto [at, added] = unknown_index_.emplace(class_name + '\0' + key, unknown_keys_.size());
            if (added) {
                unknown_keys_.push_back({class_name, key, name, 0});
            } else {
                ++unknown_keys_[at->second].more;
            }
        }
    }

    void warn_once(const std::string& class_name, const std::string& text) {
        // The name is the key, so a class used a hundred times is reported once, with the text of
        // its first box.
        if (warned_.insert(class_name).second) {
            warn_(text);
        }
    }

    // A bpatcher's file, found by its plain name in the search folders only.
    Value bpatcher_file(const Value& box, const std::string& at) {
        const std::string name(box.get("name").str());
        if (!plain_class_name(name)) {
            return {};
        }
        for (const auto& folder : patch_.search_path) {
            const auto candidate = folder / name;
            std::error_code error;
            // The error_code form does not throw: a folder that is missing or unreadable is passed
            // over and the next one tried. The first hit wins.
            if (!std::filesystem::is_regular_file(candidate, error)) {
                continue;
            }
            auto doc = std::make_unique<pj::Document>();
            read_patch_file(candidate, *doc);
            file_ = candidate;
            // The document lives behind a pointer, so the Values into it stay good when
            // patch_.files grows.
            patch_.files.push_back(std::move(doc));
            return patch_.files.back()->root().get("patcher");
        }
        warn_once(name, at + ": no file " + name + " in the search folders: the bpatcher is kept as a placeholder");
        return {};
    }

    void box(size_t level, size_t depth, const Value& folded, const std::filesystem::path& file,
             const std::string& at) {
        // Read for the time the box is made; a subpatcher's are kept, as its patcher is in them.
        std::unique_ptr<pj::Document> part = spare_ ? std::move(spare_) : std::make_unique<pj::Document>();
        const Value box = pj::unfold(folded, *part).get("box");
        const PatchLevel& lv = patch_.levels[level];
        PatchBox entry;
        entry.level = static_cast<uint32_t>(level);
        entry.index = static_cast<uint32_t>(patch_.boxes.size());
        entry.element = folded.index();
        const std::string_view id = box.get("id").str();
        entry.id = {static_cast<uint32_t>(patch_.ids.size()), static_cast<uint32_t>(id.size())};
        patch_.ids += id;
        const std::string maxclass(box.get("maxclass").str());
        headless::Atoms text;
        const bool object_box = maxclass == "newobj";
        if (object_box) {
            text = headless::parse_atoms(box.get("text").str());
            entry.class_name = &*patch_.class_names.insert(first_word(text)).first;
        } else {
            entry.class_name = &*patch_.class_names.insert(maxclass).first;
        }
        const std::string& class_name = *entry.class_name;
        entry.message = maxclass == "message";
        Value inner = box.get("patcher");
        bool read_only = lv.read_only;
        std::filesystem::path inner_file = file;
        if (!inner && maxclass == "bpatcher" && box.get("name").is_string()) {
            inner = bpatcher_file(box, at);
            read_only = read_only || static_cast<bool>(inner);
            inner_file = file_;
        }
        headless::Patcher& patcher = *lv.patcher;
        if (inner.is_object()) {
            if (depth + 1 >= max_levels) {
                malformed(file, at + "/patcher", "subpatchers nested deeper than " + std::to_string(max_levels) +
                                                     " levels");
            }

            entry.subpatcher = true;
            entry.box = patcher.new_box("placeholder", placeholder_dict(box), headless::Placement::behind);
        } else if (host_.load_class(class_name)) {
            // The host keeps a class name from leading out of its folders, and
            // maps the names no file can hold (`/` is in `div`).
            entry.box = patcher.new_box(class_name, box_dict(box, object_box ? &text : nullptr, entry.message),
                                        headless::Placement::behind);
            if (entry.box == nullptr) {
                warn_once(class_name, "class " + class_name + " made no object: kept as a placeholder");
            } else {
                note_unknown_keys(box, class_name, lv.prefix + std::string(box.get("varname").string_or(id)));
            }
        } else if (!host_.class_info(class_name)) {
            warn_once(class_name, "unknown class " + class_name + ": kept as a placeholder");
        }
        if (entry.box == nullptr) {
            entry.placeholder = true;
            entry.box = patcher.new_box("placeholder", placeholder_dict(box), headless::Placement::behind);
        }
        const size_t at_index = patch_.boxes.size();
        if (const std::string varname = box.get("varname").string_or(""); entry.box == nullptr && !varname.empty()) {
            patch_.kept_names[at_index] = lv.prefix + varname;
        }
        if (entry.box != nullptr) {
            patch_.by_box.insert(entry.box, static_cast<uint32_t>(at_index));
        }
        ++patch_.levels[level].boxes;
        patch_.levels[level].placeholders += entry.placeholder ? 1 : 0;
        patch_.boxes.push_back(std::move(entry));

        if (!inner.is_object()) {
            spare_ = std::move(part);
            return;
        }
        patch_.parts.push_back(std::move(part));
        PatchLevel sub;
        sub.prefix = patch_.levels[level].prefix + std::string(patch_.id(patch_.boxes[at_index])) + "/";
        sub.json = inner;
        sub.read_only = read_only;
        headless::PatcherOptions options;
        options.name = sub.prefix.substr(0, sub.prefix.size() - 1);
        options.in_live = patch_.in_live;
        // Its window is closed until the script opens one.
        options.views = 0;
        sub.patcher = &host_.new_patcher(options);
        patch_.levels.push_back(std::move(sub));
        const size_t inner_level = patch_.levels.size() - 1;
        patch_.boxes[at_index].inner = static_cast<uint32_t>(inner_level);
        fill(inner_level, depth + 1, inner_file, inner_file == file ? at + "/patcher" : "/patcher");
    }

    PatchBox* find(size_t level, const std::string& id) {
        return patch_.with_id(level, id);
    }

    PatchBox* port(const PatchBox& subpatcher, bool inlet, int number) {
        // Meant for entries with subpatcher set, as `inner` is given to those alone. A number past
        // the last port gives null, and the caller keeps the subpatcher's own box.
        const auto& list = (inlet ? inlets_ : outlets_)[subpatcher.inner];
        return number >= 0 && static_cast<size_t>(number) < list.size() ? &patch_.boxes[list[static_cast<size_t>(number)]]
                                                                        : nullptr;
    }

    void line(size_t level, const Value& folded) {
        const Value line = pj::unfold(folded, line_part_).get("patchline");
        const Value source = line.get("source");
        const Value destination = line.get("destination");
        const std::string from_id(source[0].str());
        const std::string to_id(destination[0].str());
        PatchLine l;
        l.level = static_cast<uint32_t>(level);
        l.outlet = static_cast<int32_t>(source[1].integer());
        l.inlet = static_cast<int32_t>(destination[1].integer());
        l.element = folded.index();
        const std::string prefix = patch_.levels[level].prefix;
        const std::string text = "line " + prefix + from_id + " " + std::to_string(l.outlet) + " -> " + prefix + to_id +
                                 " " + std::to_string(l.inlet);
        ++patch_.levels[level].lines;
        // No boxes are added during this pass, so these pointers into patch_.boxes stay good.
        PatchBox* from = find(level, from_id);
        PatchBox* to = find(level, to_id);
        if (from != nullptr) {
            l.from = static_cast<uint32_t>(from->index);
        }
        if (to != nullptr) {
            l.to = static_cast<uint32_t>(to->index);
        }
        if (from == nullptr || to == nullptr) {
            // When both ends are missing, the source is the one named. The line is recorded all
            // the same, with its end fields set for what was found.
            warn_(text + ": no box " + prefix + (from == nullptr ? from_id : to_id) + ": left unconnected");
            patch_.lines.push_back(std::move(l));
            return;
        }
        // Across a subpatcher's edge: from the `outlet` box inside, to the `inlet` box inside.
        headless::Box* out_box = from->box;
        int out_number = l.outlet;
        // A subpatcher without those boxes (one of another language, say) is its own
        // placeholder: the line ends at its box, which drops and traces what reaches it.
        if (from->subpatcher) {
            // Outlet 2 of a subpatcher is the third `outlet` box from the left inside it, and the
            // connection leaves that box by its outlet 0. The messages and the record keep the
            // number from the file.
            if (PatchBox* inner = port(*from, false, l.outlet)) {
                out_box = inner->box;
                out_number = 0;
            }
        }
        headless::Box* in_box = to->box;
        if (to->subpatcher) {
            if (PatchBox* inner = port(*to, true, l.inlet)) {
                in_box = inner->box;
            }
        }
        if (static_cast<size_t>(out_number) >= out_box->outlet_count()) {
 warn_(text + ": " + *from->class_name + " has no outlet " + std::to_string(l.outlet) + ": left unconnected");
        } else {
            patch_.levels[level].patcher->connect(*out_box, out_number, *in_box, l.inlet);
            l.connected = true;
            ++patch_.levels[level].connected;
        }
        patch_.lines.push_back(std::move(l));
    }

    Patch& patch_;
    headless::Host& host_;
    const std::function<void(const std::string&)>& warn_;
    std::set<std::string> warned_;
    struct UnknownKey {
        std::string class_name;
        std::string key;
        std::string first_box;
        size_t more = 0;
    };
    std::map<std::string, std::set<std::string>> attributes_;  // by class, as the host registered them
    std::vector<UnknownKey> unknown_keys_;                      // in the order first met
    std::map<std::string, size_t> unknown_index_;
    std::filesystem::path file_;  // the last bpatcher file read
    std::vector<std::vector<size_t>> inlets_;
    std::vector<std::vector<size_t>> outlets_;
    std::unique_ptr<pj::Document> spare_;  // a box's contents once read, for the next box
    pj::Document line_part_;
};

}  // namespace

void load_patch(Patch& patch, headless::Host& host, const std::function<void(const std::string&)>& warn) {
    PatchLevel top;
    top.patcher = patch.patcher;
    top.json = patch.doc.root().get("patcher");
    patch.levels.push_back(std::move(top));
    // Grown once: a patch's records are most of what the runner holds.
    const size_t boxes = patch.levels[0].json.get("boxes").size();
    patch.boxes.reserve(boxes);
    patch.lines.reserve(patch.levels[0].json.get("lines").size());
    patch.by_box.reserve(boxes);
    Loader loader(patch, host, warn);
    loader.fill(0, 0, patch.path, "/patcher");
    loader.report_unknown_keys();
    patch.ids.shrink_to_fit();
    patch.index_ids();
    loader.connect_all();
}

Value box_object(const Patch& patch, const PatchBox& entry, pj::Document& part) {
    // The Value points into `part` and ends when that is filled again, so two boxes at once need
    // two parts.
    return pj::unfold(patch.element(entry), part).get("box");
}

}  // namespace runner
