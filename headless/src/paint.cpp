// A class's paint method, called as the host calls it, and the drawing
// calls it makes, kept as a list of operations for whoever shows the box.
#include <string>
#include <vector>

#include "headless/graphics_api.h"
#include "host_impl.h"
#include "objects.h"
#include "patchers.h"
#include "symbols.h"
#include "views.h"

struct t_jgraphics {
    const t_object* view = nullptr;
    std::vector<headless::PaintOp> ops;
};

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

PaintOp op_of(PaintOp::Kind kind, double a = 0, double b = 0, double c = 0, double d = 0) {
    PaintOp op;
    op.kind = kind;
    op.values[0] = a;
    op.values[1] = b;
    op.values[2] = c;
    op.values[3] = d;
    return op;
}

void add(t_jgraphics* g, PaintOp op) {
    if (g != nullptr && g == painting) {
        g->ops.push_back(std::move(op));
    }
}

}  // namespace

std::vector<PaintOp> Box::paint(const View* view) const {
    static t_symbol* const name = gensym("paint");
    const MethodRec* m = event_method(this, name);
    if (m == nullptr || painting != nullptr) {
        return {};
    }
    t_object* view_object = view != nullptr ? view->object() : nullptr;
    t_jgraphics g;
    g.view = view_object;
    painting = &g;
    method_as<t_paint_method>(m->fn)(impl_->obj, view_object);
    painting = nullptr;
    return std::move(g.ops);
}

}  // namespace headless

using namespace headless;

t_jgraphics* patcherview_get_jgraphics(t_object* patcherview) {
    return painting != nullptr && painting->view == patcherview ? painting : nullptr;
}

void jgraphics_set_source_jrgba(t_jgraphics* g, const t_jrgba* c) {
    if (c != nullptr) {
        add(g, op_of(PaintOp::Kind::colour, c->red, c->green, c->blue, c->alpha));
    }
}

void jgraphics_set_line_width(t_jgraphics* g, double width) {
    add(g, op_of(PaintOp::Kind::line_width, width));
}

void jgraphics_rectangle(t_jgraphics* g, double x, double y, double width, double height) {
    add(g, op_of(PaintOp::Kind::rectangle, x, y, width, height));
}

void jgraphics_fill(t_jgraphics* g) { add(g, op_of(PaintOp::Kind::fill)); }

void jgraphics_stroke(t_jgraphics* g) { add(g, op_of(PaintOp::Kind::stroke)); }

t_jtextlayout* jtextlayout_create() { return new t_jtextlayout; }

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
    op.wrap = (layout->flags & JGRAPHICS_TEXTLAYOUT_NOWRAP) == 0;
    add(g, std::move(op));
}

void jtextlayout_destroy(t_jtextlayout* layout) { delete layout; }
