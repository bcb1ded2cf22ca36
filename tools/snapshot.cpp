// The snapshot: the scene (scene.h) painted with cairo, at twice the
// view's size.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "failure.h"
#include "paint_replay.h"
#include "scene.h"
#include "snapshot.h"

namespace runner {
namespace {

constexpr double scale = 2.0;

// RGBA rows drawn with their top left corner at (x, y).
void paint_pixels(cairo_t* cr, double x, double y, int width, int height, const std::vector<unsigned char>& pixels) {
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t h = static_cast<size_t>(std::max(height, 0));
    if (w == 0 || h == 0 || pixels.size() != w * h * 4) {
        return;
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(image));
    for (size_t row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(data + row * stride);
        const unsigned char* in = pixels.data() + row * w * 4;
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
}

void paint_scene(cairo_t* cr, const scene::Scene& scene) {
    using Kind = scene::Op::Kind;
    for (const scene::Op& op : scene.ops) {
        const double* v = op.values;
        switch (op.kind) {
        case Kind::colour:
            cairo_set_source_rgba(cr, v[0], v[1], v[2], v[3]);
            break;
        case Kind::line_width:
            cairo_set_line_width(cr, v[0]);
            break;
        case Kind::dash: {
            const double dashes[] = {v[0], v[1]};
            cairo_set_dash(cr, dashes, 2, 0);
            break;
        }
        case Kind::no_dash:
            cairo_set_dash(cr, nullptr, 0, 0);
            break;
        case Kind::rectangle:
            cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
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
            if (op.pixels) {
                paint_pixels(cr, v[0], v[1], static_cast<int>(v[2]), static_cast<int>(v[3]), *op.pixels);
            }
            break;
        case Kind::class_paint:
            replay(cr, headless::Rect{v[0], v[1], v[2], v[3]}, op.paint, op.paint_lines);
            break;
        }
    }
}

}  // namespace

Picture render_view(Patch& patch, headless::Host& host, int view, bool presentation, bool with_pointer) {
    const scene::Scene scene = scene::make(patch, host, view, presentation, with_pointer);
    Picture picture{Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                       static_cast<int>(std::ceil(scene.width * scale)),
                                                       static_cast<int>(std::ceil(scene.height * scale))),
                            cairo_surface_destroy),
                    scene.width, scene.height, scale, scene.pointer, scene.pointer_shown};
    cairo_surface_t* surface = picture.surface.get();
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_scale(cr, scale, scale);
    paint_scene(cr, scene);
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
