// live.dial: a parameter (a float 0 to 127 unless saved otherwise) turned
// by a vertical drag, finer with the command or control key, and by the
// wheel. Outlet 0 sends the value, outlet 1 its place in the range, 0 to
// 1, before it.
//
// When it sends: a number, `assign`, `init`, `bang`, `outputvalue` and
// setvalueof always send; `set` never does; a drag and the wheel send only
// when the value changes; a press and a release send nothing.
#include <cmath>

#include "live_parameter.h"

namespace {

struct t_live_dial {
    t_live_control c;
};

t_class* dial_class = nullptr;

void dial_output(t_live_control* c, double v) {
    outlet_float(c->outlets[1], live_normalized(&c->param, v));
    live_outlet_value(&c->param, c->outlets[0], v);
}

const t_live_kind dial_kind = {{LIVE_FLOAT, 0, 127, nullptr}, dial_output, nullptr, nullptr};

void* dial_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_live_dial* x = live_new<t_live_dial>(dial_class, &dial_kind, " f", argc, argv);
    if (x) {
        stock_box_ready(&x->c.box, argc, argv);
    }
    return x;
}

void dial_free(t_live_dial* x) { jbox_free(&x->c.box); }

// The ring from the lower left round the top to the lower right, lit up to
// the value, and a needle from the middle to the value's place on it.
void dial_paint(t_live_dial* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->c.box, view);
    const double v = live_read(&x->c.param);
    const double f = live_normalized(&x->c.param, v);
    const double text_h = r.height > 30 ? 12 : 0;
    const double size = std::fmin(r.width, r.height - text_h);
    const double cx = r.width / 2;
    const double cy = size / 2;
    const double radius = size / 2 - 3;
    const double pi = std::acos(-1.0);
    // Angles grow clockwise on the screen; the ring leaves out its bottom.
    const double from = 0.75 * pi;
    const double sweep = 1.5 * pi;
    jgraphics_set_line_width(g, 3);
    jgraphics_set_source_jrgba(g, &live_inactive);
    jgraphics_arc(g, cx, cy, radius, from, from + sweep);
    jgraphics_stroke(g);
    if (f > 0) {
        jgraphics_set_source_jrgba(g, &live_active);
        jgraphics_arc(g, cx, cy, radius, from, from + sweep * f);
        jgraphics_stroke(g);
    }
    const double a = from + sweep * f;
    jgraphics_set_line_width(g, 2);
    jgraphics_set_source_jrgba(g, &stock_ink);
    jgraphics_move_to(g, cx, cy);
    jgraphics_line_to(g, cx + radius * std::cos(a), cy + radius * std::sin(a));
    jgraphics_stroke(g);
    if (text_h > 0) {
        char text[64];
        live_value_text(&x->c.param, v, text, sizeof text);
        live_text_at(g, text, stock_ink, 0, r.height - text_h, r.width, text_h);
    }
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("live.dial", stock_method(dial_new), stock_method(dial_free), sizeof(t_live_dial));
    live_class_common(c);
    live_class_vertical_drag(c);
    class_addmethod(c, stock_method(dial_paint), "paint", A_CANT, 0);
    stock_class_register(c);
    dial_class = c;
}
