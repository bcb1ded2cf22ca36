// A picture of one view at the end of the run.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>

#include "headless/host.h"
#include "patch.h"

namespace runner {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The view as a person sees it now, in view coordinates times `scale`.
struct Picture {
    Surface surface;
    double width = 0;  // in view coordinates
    double height = 0;
    double scale = 1;
    headless::Point pointer;    // in view coordinates
    bool pointer_shown = false; // the system cursor is shown and the view is open
};

// In presentation, only the boxes shown there, each at its presentation
// rectangle; the pointer drawn only when asked.
Picture render_view(Patch& patch, headless::Host& host, int view, bool presentation, bool with_pointer);


void write_png(cairo_surface_t* surface, const std::filesystem::path& path, const char* what);

// In presentation, only the boxes shown there, each at its presentation
// rectangle.
void write_snapshot(Patch& patch, headless::Host& host, int view, bool presentation,
                    const std::filesystem::path& path);

}  // namespace runner
