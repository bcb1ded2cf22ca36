// The snapshot: boxes where they stand, drawn back to front, so that what
// a person would see of the run shows at a glance: the layer's dashed
// outline, how far the slider is filled, where the pointer is (or that it
// is hidden).
#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "failure.h"
#include "snapshot.h"

namespace runner {
namespace {

constexpr double scale = 2.0;
constexpr double margin = 20.0;
constexpr double slider_max = 127.0;

struct Rgb {
    double r, g, b;
};
constexpr Rgb canvas{0.96, 0.96, 0.95};
constexpr Rgb box_fill{0.88, 0.89, 0.90};
constexpr Rgb placeholder_fill{0.93, 0.93, 0.93};
constexpr Rgb ink{0.20, 0.20, 0.22};
constexpr Rgb faint{0.55, 0.55, 0.57};
constexpr Rgb value_fill{0.23, 0.56, 0.90};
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

void label(cairo_t* cr, const headless::Rect& r, const std::string& text, double y, Rgb colour) {
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y - 14, std::max(r.width, 1.0), r.height + 14);
    cairo_clip(cr);
    set(cr, colour);
    cairo_move_to(cr, r.x + 3, y);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void draw_slider_value(cairo_t* cr, const headless::Rect& r, double value) {
    const double fraction = std::clamp(value / slider_max, 0.0, 1.0);
    set(cr, value_fill, 0.8);
    if (r.height > r.width) {
        const double h = (r.height - 4) * fraction;
        cairo_rectangle(cr, r.x + 2, r.y + r.height - 2 - h, r.width - 4, h);
    } else {
        cairo_rectangle(cr, r.x + 2, r.y + 2, (r.width - 4) * fraction, r.height - 4);
    }
    cairo_fill(cr);
}

void draw_box(cairo_t* cr, const headless::Rect& r, bool placeholder) {
    set(cr, placeholder ? placeholder_fill : box_fill);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill_preserve(cr);
    set(cr, placeholder ? faint : ink);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void draw_layer(cairo_t* cr, const headless::Rect& r) {
    const double dashes[] = {4.0, 3.0};
    set(cr, layer_ink);
    cairo_set_line_width(cr, 1.5);
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_rectangle(cr, r.x + 0.75, r.y + 0.75, r.width - 1.5, r.height - 1.5);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Above the box: the layer usually covers another box and its label.
    label(cr, r, "zelvane", r.y - 3, layer_ink);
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

headless::Point outlet_point(const headless::Rect& r, int outlet, size_t outlets) {
    const double n = static_cast<double>(std::max<size_t>(outlets, 1));
    return {r.x + r.width * (outlet + 0.5) / n, r.y + r.height};
}

}  // namespace

void write_snapshot(Patch& patch, headless::Host& host, int view, const std::filesystem::path& path) {
    const auto boxes = patch.patcher->boxes();
    double width = 240;
    double height = 160;
    for (const headless::Box* box : boxes) {
        const auto r = box->rect();
        width = std::max(width, r.x + r.width + margin);
        height = std::max(height, r.y + r.height + margin);
    }
    const bool pointer_shown = host.show_cursor_counter() >= 0;
    // The host keeps the pointer in screen coordinates.
    const headless::View* shown = patch.patcher->view(view);
    headless::Point pointer = host.pointer_position();
    if (shown != nullptr) {
        pointer.x -= shown->origin().x;
        pointer.y -= shown->origin().y;
    }
    // A pointer far off the patch is left out rather than blowing up the picture.
    constexpr double largest = 4000;
    width = std::min(width, largest);
    height = std::min(height, largest);

    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(width * scale)),
                                   static_cast<int>(std::ceil(height * scale))),
        cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_scale(cr, scale, scale);
    set(cr, canvas);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9.5);

    set(cr, faint);
    cairo_set_line_width(cr, 1.0);
    for (const PatchLine& line : patch.lines) {
        const auto by_id = [&](const std::string& id) -> const PatchBox* {
            for (const auto& entry : patch.boxes) {
                if (entry.id == id && !entry.deleted && entry.box != nullptr) {
                    return &entry;
                }
            }
            return nullptr;
        };
        const PatchBox* from = by_id(line.from);
        const PatchBox* to = by_id(line.to);
        if (!line.connected || from == nullptr || to == nullptr) {
            continue;
        }
        const auto a = outlet_point(from->box->rect(), line.outlet, from->box->outlet_count());
        const auto r = to->box->rect();
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, std::min(r.x + 6 + 12.0 * line.inlet, r.x + r.width), r.y);
        cairo_stroke(cr);
    }

    for (headless::Box* box : boxes) {
        const PatchBox* entry = patch.entry_of(box);
        const std::string class_name = entry != nullptr ? entry->class_name : box->class_name();
        const auto r = box->rect();
        if (box->class_name() == "zelvane") {
            draw_layer(cr, r);
            continue;
        }
        const bool placeholder = entry != nullptr && entry->placeholder;
        draw_box(cr, r, placeholder);
        if (box->class_name() == "slider") {
            draw_slider_value(cr, r, first_number(box->value()));
        }
        label(cr, r, class_name, r.y + 11, placeholder ? faint : ink);
    }

    set(cr, faint);
    cairo_move_to(cr, 4, height - 5);
    const std::string footer = "view " + std::to_string(view) + (pointer_shown ? "" : "   cursor hidden");
    cairo_show_text(cr, footer.c_str());
    if (pointer_shown && shown != nullptr) {
        draw_pointer(cr, pointer);
    }

    cairo_surface_flush(surface.get());
    const cairo_status_t written = cairo_surface_write_to_png(surface.get(), path.c_str());
    context.reset();
    surface.reset();
    // The font caches live until exit otherwise, and a leak check would count
    // them. Fontconfig comes in with cairo, so it is looked up, not linked.
    cairo_debug_reset_static_data();
    if (auto* fc_fini = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "FcFini"))) {
        fc_fini();
    }
    if (written != CAIRO_STATUS_SUCCESS) {
        throw Failure(path.string() + ": cannot write the snapshot");
    }
}

}  // namespace runner
