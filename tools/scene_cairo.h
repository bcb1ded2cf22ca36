// The scene's operations painted with cairo, as the snapshot paints them.
#pragma once

#include <cairo.h>

#include <vector>

#include "scene.h"

namespace runner {

// The operations in order. One cairo could not take (an image with no
// pixels, an oval without extent) paints nothing, so one bad call costs
// only itself.
void paint_ops(cairo_t* cr, const std::vector<scene::Op>& ops);

}  // namespace runner
