// The snapshot's font: one place for the drawing, the measuring of its
// widths and the tests that hold the two together.
#pragma once

#include <pango/pangocairo.h>

#include <memory>

namespace runner {

constexpr double snapshot_font_size = 9.5;

// A layout on `cr` in the snapshot's font; the caller unrefs it.
inline PangoLayout* snapshot_layout(cairo_t* cr) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans");
    pango_font_description_set_absolute_size(font, snapshot_font_size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    return layout;
}

// A small surface at the snapshot's scale (twice the view's), to lay text
// out on as the snapshot does without drawing a picture.
class SnapshotContext {
public:
    SnapshotContext()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8), cairo_surface_destroy),
          cr_(cairo_create(surface_.get()), cairo_destroy) {
        cairo_scale(cr_.get(), 2, 2);
    }
    cairo_t* get() const { return cr_.get(); }

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr_;
};

}  // namespace runner
