// The scene: the view as a person would see it, in patching or
// presentation: boxes where they stand, drawn back to front, their cords,
// and the pointer (its custom image, a mark at the edge when it is outside
// the view, or that it is hidden). An object box shows its text, as the
// host draws it; any other box is what its class paints; a box whose class
// paints nothing is shown as a dashed outline with its class name above it.
#include "scene.h"

#include "json_write.h"
#include "text_lines.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace runner::scene {
namespace {

constexpr double margin = 20.0;

struct Rgb {
    double r, g, b;
};
constexpr Rgb canvas{0.96, 0.96, 0.95};
constexpr Rgb box_fill{0.88, 0.89, 0.90};
constexpr Rgb ink{0.20, 0.20, 0.22};
constexpr Rgb faint{0.55, 0.55, 0.57};
constexpr Rgb layer_ink{0.90, 0.40, 0.10};
constexpr Rgb cord_ink{0.35, 0.35, 0.38};
constexpr Rgb edge_mark{0.85, 0.15, 0.15};

using Kind = Op::Kind;

// The operations as they are made.
class Ops {
public:
    explicit Ops(std::vector<Op>& out) : out_(out) {}
    void add(Kind kind, double a = 0, double b = 0, double c = 0, double d = 0) {
        Op op;
        op.kind = kind;
        op.values[0] = a;
        op.values[1] = b;
        op.values[2] = c;
        op.values[3] = d;
        out_.push_back(std::move(op));
    }
    void set(Rgb c, double alpha = 1.0) { add(Kind::colour, c.r, c.g, c.b, alpha); }
    void rgb(double r, double g, double b) { add(Kind::colour, r, g, b, 1.0); }
    // Broken into lines at `width`, else one line as it is.
    void text(const std::string& s, double x, double y, std::optional<double> width) {
        add(Kind::text, x, y);
        out_.back().lines = width ? text::lines(s, *width) : std::vector<std::string>{s};
    }
    void image(double x, double y, double w, double h, std::shared_ptr<const std::vector<unsigned char>> pixels) {
        add(Kind::image, x, y, w, h);
        out_.back().pixels = std::move(pixels);
    }
    void class_paint(const headless::Rect& r, const std::vector<headless::PaintOp>& paint) {
        add_class_calls(out_, r, paint);
    }

private:
    std::vector<Op>& out_;
};

double first_number(const headless::Atoms& atoms) {
    if (atoms.empty()) {
        return 0;
    }
    const auto& a = atoms.front();
    return a.kind == headless::Atom::Kind::Float  ? a.f
           : a.kind == headless::Atom::Kind::Long ? static_cast<double>(a.l)
                                                  : 0;
}

void draw_box(Ops& o, const headless::Rect& r) {
    o.set(box_fill);
    o.add(Kind::rectangle, r.x, r.y, r.width, r.height);
    o.add(Kind::fill_preserve);
    o.set(ink);
    o.add(Kind::line_width, 1.0);
    o.add(Kind::stroke);
}

// A box that paints nothing: such a box usually lies over another one, so
// its name goes above it.
void draw_unpainted(Ops& o, const headless::Rect& r, const std::string& class_name) {
    o.set(layer_ink);
    o.add(Kind::line_width, 1.5);
    o.add(Kind::dash, 4.0, 3.0);
    o.add(Kind::rectangle, r.x + 0.75, r.y + 0.75, r.width - 1.5, r.height - 1.5);
    o.add(Kind::stroke);
    o.add(Kind::no_dash);
    o.add(Kind::save);
    o.add(Kind::rectangle, r.x, r.y - 14, std::max(r.width, 1.0), 14);
    o.add(Kind::clip);
    o.text(class_name, r.x + 3, r.y - 13, std::nullopt);
    o.add(Kind::restore);
}

void draw_pointer(Ops& o, headless::Point p) {
    o.add(Kind::move_to, p.x, p.y);
    o.add(Kind::line_to, p.x, p.y + 16);
    o.add(Kind::line_to, p.x + 4, p.y + 12);
    o.add(Kind::line_to, p.x + 7, p.y + 18);
    o.add(Kind::line_to, p.x + 9.5, p.y + 17);
    o.add(Kind::line_to, p.x + 6.5, p.y + 11);
    o.add(Kind::line_to, p.x + 11.5, p.y + 11);
    o.add(Kind::close_path);
    o.rgb(0, 0, 0);
    o.add(Kind::fill_preserve);
    o.rgb(1, 1, 1);
    o.add(Kind::line_width, 1.0);
    o.add(Kind::stroke);
}

// What the scene needs of one box; what its file holds is read once.
struct Shown {
    headless::Box* box = nullptr;
    const PatchBox* entry = nullptr;
    headless::Rect rect;
    bool object = false;        // an object box of the file whose class the host has
    bool has_text = false;      // the file gives it a text
    std::string text;
    double saved_inlets = 0;    // as the file gives them
};

}  // namespace

// What the file says of each box, as the scene needs it.
struct FileParts {
    struct Part {
        bool read = false;
        bool object = false;
        bool has_text = false;
        std::string text;
        double saved_inlets = 0;
    };
    std::vector<Part> by_entry;  // by PatchBox::index
};

namespace {

const FileParts::Part& file_part(Patch& patch, const PatchBox& entry) {
    if (!patch.scene_parts) {
        patch.scene_parts = std::make_shared<FileParts>();
    }
    std::vector<FileParts::Part>& parts = patch.scene_parts->by_entry;
    if (parts.size() < patch.boxes.size()) {
        parts.resize(patch.boxes.size());
    }
    FileParts::Part& p = parts[entry.index];
    if (p.read) {
        return p;
    }
    pj::Document part;
    const Value box = box_object(patch, entry, part);
    // An object box of the patch, whose class the host has: the host draws
    // it itself, with its text.
    p.object = !entry.placeholder && box.get("maxclass").str() == "newobj";
    if (const Value text = box.get("text"); text.is_string()) {
        p.has_text = true;
        p.text = std::string(text.str());
    }
    p.saved_inlets = box.get("numinlets").number();
    p.read = true;
    return p;
}

void read_file_part(Shown& s, Patch& patch) {
    if (s.entry == nullptr) {
        return;
    }
    const FileParts::Part& p = file_part(patch, *s.entry);
    s.object = p.object;
    s.has_text = p.has_text;
    s.text = p.text;
    s.saved_inlets = p.saved_inlets;
}

bool flag(const headless::Box* box, std::string_view name) { return first_number(box->attr(name)) != 0; }

std::optional<headless::Rect> rect_of(const headless::Atoms& atoms) {
    if (atoms.size() != 4) {
        return std::nullopt;
    }
    return headless::Rect{first_number({atoms[0]}), first_number({atoms[1]}), first_number({atoms[2]}),
                          first_number({atoms[3]})};
}

// Left to right along the box's edge, as the host spaces them.
double port_x(const headless::Rect& r, int port, size_t ports) {
    if (ports <= 1) {
        return r.x + 4;
    }
    return r.x + 4 + (r.width - 8) * port / static_cast<double>(ports - 1);
}

size_t inlets_of(const Shown& shown, int needed) {
    size_t n = 1;
    if (shown.entry != nullptr) {
        n = shown.saved_inlets > 0 ? static_cast<size_t>(shown.saved_inlets) : n;
    }
    return std::max(n, static_cast<size_t>(needed + 1));
}

void draw_cord(Ops& o, const Shown& from, int outlet, const Shown& to, int inlet) {
    const size_t outlets = std::max<size_t>(from.box->outlet_count(), static_cast<size_t>(outlet + 1));
    const double x0 = port_x(from.rect, outlet, outlets);
    const double y0 = from.rect.y + from.rect.height;
    const double x1 = port_x(to.rect, inlet, inlets_of(to, inlet));
    const double y1 = to.rect.y;
    o.set(cord_ink);
    o.add(Kind::line_width, 1.2);
    o.add(Kind::move_to, x0, y0);
    o.add(Kind::line_to, x1, y1);
    o.add(Kind::stroke);
}

// The text a person reads on an object box, else its class name.
const std::string& text_of(const Shown& shown, const std::string& class_name) {
    return shown.has_text ? shown.text : class_name;
}

bool has_pixels(const headless::Cursor& c) {
    const size_t w = static_cast<size_t>(std::max(c.image_width, 0));
    const size_t h = static_cast<size_t>(std::max(c.image_height, 0));
    return c.pixels && w != 0 && h != 0 && c.pixels->size() == w * h * 4;
}

void draw_cursor_image(Ops& o, headless::Point p, const headless::Cursor& c) {
    const double x = p.x - c.hot_x;
    const double y = p.y - c.hot_y;
    // The image itself, its hot spot on the pointer.
    if (has_pixels(c)) {
        o.image(x, y, c.image_width, c.image_height, c.pixels);
        return;
    }
    // No pixels to show: the image's frame, hatched, with the hot spot on the pointer.
    o.add(Kind::save);
    o.add(Kind::rectangle, x, y, c.image_width, c.image_height);
    o.add(Kind::clip_preserve);
    o.add(Kind::colour, 0.55, 0.25, 0.75, 0.35);
    o.add(Kind::fill_preserve);
    o.rgb(0.45, 0.15, 0.65);
    o.add(Kind::line_width, 1.0);
    for (double d = -c.image_height; d < c.image_width; d += 4) {
        o.add(Kind::move_to, x + d, y + c.image_height);
        o.add(Kind::line_to, x + d + c.image_height, y);
    }
    o.add(Kind::stroke);
    o.add(Kind::restore);
    o.rgb(0.45, 0.15, 0.65);
    o.add(Kind::rectangle, x + 0.5, y + 0.5, std::max(c.image_width - 1, 0), std::max(c.image_height - 1, 0));
    o.add(Kind::stroke);
    o.rgb(0, 0, 0);
    o.add(Kind::move_to, p.x - 3, p.y);
    o.add(Kind::line_to, p.x + 3, p.y);
    o.add(Kind::move_to, p.x, p.y - 3);
    o.add(Kind::line_to, p.x, p.y + 3);
    o.add(Kind::stroke);
}

// A pointer outside the view: a wedge on the nearest edge, pointing out to it.
void draw_edge_mark(Ops& o, headless::Point p, double width, double height) {
    const double x = std::clamp(p.x, 0.0, width);
    const double y = std::clamp(p.y, 0.0, height);
    const double dx = p.x - x;
    const double dy = p.y - y;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length;
    const double uy = dy / length;
    constexpr double size = 10;
    o.set(edge_mark);
    o.add(Kind::move_to, x, y);
    o.add(Kind::line_to, x - ux * size - uy * size * 0.6, y - uy * size + ux * size * 0.6);
    o.add(Kind::line_to, x - ux * size + uy * size * 0.6, y - uy * size - ux * size * 0.6);
    o.add(Kind::close_path);
    o.add(Kind::fill);
}

// The boxes of one patcher in the order they are drawn, and the shown
// place of each entry of Patch::boxes.
struct Boxes {
    std::vector<Shown> shown;
    std::unordered_map<size_t, size_t> by_entry;
};

Boxes boxes_of(Patch& patch, const headless::Patcher& patcher, bool presentation) {
    Boxes boxes;
    for (headless::Box* box : patcher.drawn()) {
        if (flag(box, "hidden") || (presentation && !flag(box, "presentation"))) {
            continue;
        }
        Shown s;
        s.box = box;
        s.entry = patch.entry_of(box);
        s.rect = box->rect();
        read_file_part(s, patch);
        if (presentation) {
            s.rect = rect_of(box->attr("presentation_rect")).value_or(s.rect);
        }
        if (s.entry != nullptr) {
            boxes.by_entry[s.entry->index] = boxes.shown.size();
        }
        boxes.shown.push_back(s);
    }
    return boxes;
}

constexpr size_t deepest_drawn = 16;

void draw_level(Ops& o, Patch& patch, size_t level, const Boxes& boxes, const headless::View* view,
                headless::Point pointer, const headless::Box** hovered, size_t depth);

// A bpatcher's patcher, drawn inside its box: its offset applied, clipped to the box.
void draw_bpatcher(Ops& o, Patch& patch, const Shown& s, size_t depth) {
    const PatchLevel& inner = patch.levels[s.entry->inner];
    if (inner.patcher == nullptr || depth >= deepest_drawn) {
        return;
    }
    const headless::Point offset = bpatcher_offset(patch, *s.entry);
    const bool presented = inner.json.get("openinpresentation").number() != 0;
    o.add(Kind::save);
    o.add(Kind::rectangle, s.rect.x, s.rect.y, s.rect.width, s.rect.height);
    o.add(Kind::clip);
    o.set(canvas);
    o.add(Kind::paint);
    o.add(Kind::translate, s.rect.x - offset.x, s.rect.y - offset.y);
    draw_level(o, patch, s.entry->inner, boxes_of(patch, *inner.patcher, presented), nullptr, headless::Point{},
               nullptr, depth + 1);
    o.add(Kind::restore);
    o.set(faint);
    o.add(Kind::line_width, 1.0);
    o.add(Kind::rectangle, s.rect.x + 0.5, s.rect.y + 0.5, s.rect.width - 1, s.rect.height - 1);
    o.add(Kind::stroke);
}

void draw_level(Ops& o, Patch& patch, size_t level, const Boxes& boxes, const headless::View* view,
                headless::Point pointer, const headless::Box** hovered, size_t depth) {
    for (const Shown& s : boxes.shown) {
        const std::string class_name = s.entry != nullptr ? *s.entry->class_name : s.box->class_name();
        const auto& r = s.rect;
        if (hovered != nullptr && r.x <= pointer.x && pointer.x <= r.x + r.width && r.y <= pointer.y &&
            pointer.y <= r.y + r.height) {
            *hovered = s.box;
        }
        if (s.entry != nullptr && s.entry->subpatcher && class_name == "bpatcher") {
            draw_bpatcher(o, patch, s, depth);
            continue;
        }
        if (s.object) {
            draw_box(o, r);
            o.add(Kind::save);
            o.add(Kind::rectangle, r.x, r.y, r.width, r.height);
            o.add(Kind::clip);
            o.set(ink);
            o.text(text_of(s, class_name), r.x + 3, r.y + 2, r.width - 6);
            o.add(Kind::restore);
        } else if (s.box->has_method("paint")) {
            o.class_paint(r, s.box->paint(view));
        } else {
            draw_unpainted(o, r, s.box->class_name());
        }
    }

    for (const PatchLine& line : patch.lines) {
        if (line.level != level || !line.connected) {
            continue;
        }
        const auto from = boxes.by_entry.find(line.from);
        const auto to = boxes.by_entry.find(line.to);
        if (from == boxes.by_entry.end() || to == boxes.by_entry.end()) {
            continue;
        }
        draw_cord(o, boxes.shown[from->second], line.outlet, boxes.shown[to->second], line.inlet);
    }
}

const char* kind_name(Kind k) {
    switch (k) {
    case Kind::colour: return "colour";
    case Kind::line_width: return "line_width";
    case Kind::dash: return "dash";
    case Kind::no_dash: return "no_dash";
    case Kind::new_path: return "new_path";
    case Kind::rectangle: return "rectangle";
    case Kind::rounded_rectangle: return "rounded_rectangle";
    case Kind::ellipse: return "ellipse";
    case Kind::arc: return "arc";
    case Kind::move_to: return "move_to";
    case Kind::line_to: return "line_to";
    case Kind::close_path: return "close_path";
    case Kind::fill: return "fill";
    case Kind::fill_preserve: return "fill_preserve";
    case Kind::stroke: return "stroke";
    case Kind::stroke_preserve: return "stroke_preserve";
    case Kind::clip: return "clip";
    case Kind::clip_preserve: return "clip_preserve";
    case Kind::paint: return "paint";
    case Kind::save: return "save";
    case Kind::restore: return "restore";
    case Kind::translate: return "translate";
    case Kind::text: return "text";
    case Kind::image: return "image";
    case Kind::image_part: return "image_part";
    }
    return "?";
}

// How many values each kind has.
size_t value_count(Kind k) {
    switch (k) {
    case Kind::image_part: return 10;
    case Kind::rounded_rectangle: return 6;
    case Kind::arc: return 5;
    case Kind::colour:
    case Kind::rectangle:
    case Kind::ellipse:
    case Kind::image: return 4;
    case Kind::text:
    case Kind::dash:
    case Kind::move_to:
    case Kind::line_to:
    case Kind::translate: return 2;
    case Kind::line_width: return 1;
    default: return 0;
    }
}

// The JSON text is written straight into one string, as the JSON library
// writes the same values (its shortest numbers, whole floats with ".0", its
// escapes): building the library's tree for each operation costs more than
// the scene itself.
void put(std::string& out, std::string_view s) { out.append(s.data(), s.size()); }

// Not finite has no JSON number, so it goes as its name (the painters leave
// such a call out).
void number(std::string& out, double v) {
    // Most values are whole: under 10^15 the library writes their digits and ".0".
    if (v == std::trunc(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v))) {
        json::integer(out, static_cast<int64_t>(v));
        put(out, ".0");
    } else if (std::isfinite(v)) {
        json::number(out, v, json::Mode::lenient);
    } else {
        put(out, std::isnan(v) ? "\"nan\"" : v > 0 ? "\"inf\"" : "\"-inf\"");
    }
}

// Invalid UTF-8 in a box's text is replaced, not thrown at.
void text(std::string& out, std::string_view s) { json::string(out, s, json::Mode::lenient); }

void hex(std::string& out, const std::vector<unsigned char>* bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    out += '"';
    if (bytes != nullptr) {
        for (unsigned char b : *bytes) {
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    out += '"';
}

// ["name", then what follows, written by `rest`]
template <class Rest>
void row(std::string& out, const char* name, Rest&& rest) {
    put(out, "[\"");
    put(out, name);
    out += '"';
    rest();
    out += ']';
}

// ["first line", "second", ...]
void lines(std::string& out, const std::vector<std::string>& all) {
    out += '[';
    for (size_t n = 0; n < all.size(); ++n) {
        if (n != 0) {
            out += ',';
        }
        text(out, all[n]);
    }
    out += ']';
}

}  // namespace

Scene make(Patch& patch, headless::Host& host, int view, bool presentation, bool with_pointer) {
    const headless::View* in_view =
        view >= 0 && static_cast<size_t>(view) < patch.views.size() ? patch.views[static_cast<size_t>(view)] : nullptr;
    const headless::Patcher& patcher = in_view != nullptr ? in_view->patcher() : *patch.patcher;
    const size_t level = patch.level_of(patcher).value_or(0);
    const Value json = level < patch.levels.size() ? patch.levels[level].json : patch.doc.root().get("patcher");
    const Boxes boxes = boxes_of(patch, patcher, presentation);

    // The patcher's own window size, else room for every box.
    double width = 240;
    double height = 160;
    const Value rect = json.get("rect");
    if (rect.is_array() && rect.size() == 4 && rect[2].number() > 0 && rect[3].number() > 0) {
        width = rect[2].number();
        height = rect[3].number();
    } else {
        for (const Shown& s : boxes.shown) {
            width = std::max(width, s.rect.x + s.rect.width + margin);
            height = std::max(height, s.rect.y + s.rect.height + margin);
        }
    }
    const bool pointer_shown = host.show_cursor_counter() >= 0;
    // The host keeps the pointer in screen coordinates.
    headless::Point pointer = host.pointer_position();
    if (in_view != nullptr) {
        pointer.x -= in_view->origin().x;
        pointer.y -= in_view->origin().y;
    }
    constexpr double largest = 4000;
    width = std::min(width, largest);
    height = std::min(height, largest);

    Scene scene{width, height, pointer, pointer_shown && in_view != nullptr, {}};
    Ops o(scene.ops);
    o.set(canvas);
    o.add(Kind::paint);

    const headless::Box* hovered = nullptr;
    draw_level(o, patch, level, boxes, in_view, pointer, &hovered, 0);

    o.set(faint);
    const std::string footer = "view " + std::to_string(view) + (presentation ? "   presentation" : "") +
                               (pointer_shown ? "" : "   cursor hidden");
    o.text(footer, 4, height - 14, std::nullopt);
    if (with_pointer && scene.pointer_shown) {
        headless::Cursor cursor = hovered != nullptr ? hovered->cursor() : headless::Cursor{};
        if (cursor.kind == headless::Cursor::Kind::Unset) {
            cursor = in_view->cursor();
        }
        if (pointer.x < 0 || pointer.y < 0 || pointer.x > width || pointer.y > height) {
            draw_edge_mark(o, pointer, width, height);
        } else if (cursor.kind == headless::Cursor::Kind::Image) {
            draw_cursor_image(o, pointer, cursor);
        } else {
            draw_pointer(o, pointer);
        }
    }
    return scene;
}

std::string to_json(const Scene& scene) {
    std::string out;
    out.reserve(64 + scene.ops.size() * 32);
    // The keys in the JSON library's order, which sorts them.
    put(out, "{\"height\":");
    number(out, scene.height);
    put(out, ",\"ops\":[");
    for (size_t n = 0; n < scene.ops.size(); ++n) {
        const Op& op = scene.ops[n];
        if (n != 0) {
            out += ',';
        }
        row(out, kind_name(op.kind), [&] {
            for (size_t i = 0; i < value_count(op.kind); ++i) {
                out += ',';
                number(out, op.values[i]);
            }
            if (op.kind == Kind::text) {
                out += ',';
                lines(out, op.lines);
            } else if (op.kind == Kind::image || op.kind == Kind::image_part) {
                out += ',';
                hex(out, op.pixels.get());
            }
        });
    }
    put(out, "],\"pointer\":[");
    number(out, scene.pointer.x);
    out += ',';
    number(out, scene.pointer.y);
    put(out, "],\"pointer_shown\":");
    put(out, scene.pointer_shown ? "true" : "false");
    put(out, ",\"width\":");
    number(out, scene.width);
    out += '}';
    return out;
}

}  // namespace runner::scene
