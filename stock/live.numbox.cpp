// live.numbox: the number box of the live. controls, a parameter (a float
// 0 to 127 unless saved otherwise) moved by a vertical drag, finer with
// the command or control key, and by the wheel; `rawfloat` sets it from a
// place in the range, 0 to 1. Outlet 0 sends the value, outlet 1 its place
// in the range before it. A double click on its triangle, at the left,
// goes back to the initial value when that is enabled.
//
// When it sends: as live.dial; the double click sends the value it gives.
#include "live_parameter.h"

namespace {

struct t_live_numbox {
    t_live_control c;
};

t_class* numbox_class = nullptr;

void numbox_output(t_live_control* c, double v) {
    outlet_float(c->outlets[1], live_normalized(&c->param, v));
    live_outlet_value(&c->param, c->outlets[0], v);
}

const t_live_kind numbox_kind = {{LIVE_FLOAT, 0, 127, nullptr}, numbox_output, nullptr, nullptr};

// The triangle is a square at the box's left, as high as the box.
void numbox_mousedoubleclick(t_live_numbox* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mousedoubleclick", view, pt, modifiers);
    const t_rect r = stock_paint_rect(&x->c.box, view);
    if (x->c.active != 0 && x->c.param.initial_enabled && pt.x - r.x < r.height) {
        live_send_value(&x->c, x->c.param.initial);
    }
}

void* numbox_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_live_numbox* x = live_new<t_live_numbox>(numbox_class, &numbox_kind, " f", argc, argv);
    if (x) {
        stock_box_ready(&x->c.box, argc, argv);
    }
    return x;
}

void numbox_free(t_live_numbox* x) { jbox_free(&x->c.box); }

// A dark box, the triangle at its left pointing right, the value beside it.
void numbox_paint(t_live_numbox* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->c.box, view);
    stock_paint_frame(g, r, live_panel, live_inactive);
    const double h = r.height - 6;
    jgraphics_set_source_jrgba(g, &live_active);
    jgraphics_move_to(g, 4, 3);
    jgraphics_line_to(g, 4 + h * 0.8, 3 + h / 2);
    jgraphics_line_to(g, 4, 3 + h);
    jgraphics_close_path(g);
    jgraphics_fill(g);
    char text[64];
    live_value_text(&x->c.param, live_read(&x->c.param), text, sizeof text);
    live_text_at(g, text, live_text, r.height, 1, r.width - r.height - 2, r.height - 2);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c =
        stock_class_new("live.numbox", stock_method(numbox_new), stock_method(numbox_free), sizeof(t_live_numbox));
    live_class_common(c);
    live_class_vertical_drag(c);
    class_addmethod(c, stock_method(live_rawfloat), "rawfloat", A_FLOAT, 0);
    class_addmethod(c, stock_method(numbox_mousedoubleclick), "mousedoubleclick", A_CANT, 0);
    class_addmethod(c, stock_method(numbox_paint), "paint", A_CANT, 0);
    stock_class_register(c);
    numbox_class = c;
}
