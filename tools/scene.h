// What a view shows, as one list of drawing operations: the one place that
// decides what a patch looks like (boxes, their text, cords, the outline of
// a box that paints nothing, a bpatcher's inside, the footer, the pointer).
// The snapshot paints it with cairo; the page paints it on a canvas, from
// its JSON form. Knows nothing of either.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "headless/host.h"
#include "patch.h"

namespace runner::scene {

struct Op {
    enum class Kind {
        colour,             // values: red, green, blue, alpha
        line_width,         // values[0]
        dash,               // values: on, off (from offset 0)
        no_dash,
        new_path,
        rectangle,          // values: x, y, width, height
        rounded_rectangle,  // values: x, y, width, height, oval width, oval height
        ellipse,            // values: x, y, width, height (none without both)
        arc,                // values: centre x, centre y, radius, first angle, last angle
        move_to,            // values: x, y
        line_to,            // values: x, y
        close_path,
        fill,
        fill_preserve,
        stroke,
        stroke_preserve,
        clip,               // the path made the clip; the path is then empty
        clip_preserve,
        paint,              // the clip filled with the colour
        save,
        restore,
        translate,          // values: x, y
        text,               // values: x, y; lines, each below the one before
        image,              // values: x, y, width, height; RGBA rows in pixels
        image_part,         // values: the destination's x, y, width, height, the source's in the
                            // image, the image's width and height; RGBA rows in pixels
    };
    Kind kind = Kind::fill;
    double values[10] = {};
    std::vector<std::string> lines;
    std::shared_ptr<const std::vector<unsigned char>> pixels;
};

struct Scene {
    double width = 0;  // in view coordinates
    double height = 0;
    headless::Point pointer;     // in view coordinates
    bool pointer_shown = false;  // the system cursor is shown and the view is open
    std::vector<Op> ops;
};

// The view as a person sees it now. In presentation, only the boxes shown
// there, each at its presentation rectangle; the pointer drawn only when
// asked.
Scene make(Patch& patch, headless::Host& host, int view, bool presentation, bool with_pointer);

// What a class drew in its box `box` (its calls, in the box's own
// coordinates), as operations added to `out`: cut to the box, begun in
// black one unit wide, each text in the lines it breaks into. A call
// cairo could not take (a value not finite, a negative radius) is left
// out, so one bad call costs only itself.
void add_class_calls(std::vector<Op>& out, const headless::Rect& box, const std::vector<headless::PaintOp>& calls);

// One JSON array of operations, each an array: its kind's name, then its
// values, then its lines or pixels (RGBA bytes, hexadecimal); with the
// size and pointer around it.
std::string to_json(const Scene& scene);

}  // namespace runner::scene
