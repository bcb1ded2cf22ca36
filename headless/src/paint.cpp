// A class's paint method, called as the host calls it, and the drawing
// calls it makes, kept as a list of operations for whoever shows the box.
#include <string>
#include <vector>

#include "cursors.h"
#include "headless/graphics_api.h"
#include "host_impl.h"
#include "objects.h"
#include "patchers.h"
#include "symbols.h"
#include "views.h"

// Runs a box's paint method and records the drawing calls it makes as a list of operations instead
// of drawing anything. Box::paint keeps a t_jgraphics on its stack and publishes it through the
// thread-local painting; the module gets it from patcherview_get_jgraphics and hands it back with
// its drawing calls. Those calls pack their arguments into a PaintOp and pass it to add(), which
// keeps it only if the context is the one being painted on this thread. When the method returns,
// the list is moved out to the caller.
struct t_jgraphics {
    const t_object* view = nullptr;
    std::vector<headless::PaintOp> ops;
};

// Lives on the heap from jtextlayout_create to jtextlayout_destroy, apart from any paint. Text is
// opaque black until a colour is set.
struct t_jtextlayout {
    std::string text;
    double rect[4] = {0, 0, 0, 0};
    t_host_long flags = 0;
    t_jrgba colour{0, 0, 0, 1};
};

namespace headless {
namespace {

// A paint runs on the thread that asked for it and may not nest: an object
// painting asks no other box to paint.
thread_local t_jgraphics* painting = nullptr;

typedef void (*t_paint_method)(t_object* x, t_object* patcherview);

// What each slot of values means depends on the kind, and slots a call doesn't use are written as
// zero: an arc fills five (centre x and y, radius, two angles), a line width only the first.
PaintOp op_of(PaintOp::Kind kind, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0,
              double f = 0) {
    PaintOp op;
    op.kind = kind;
    op.values[0] = a;
    op.values[1] = b;
    op.values[2] = c;
    op.values[3] = d;
    op.values[4] = e;
    op.values[5] = f;
    return op;
}

// The pointer is compared with painting before it is followed, so a context kept from a finished
// paint is ignored, not read.
void add(t_jgraphics* g, PaintOp op) {
    if (g != nullptr && g == painting) {
        g->ops.push_back(std::move(op));
    }
}

}  // namespace

std::vector<PaintOp> Box::paint(const View* view) const {
    static t_symbol* const name = gensym("paint");
    const MethodRec* m = event_method(this, name);
    // A class without a paint method and a paint asked for from inside another both give an empty
    // list; the second leaves the running paint's context untouched.
    if (m == nullptr || painting != nullptr) {
        return {};
    }
    t_object* view_object = view != nullptr ? view->object() : nullptr;
    t_jgraphics g;
    g.view = view_object;
    painting = &g;
    method_as<t_paint_method>(m->fn)(impl_->obj, view_object);
    // Cleared before g goes out of scope, or later drawing calls would reach into a dead stack
    // frame.
    painting = nullptr;
    // A member of a local isn't moved out by itself; without std::move the whole list would be
    // copied.
    return std::move(g.ops);
}

}  // namespace headless

using namespace headless;

t_jgraphics* patcherview_get_jgraphics(t_object* patcherview) {
    // A paint run without a view has a null view, so asking with null then finds the context.
    return painting != nullptr && painting->view == patcherview ? painting : nullptr;
}

void jgraphics_set_source_jrgba(t_jgraphics* g, const t_jrgba* c) {
    if (c != nullptr) {
        add(g, op_of(PaintOp::Kind::colour, c->red, c->green, c->blue, c->alpha));
    }
}

void jgraphics_set_source_rgba(t_jgraphics* g, double red, double green, double blue, double alpha) {
    add(g, op_of(PaintOp::Kind::colour, red, green, blue, alpha));
}

void jgraphics_set_line_width(t_jgraphics* g, double width) {
    add(g, op_of(PaintOp::Kind::line_width, width));
}

void jgraphics_move_to(t_jgraphics* g, double x, double y) { add(g, op_of(PaintOp::Kind::move_to, x, y)); }

void jgraphics_line_to(t_jgraphics* g, double x, double y) { add(g, op_of(PaintOp::Kind::line_to, x, y)); }

void jgraphics_close_path(t_jgraphics* g) { add(g, op_of(PaintOp::Kind::close_path)); }

void jgraphics_arc(t_jgraphics* g, double xc, double yc, double radius, double angle1, double angle2) {
    add(g, op_of(PaintOp::Kind::arc, xc, yc, radius, angle1, angle2));
}

void jgraphics_rectangle(t_jgraphics* g, double x, double y, double width, double height) {
    add(g, op_of(PaintOp::Kind::rectangle, x, y, width, height));
}

// Fills all six value slots: the rectangle, then the width and height of the corner ovals.
void jgraphics_rectangle_rounded(t_jgraphics* g, double x, double y, double width, double height, double ovalwidth,
                                 double ovalheight) {
    add(g, op_of(PaintOp::Kind::rounded_rectangle, x, y, width, height, ovalwidth, ovalheight));
}

void jgraphics_ellipse(t_jgraphics* g, double x, double y, double width, double height) {
    add(g, op_of(PaintOp::Kind::ellipse, x, y, width, height));
}

void jgraphics_fill(t_jgraphics* g) { add(g, op_of(PaintOp::Kind::fill)); }

void jgraphics_fill_preserve(t_jgraphics* g) { add(g, op_of(PaintOp::Kind::fill_preserve)); }

void jgraphics_stroke(t_jgraphics* g) { add(g, op_of(PaintOp::Kind::stroke)); }

void jgraphics_stroke_preserve(t_jgraphics* g) { add(g, op_of(PaintOp::Kind::stroke_preserve)); }

namespace {

// The surface is looked up in the host's own list before any field is read, so an address not
// listed there comes back as null.
const t_jsurface* live_surface(const t_jsurface* s) {
    Host::Impl* h = current_impl();
    return h != nullptr && s != nullptr && h->cursors.surfaces().live(s) ? s : nullptr;
}

}  // namespace

void jgraphics_image_surface_draw(t_jgraphics* g, t_jsurface* s, t_rect source, t_rect destination) {
    const t_jsurface* image = live_surface(s);
    // add() makes the same test of the context, but making it here avoids copying the pixels for
    // an operation that would be dropped.
    if (image == nullptr || g == nullptr || g != painting) {
        return;
    }
    // The destination goes in values as for the other shapes; the part of the image to take from
    // goes in source.
    PaintOp op = op_of(PaintOp::Kind::image, destination.x, destination.y, destination.width, destination.height);
    op.source[0] = source.x;
    op.source[1] = source.y;
    op.source[2] = source.width;
    op.source[3] = source.height;
    op.image_width = image->width;
    op.image_height = image->height;
    // The pixels are copied at the time of the call, so the operation still shows this image if
    // the surface is changed or destroyed afterwards. Copies of the operation share the one
    // buffer.
    op.pixels = std::make_shared<const std::vector<unsigned char>>(image->pixels);
    add(g, std::move(op));
}

t_host_long jgraphics_image_surface_get_width(t_jsurface* s) {
    const t_jsurface* image = live_surface(s);
    return image != nullptr ? image->width : 0;
}

t_host_long jgraphics_image_surface_get_height(t_jsurface* s) {
    const t_jsurface* image = live_surface(s);
    return image != nullptr ? image->height : 0;
}

t_jtextlayout* jtextlayout_create() { return new t_jtextlayout; }

// Replaces text, rectangle and flags but leaves the colour, so it may come before or after
// jtextlayout_settextcolor. Null text is kept as an empty string.
void jtextlayout_set(t_jtextlayout* layout, const char* utf8, double x, double y, double width, double height,
                     t_host_long flags) {
    if (layout != nullptr) {
        layout->text = utf8 != nullptr ? utf8 : "";
        layout->rect[0] = x;
        layout->rect[1] = y;
        layout->rect[2] = width;
        layout->rect[3] = height;
        layout->flags = flags;
    }
}

void jtextlayout_settextcolor(t_jtextlayout* layout, const t_jrgba* colour) {
    if (layout != nullptr && colour != nullptr) {
        layout->colour = *colour;
    }
}

// Everything is copied into the operation, so the layout may be changed, drawn again or destroyed
// straight after.
void jtextlayout_draw(t_jtextlayout* layout, t_jgraphics* g) {
    if (layout == nullptr) {
        return;
    }
    PaintOp op;
    op.kind = PaintOp::Kind::text;
    for (int i = 0; i < 4; ++i) {
        op.values[i] = layout->rect[i];
    }
    op.colour[0] = layout->colour.red;
    op.colour[1] = layout->colour.green;
    op.colour[2] = layout->colour.blue;
    op.colour[3] = layout->colour.alpha;
    op.text = layout->text;
    // Wrapping is the default; only the no-wrap flag turns it off.
    op.wrap = (layout->flags & JGRAPHICS_TEXTLAYOUT_NOWRAP) == 0;
    add(g, std::move(op));
}

void jtextlayout_destroy(t_jtextlayout* layout) { delete layout; }
