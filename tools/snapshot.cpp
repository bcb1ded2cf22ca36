// The snapshot: the scene (scene.h) painted with cairo, at twice the
// view's size.
#include <cairo.h>

#include <cmath>
#include <memory>

#include "failure.h"
#include "scene.h"
#include "scene_cairo.h"
#include "snapshot.h"

namespace runner {
namespace {

// Pixels per view unit on both axes. The surface size and the cairo transform must use the same
// factor, or the drawing would be cropped or leave a margin.
constexpr double scale = 2.0;

}  // namespace

Picture render_view(Patch& patch, headless::Host& host, int view, bool presentation, bool with_pointer) {
    const scene::Scene scene = scene::make(patch, host, view, presentation, with_pointer);
    // Rounding up keeps a fractional last pixel: a width of 100.3 gives 200.6, so 201 pixels. The
    // picture itself keeps the unrounded view size.
    Picture picture{Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                       static_cast<int>(std::ceil(scene.width * scale)),
                                                       static_cast<int>(std::ceil(scene.height * scale))),
                            cairo_surface_destroy),
                    scene.width, scene.height, scale, scene.pointer, scene.pointer_shown};
    cairo_surface_t* surface = picture.surface.get();
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_scale(cr, scale, scale);
    paint_ops(cr, scene.ops);
    // Drawing ends before the flush, and the flush completes pending work before the pixels are
    // read. The picture still owns the surface.
    context.reset();
    cairo_surface_flush(surface);
    return picture;
}

// `what` ends the failure message. A surface that cairo could not create also fails here, because
// it carries its error status.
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
