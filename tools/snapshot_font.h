// The snapshot's font: one place for the drawing, the measuring of its
// widths and the tests that hold the two together.
#pragma once

#include <pango/pangocairo.h>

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

}  // namespace runner
