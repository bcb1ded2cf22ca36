// What a class drew, drawn again with cairo: the operations the host kept
// while the class's paint method ran, in order.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "headless/host.h"

namespace runner {

// Text with its top left corner at (x, y): wrapped at `width` when there
// is one (newlines kept), else one line.
void show_text(cairo_t* cr, const std::string& text, double x, double y, std::optional<double> width);

// The operations in the box `r`, whose top left corner is their origin,
// cut to it. An operation cairo could not take (a value not finite, an
// ellipse without extent) is left out, so one bad call costs only itself.
void replay(cairo_t* cr, const headless::Rect& r, const std::vector<headless::PaintOp>& ops);

}  // namespace runner
