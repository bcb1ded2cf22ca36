/*
 * Replays a list of drawing operations on one cairo context, strictly in list order. A single
 * switch gives each kind either its cairo call or, for shapes, text and images that need several
 * calls, a helper above it. What passes from one operation to the next lives in the context: a
 * colour, dash, path, clip or translation holds until something replaces, consumes or restores it,
 * so reordering the list changes the picture. The image helpers wrap their own clip, scale and
 * source in a save and restore. Images are first converted from RGBA bytes into temporary
 * surfaces, freed once painted.
 */
#include "scene_cairo.h"

#include "snapshot_font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace runner {
namespace {

using Kind = scene::Op::Kind;

// Four quarter ovals, each as wide and high as half the corner's oval,
// none larger than half the side it stands on.
void rounded_rectangle(cairo_t* cr, const double* v) {
    const double x = v[0];
    const double y = v[1];
    const double w = v[2];
    const double h = v[3];
    // Halved because an oval's size is given, not its radius: a 100 by 20 box with a 40 by 40 oval
    // gets rx 20 but ry 10, half the short side. The absolute value keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    const double rx = std::clamp(v[4] / 2, 0.0, std::abs(w) / 2);
    const double ry = std::clamp(v[5] / 2, 0.0, std::abs(h) / 2);
    // Without a radius there is no curve to draw, and scaling by 0 in `corner` would put the whole
    // cairo context into an error state, ending all later drawing.
    if (rx <= 0 || ry <= 0 || w <= 0 || h <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    constexpr double pi = std::numbers::pi;
    // A unit quarter circle drawn under a scale becomes a quarter oval. The scale is undone at
    // once, while the path stays, so a later stroke has the same width all round.
    const auto corner = [&](double cx, double cy, double from) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, from + pi / 2);
        cairo_restore(cr);
    };
    // Starts afresh, so that no line is drawn from an earlier current point to the first corner.
    cairo_new_sub_path(cr);
    // Clockwise from the top right, angles growing clockwise since y points down. cairo_arc joins
    // each arc to the one before with a straight line, and that makes the sides.
    corner(x + w - rx, y + ry, -pi / 2);
    corner(x + w - rx, y + h - ry, 0);
    corner(x + rx, y + h - ry, pi / 2);
    corner(x + rx, y + ry, pi);
    cairo_close_path(cr);
}

// Adds the oval inscribed in the rectangle to the path as a closed figure of its own; it paints
// nothing until a fill or stroke.
void ellipse(cairo_t* cr, const double* v) {
    // Written as "not greater" so that a NaN size is turned away along with zero and negative
    // ones.
    if (!(v[2] > 0) || !(v[3] > 0)) {
        return;
    }
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, v[0] + v[2] / 2, v[1] + v[3] / 2);
    cairo_scale(cr, v[2] / 2, v[3] / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    // The path keeps its shape after the restore; only the uneven scale goes, which would
    // otherwise thicken a later stroke on one axis.
    cairo_restore(cr);
    cairo_close_path(cr);
}

// RGBA rows as a cairo surface (premultiplied native-endian ARGB); none
// when they are not as many as the size says.
cairo_surface_t* surface_of(const std::vector<unsigned char>* pixels, int width, int height) {
    // Negative sizes become 0 before the cast, where they would wrap to huge unsigned numbers.
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t h = static_cast<size_t>(std::max(height, 0));
    // The exact match is what keeps the copy below inside the vector: a 2 by 3 image must bring 24
    // bytes, no more and no fewer.
    if (pixels == nullptr || w == 0 || h == 0 || pixels->size() != w * h * 4) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // On failure cairo returns an error surface, not null, so the status is what tells, and the
    // surface still has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo asks for a flush before its pixels are written directly, and for mark_dirty
    // afterwards.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows in the surface may be padded, so they are stepped by the stride, while the input's rows
    // lie close together.
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
    for (size_t row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(data + row * stride);
        const unsigned char* in = pixels->data() + row * w * 4;
        for (size_t col = 0; col < w; ++col, in += 4) {
            const uint32_t a = in[3];
            // Multiplies by alpha, rounding to nearest: 200 at alpha 128 is (25600 + 127) / 255,
            // so 100.
            const auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            out[col] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// RGBA rows drawn with their top left corner at (x, y).
void image(cairo_t* cr, const scene::Op& op) {
    const double* v = op.values;
    cairo_surface_t* surface = surface_of(op.pixels.get(), static_cast<int>(v[2]), static_cast<int>(v[3]));
    if (surface == nullptr) {
        return;
    }
    // The restore brings back the colour that was the source; the current path is not touched,
    // since cairo_paint ignores it.
    cairo_save(cr);
    cairo_set_source_surface(cr, surface, v[0], v[1]);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

// The part of the image its source names, scaled to fill the destination.
void image_part(cairo_t* cr, const scene::Op& op) {
    const double* v = op.values;
    const double* src = v + 4;
    // The source size divides the scale below, so it must be above zero. The finite test covers
    // only the source, because add_class_calls checks a call's `values` but not its source
    // rectangle.
    if (!(v[2] > 0) || !(v[3] > 0) || !(src[2] > 0) || !(src[3] > 0) ||
        !std::all_of(src, src + 4, [](double d) { return std::isfinite(d); })) {
        return;
    }
    cairo_surface_t* surface = surface_of(op.pixels.get(), static_cast<int>(v[8]), static_cast<int>(v[9]));
    if (surface == nullptr) {
        return;
    }
    // The part alone, its edge pixels repeated outwards, so that scaling
    // blends in nothing from beside it.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(surface, src[0], src[1], src[2], src[3]);
    cairo_save(cr);
    // Drops any path under construction, which would otherwise widen the clip. Save does not keep
    // the path, so it is still gone after the restore.
    cairo_new_path(cr);
    cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
    cairo_clip(cr);
    cairo_translate(cr, v[0], v[1]);
    // A source 10 wide shown 40 wide scales by 4. The origin was moved first, so the part's corner
    // lands on the destination's corner.
    cairo_scale(cr, v[2] / src[2], v[3] / src[3]);
    cairo_set_source_surface(cr, part, 0, 0);
    // The extend mode belongs to the pattern made by the line before, so it can only be set once
    // the source is.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(part);
    cairo_surface_destroy(surface);
}

// Pango picks, for each character, a font that has it.
void show_text(cairo_t* cr, const std::vector<std::string>& lines, double x, double y) {
    // The layout is this function's to release, which it does at the end.
    PangoLayout* layout = snapshot_layout(cr);
    // One line as it is, a newline in it drawn as pango draws one; more,
    // each its own paragraph, which pango spaces as the lines it wraps.
    std::string text;
    if (lines.size() == 1) {
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        text = lines.front();
    } else {
        for (size_t i = 0; i < lines.size(); ++i) {
            text += (i == 0 ? "" : "\n") + lines[i];
        }
    }
    // The length is in bytes, as pango wants it, not in characters.
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    // Pango puts the layout's top left corner at the current point, so y is the top of the first
    // line, not its baseline.
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

}  // namespace

// Does not save the context around the list: whatever state the operations leave unrestored stays
// set for the caller.
void paint_ops(cairo_t* cr, const std::vector<scene::Op>& ops) {
    for (const scene::Op& op : ops) {
        const double* v = op.values;
        switch (op.kind) {
        case Kind::colour:
            cairo_set_source_rgba(cr, v[0], v[1], v[2], v[3]);
            break;
        case Kind::line_width:
            cairo_set_line_width(cr, v[0]);
            break;
        case Kind::dash: {
            // Cairo copies the array, so a local one will do.
            const double dashes[] = {v[0], v[1]};
            cairo_set_dash(cr, dashes, 2, 0);
            break;
        }
        case Kind::no_dash:
            // A count of 0 turns dashing off, giving solid lines again.
            cairo_set_dash(cr, nullptr, 0, 0);
            break;
        case Kind::new_path:
            cairo_new_path(cr);
            break;
        case Kind::rectangle:
            cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
            break;
        case Kind::rounded_rectangle:
            rounded_rectangle(cr, v);
            break;
        case Kind::ellipse:
            ellipse(cr, v);
            break;
        case Kind::arc:
            cairo_arc(cr, v[0], v[1], v[2], v[3], v[4]);
            break;
        case Kind::move_to:
            cairo_move_to(cr, v[0], v[1]);
            break;
        case Kind::line_to:
            cairo_line_to(cr, v[0], v[1]);
            break;
        case Kind::close_path:
            cairo_close_path(cr);
            break;
        case Kind::fill:
            cairo_fill(cr);
            break;
        case Kind::fill_preserve:
            cairo_fill_preserve(cr);
            break;
        case Kind::stroke:
            cairo_stroke(cr);
            break;
        case Kind::stroke_preserve:
            cairo_stroke_preserve(cr);
            break;
        case Kind::clip:
            cairo_clip(cr);
            break;
        case Kind::clip_preserve:
            cairo_clip_preserve(cr);
            break;
        case Kind::paint:
            cairo_paint(cr);
            break;
        case Kind::save:
            cairo_save(cr);
            break;
        case Kind::restore:
            cairo_restore(cr);
            break;
        case Kind::translate:
            cairo_translate(cr, v[0], v[1]);
            break;
        case Kind::text:
            show_text(cr, op.lines, v[0], v[1]);
            break;
        case Kind::image:
            image(cr, op);
            break;
        case Kind::image_part:
            image_part(cr, op);
            break;
        }
    }
}

}  // namespace runner
