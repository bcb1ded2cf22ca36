// What a class drew, as the scene's own operations: the host's drawing
// calls in the class's box, cut to it.
#include <algorithm>
#include <cmath>

#include "scene.h"
#include "text_lines.h"

namespace runner::scene {
namespace {

using Kind = Op::Kind;
using Call = headless::PaintOp::Kind;

// Looks at the whole `values` array, so a NaN in a slot the call's kind does not use also drops
// the call. An image's source rectangle is stored apart and is not looked at here.
bool finite(const headless::PaintOp& call) {
    return std::all_of(std::begin(call.values), std::end(call.values), [](double v) { return std::isfinite(v); });
}

// Values not listed stay 0 from Op's own initialiser. At most ten fit, the size of the array.
Op op(Kind kind, std::initializer_list<double> values = {}) {
    Op o;
    o.kind = kind;
    std::copy(values.begin(), values.end(), o.values);
    return o;
}

// Copies the first `count` values unchanged, for kinds whose values stand in the same order in the
// call and in the operation.
Op with_values(Kind kind, const headless::PaintOp& call, size_t count) {
    Op o;
    o.kind = kind;
    std::copy(call.values, call.values + count, o.values);
    return o;
}

}  // namespace

// The outer save and the restore at the end keep the clip, shift, colour and line width from
// reaching whatever is drawn after the box.
void add_class_calls(std::vector<Op>& out, const headless::Rect& box, const std::vector<headless::PaintOp>& calls) {
    out.push_back(op(Kind::save));
    // Given in view coordinates, so it has to come before the translate; after it, the box's
    // offset would count twice.
    out.push_back(op(Kind::rectangle, {box.x, box.y, box.width, box.height}));
    out.push_back(op(Kind::clip));
    // From here the class's coordinates count from the box's corner: in a box at (100, 50), its
    // point (5, 5) lands at (105, 55).
    out.push_back(op(Kind::translate, {box.x, box.y}));
    // Nothing of the box's rectangle may remain for the class's first fill or stroke to paint.
    out.push_back(op(Kind::new_path));
    out.push_back(op(Kind::colour, {0, 0, 0, 1}));
    out.push_back(op(Kind::line_width, {1}));
    for (const headless::PaintOp& call : calls) {
        // Only this call goes; the path carries on around it. With a bad line_to between two good
        // points, the line runs straight from one to the other.
        if (!finite(call)) {
            continue;
        }
        const double* v = call.values;
        switch (call.kind) {
        case Call::colour: out.push_back(with_values(Kind::colour, call, 4)); break;
        // A negative width is drawn as 0, not dropped, so the previous width does not stay in
        // force.
        case Call::line_width: out.push_back(op(Kind::line_width, {std::max(v[0], 0.0)})); break;
        case Call::move_to: out.push_back(with_values(Kind::move_to, call, 2)); break;
        case Call::line_to: out.push_back(with_values(Kind::line_to, call, 2)); break;
        case Call::close_path: out.push_back(op(Kind::close_path)); break;
        case Call::arc:
            // A radius of 0 passes. A negative one is left out, since a canvas throws on it.
            if (v[2] >= 0) {
                out.push_back(with_values(Kind::arc, call, 5));
            }
            break;
        case Call::rectangle: out.push_back(with_values(Kind::rectangle, call, 4)); break;
        case Call::rounded_rectangle: out.push_back(with_values(Kind::rounded_rectangle, call, 6)); break;
        case Call::ellipse: out.push_back(with_values(Kind::ellipse, call, 4)); break;
        case Call::fill: out.push_back(op(Kind::fill)); break;
        case Call::fill_preserve: out.push_back(op(Kind::fill_preserve)); break;
        case Call::stroke: out.push_back(op(Kind::stroke)); break;
        case Call::stroke_preserve: out.push_back(op(Kind::stroke_preserve)); break;
        case Call::image: {
            Op o = with_values(Kind::image_part, call, 4);
            // The source rectangle takes slots 4 to 7 and the image's size 8 and 9, which fills
            // all ten. The pixels are shared, not copied.
            std::copy(call.source, call.source + 4, o.values + 4);
            o.values[8] = call.image_width;
            o.values[9] = call.image_height;
            o.pixels = call.pixels;
            out.push_back(std::move(o));
            break;
        }
        case Call::text: {
            // In its own rectangle and colour; the path it leaves is none.
            out.push_back(op(Kind::save));
            // Without this, a path the class was still building would become part of the text's
            // clip.
            out.push_back(op(Kind::new_path));
            // A negative width or height becomes 0, which clips everything away instead of
            // reaching back to the left or upwards.
            out.push_back(op(Kind::rectangle, {v[0], v[1], std::max(v[2], 0.0), std::max(v[3], 0.0)}));
            out.push_back(op(Kind::clip));
            out.push_back(op(Kind::colour, {call.colour[0], call.colour[1], call.colour[2], call.colour[3]}));
            // Broken at its own width when it wraps, else one line as it is.
            Op text = op(Kind::text, {v[0], v[1]});
            // The unwrapped text stays a single entry even with newlines in it; show_text treats
            // exactly one line differently from several.
            text.lines = call.wrap ? text::lines(call.text, v[2]) : std::vector<std::string>{call.text};
            out.push_back(std::move(text));
            // Gives the class its own colour and clip back, but not its path: a fill straight
            // after a text has nothing to paint.
            out.push_back(op(Kind::restore));
            break;
        }
        }
    }
    out.push_back(op(Kind::restore));
}

}  // namespace runner::scene
