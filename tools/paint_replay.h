// What a class drew, drawn again with cairo: the operations the host kept
// while the class's paint method ran, in order.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "headless/host.h"

namespace runner {

// Lines of text, the first with its top left corner at (x, y), each below
// the one before; where they break is the scene's to say.
void show_text(cairo_t* cr, const std::vector<std::string>& lines, double x, double y);

// The operations in the box `r`, whose top left corner is their origin,
// cut to it, each text in the lines `text_lines` gives at its place. An
// operation cairo could not take (a value not finite, an ellipse without
// extent) is left out, so one bad call costs only itself.
void replay(cairo_t* cr, const headless::Rect& r, const std::vector<headless::PaintOp>& ops,
            const std::vector<std::vector<std::string>>& text_lines);

}  // namespace runner
