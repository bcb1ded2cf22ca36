// The snapshot: the view as a person would see it at the end of the run,
// in patching or presentation: boxes where they stand, drawn back to
// front, their cords, and the pointer (its custom image, a mark at the
// edge when it is outside the view, or that it is hidden). An object box
// shows its text, as the host draws it; any other box is what its class
// paints; a box whose class paints nothing is shown as a dashed outline
// with its class name above it.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

#include "failure.h"
#include "paint_replay.h"
#include "snapshot.h"

namespace runner {
namespace {

constexpr double scale = 2.0;
constexpr double margin = 20.0;

struct Rgb {
    double r, g, b;
};
constexpr Rgb canvas{0.96, 0.96, 0.95};
constexpr Rgb box_fill{0.88, 0.89, 0.90};
constexpr Rgb ink{0.20, 0.20, 0.22};
constexpr Rgb faint{0.55, 0.55, 0.57};
constexpr Rgb layer_ink{0.90, 0.40, 0.10};

void set(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

double first_number(const headless::Atoms& atoms) {
    if (atoms.empty()) {
        return 0;
    }
    const auto& a = atoms.front();
    return a.kind == headless::Atom::Kind::Float  ? a.f
           : a.kind == headless::Atom::Kind::Long ? static_cast<double>(a.l)
                                                  : 0;
}

void draw_box(cairo_t* cr, const headless::Rect& r) {
    set(cr, box_fill);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill_preserve(cr);
    set(cr, ink);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// A box that paints nothing: such a box usually lies over another one, so
// its name goes above it.
void draw_unpainted(cairo_t* cr, const headless::Rect& r, const std::string& class_name) {
    const double dashes[] = {4.0, 3.0};
    set(cr, layer_ink);
    cairo_set_line_width(cr, 1.5);
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_rectangle(cr, r.x + 0.75, r.y + 0.75, r.width - 1.5, r.height - 1.5);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y - 14, std::max(r.width, 1.0), 14);
    cairo_clip(cr);
    show_text(cr, class_name, r.x + 3, r.y - 13, std::nullopt);
    cairo_restore(cr);
}

void draw_pointer(cairo_t* cr, headless::Point p) {
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, p.x, p.y + 16);
    cairo_line_to(cr, p.x + 4, p.y + 12);
    cairo_line_to(cr, p.x + 7, p.y + 18);
    cairo_line_to(cr, p.x + 9.5, p.y + 17);
    cairo_line_to(cr, p.x + 6.5, p.y + 11);
    cairo_line_to(cr, p.x + 11.5, p.y + 11);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

constexpr Rgb cord_ink{0.35, 0.35, 0.38};
constexpr Rgb edge_mark{0.85, 0.15, 0.15};

// What the picture needs of one box.
struct Shown {
    headless::Box* box = nullptr;
    const PatchBox* entry = nullptr;
    headless::Rect rect;
    const Patch* patch = nullptr;  // the entry's
};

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
        pj::Document part;
        const double saved = box_object(*shown.patch, *shown.entry, part).get("numinlets").number();
        n = saved > 0 ? static_cast<size_t>(saved) : n;
    }
    return std::max(n, static_cast<size_t>(needed + 1));
}

void draw_cord(cairo_t* cr, const Shown& from, int outlet, const Shown& to, int inlet) {
    const size_t outlets = std::max<size_t>(from.box->outlet_count(), static_cast<size_t>(outlet + 1));
    const double x0 = port_x(from.rect, outlet, outlets);
    const double y0 = from.rect.y + from.rect.height;
    const double x1 = port_x(to.rect, inlet, inlets_of(to, inlet));
    const double y1 = to.rect.y;
    set(cr, cord_ink);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// An object box of the patch, whose class the host has: the host draws it
// itself, with its text.
bool object_box(const Shown& shown) {
    if (shown.entry == nullptr || shown.entry->placeholder) {
        return false;
    }
    pj::Document part;
    return box_object(*shown.patch, *shown.entry, part).get("maxclass").str() == "newobj";
}

// The text a person reads on an object box, else its class name.
std::string text_of(const Shown& shown, const std::string& class_name) {
    pj::Document part;
    if (const Value text = shown.entry != nullptr ? box_object(*shown.patch, *shown.entry, part).get("text") : Value();
        text.is_string()) {
        return std::string(text.str());
    }
    return class_name;
}

// The image itself, its hot spot on the pointer.
bool paint_cursor_pixels(cairo_t* cr, double x, double y, const headless::Cursor& c) {
    const size_t w = static_cast<size_t>(std::max(c.image_width, 0));
    const size_t h = static_cast<size_t>(std::max(c.image_height, 0));
    if (!c.pixels || w == 0 || h == 0 || c.pixels->size() != w * h * 4) {
        return false;
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.image_width, c.image_height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(image));
    for (size_t row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(data + row * stride);
        const unsigned char* in = c.pixels->data() + row * w * 4;
        for (size_t col = 0; col < w; ++col, in += 4) {
            // Cairo wants premultiplied native-endian ARGB.
            const uint32_t a = in[3];
            const auto pre = [a](uint32_t v) { return (v * a + 127) / 255; };
            out[col] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
        }
    }
    cairo_surface_mark_dirty(image);
    cairo_save(cr);
    cairo_set_source_surface(cr, image, x, y);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
    return true;
}

void draw_cursor_image(cairo_t* cr, headless::Point p, const headless::Cursor& c) {
    const double x = p.x - c.hot_x;
    const double y = p.y - c.hot_y;
    if (paint_cursor_pixels(cr, x, y, c)) {
        return;
    }
    // No pixels to show: the image's frame, hatched, with the hot spot on the pointer.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, c.image_width, c.image_height);
    cairo_clip_preserve(cr);
    cairo_set_source_rgba(cr, 0.55, 0.25, 0.75, 0.35);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.45, 0.15, 0.65);
    cairo_set_line_width(cr, 1.0);
    for (double d = -c.image_height; d < c.image_width; d += 4) {
        cairo_move_to(cr, x + d, y + c.image_height);
        cairo_line_to(cr, x + d + c.image_height, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.45, 0.15, 0.65);
    cairo_rectangle(cr, x + 0.5, y + 0.5, std::max(c.image_width - 1, 0), std::max(c.image_height - 1, 0));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, p.x - 3, p.y);
    cairo_line_to(cr, p.x + 3, p.y);
    cairo_move_to(cr, p.x, p.y - 3);
    cairo_line_to(cr, p.x, p.y + 3);
    cairo_stroke(cr);
}

// A pointer outside the view: a wedge on the nearest edge, pointing out to it.
void draw_edge_mark(cairo_t* cr, headless::Point p, double width, double height) {
    const double x = std::clamp(p.x, 0.0, width);
    const double y = std::clamp(p.y, 0.0, height);
    const double dx = p.x - x;
    const double dy = p.y - y;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length;
    const double uy = dy / length;
    constexpr double size = 10;
    set(cr, edge_mark);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - ux * size - uy * size * 0.6, y - uy * size + ux * size * 0.6);
    cairo_line_to(cr, x - ux * size + uy * size * 0.6, y - uy * size - ux * size * 0.6);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The boxes of one patcher in the order they are drawn, and the shown
// place of each entry of Patch::boxes.
struct Scene {
    std::vector<Shown> shown;
    std::unordered_map<size_t, size_t> by_entry;
};

Scene scene_of(Patch& patch, const headless::Patcher& patcher, bool presentation) {
    Scene scene;
    for (headless::Box* box : patcher.drawn()) {
        if (flag(box, "hidden") || (presentation && !flag(box, "presentation"))) {
            continue;
        }
        Shown s{box, patch.entry_of(box), box->rect(), &patch};
        if (presentation) {
            s.rect = rect_of(box->attr("presentation_rect")).value_or(s.rect);
        }
        if (s.entry != nullptr) {
            scene.by_entry[s.entry->index] = scene.shown.size();
        }
        scene.shown.push_back(s);
    }
    return scene;
}

constexpr size_t deepest_drawn = 16;

void draw_level(cairo_t* cr, Patch& patch, size_t level, const Scene& scene, const headless::View* view,
                headless::Point pointer, const headless::Box** hovered, size_t depth);

// A bpatcher's patcher, drawn inside its box: its offset applied, clipped to the box.
void draw_bpatcher(cairo_t* cr, Patch& patch, const Shown& s, size_t depth) {
    const PatchLevel& inner = patch.levels[s.entry->inner];
    if (inner.patcher == nullptr || depth >= deepest_drawn) {
        return;
    }
    const headless::Point offset = bpatcher_offset(patch, *s.entry);
    const bool presented = inner.json.get("openinpresentation").number() != 0;
    cairo_save(cr);
    cairo_rectangle(cr, s.rect.x, s.rect.y, s.rect.width, s.rect.height);
    cairo_clip(cr);
    set(cr, canvas);
    cairo_paint(cr);
    cairo_translate(cr, s.rect.x - offset.x, s.rect.y - offset.y);
    draw_level(cr, patch, s.entry->inner, scene_of(patch, *inner.patcher, presented), nullptr, headless::Point{},
               nullptr, depth + 1);
    cairo_restore(cr);
    set(cr, faint);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, s.rect.x + 0.5, s.rect.y + 0.5, s.rect.width - 1, s.rect.height - 1);
    cairo_stroke(cr);
}

void draw_level(cairo_t* cr, Patch& patch, size_t level, const Scene& scene, const headless::View* view,
                headless::Point pointer, const headless::Box** hovered, size_t depth) {
    for (const Shown& s : scene.shown) {
        const std::string class_name = s.entry != nullptr ? *s.entry->class_name : s.box->class_name();
        const auto& r = s.rect;
        if (hovered != nullptr && r.x <= pointer.x && pointer.x <= r.x + r.width && r.y <= pointer.y &&
            pointer.y <= r.y + r.height) {
            *hovered = s.box;
        }
        if (s.entry != nullptr && s.entry->subpatcher && class_name == "bpatcher") {
            draw_bpatcher(cr, patch, s, depth);
            continue;
        }
        if (object_box(s)) {
            draw_box(cr, r);
            cairo_save(cr);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            cairo_clip(cr);
            set(cr, ink);
            show_text(cr, text_of(s, class_name), r.x + 3, r.y + 2, r.width - 6);
            cairo_restore(cr);
        } else if (s.box->has_method("paint")) {
            replay(cr, r, s.box->paint(view));
        } else {
            draw_unpainted(cr, r, s.box->class_name());
        }
    }

    for (const PatchLine& line : patch.lines) {
        if (line.level != level || !line.connected) {
            continue;
        }
        const auto from = scene.by_entry.find(line.from);
        const auto to = scene.by_entry.find(line.to);
        if (from == scene.by_entry.end() || to == scene.by_entry.end()) {
            continue;
        }
        draw_cord(cr, scene.shown[from->second], line.outlet, scene.shown[to->second], line.inlet);
    }
}

}  // namespace

Picture render_view(Patch& patch, headless::Host& host, int view, bool presentation, bool with_pointer) {
    const headless::View* in_view =
        view >= 0 && static_cast<size_t>(view) < patch.views.size() ? patch.views[static_cast<size_t>(view)] : nullptr;
    const headless::Patcher& patcher = in_view != nullptr ? in_view->patcher() : *patch.patcher;
    const size_t level = patch.level_of(patcher).value_or(0);
    const Value json = level < patch.levels.size() ? patch.levels[level].json : patch.doc.root().get("patcher");
    const Scene scene = scene_of(patch, patcher, presentation);

    // The patcher's own window size, else room for every box.
    double width = 240;
    double height = 160;
    const Value rect = json.get("rect");
    if (rect.is_array() && rect.size() == 4 && rect[2].number() > 0 && rect[3].number() > 0) {
        width = rect[2].number();
        height = rect[3].number();
    } else {
        for (const Shown& s : scene.shown) {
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

    Picture picture{Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(width * scale)),
                                                       static_cast<int>(std::ceil(height * scale))),
                            cairo_surface_destroy),
                    width, height, scale, pointer, pointer_shown && in_view != nullptr};
    cairo_surface_t* surface = picture.surface.get();
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_scale(cr, scale, scale);
    set(cr, canvas);
    cairo_paint(cr);

    const headless::Box* hovered = nullptr;
    draw_level(cr, patch, level, scene, in_view, pointer, &hovered, 0);

    set(cr, faint);
    const std::string footer = "view " + std::to_string(view) + (presentation ? "   presentation" : "") +
                               (pointer_shown ? "" : "   cursor hidden");
    show_text(cr, footer, 4, height - 14, std::nullopt);
    if (with_pointer && picture.pointer_shown) {
        headless::Cursor cursor = hovered != nullptr ? hovered->cursor() : headless::Cursor{};
        if (cursor.kind == headless::Cursor::Kind::Unset) {
            cursor = in_view->cursor();
        }
        if (pointer.x < 0 || pointer.y < 0 || pointer.x > width || pointer.y > height) {
            draw_edge_mark(cr, pointer, width, height);
        } else if (cursor.kind == headless::Cursor::Kind::Image) {
            draw_cursor_image(cr, pointer, cursor);
        } else {
            draw_pointer(cr, pointer);
        }
    }

    context.reset();
    cairo_surface_flush(surface);
    return picture;
}

void write_png(cairo_surface_t* surface, const std::filesystem::path& path, const char* what) {
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw Failure(path.string() + ": cannot write the " + what);
    }
}

void write_snapshot(Patch& patch, headless::Host& host, int view, bool presentation,
                    const std::filesystem::path& path) {
    const Picture picture = render_view(patch, host, view, presentation, true);
    if (cairo_surface_write_to_png(picture.surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw Failure(path.string() + ": cannot write the snapshot");
    }
}

}  // namespace runner
