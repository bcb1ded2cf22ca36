// live.toggle: an enum parameter, off and on, flipped by a press and by a
// bang; a number sets it on when it is not 0. Outlet 0 sends 0 or 1.
//
// When it sends: a press, a bang, a number, `assign`, `init`,
// `outputvalue` and setvalueof always send; `set` never does.
#include "live_parameter.h"

namespace {

struct t_live_toggle {
    t_live_control c;
};

t_class* toggle_class = nullptr;

void toggle_output(t_live_control* c, double v) { live_outlet_value(&c->param, c->outlets[0], v); }

// On is the top of the range, off its bottom.
double toggle_number(t_live_control* c, double n) { return n != 0 ? c->param.max : c->param.min; }

// The flip is read and written under the lock, so two flips at once give
// two changes, not one.
double toggle_flip(t_live_control* c) {
    std::lock_guard hold(live::value_lock);
    c->param.value = c->param.value != c->param.min ? c->param.min : c->param.max;
    return c->param.value;
}

void toggle_bang(t_live_control* c) { toggle_output(c, toggle_flip(c)); }

const t_live_kind toggle_kind = {{LIVE_ENUM, 0, 1, "off on"}, toggle_output, toggle_number, toggle_bang};

void toggle_mousedown(t_live_toggle* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mousedown", view, pt, modifiers);
    if (live_takes_press(&x->c, modifiers)) {
        toggle_bang(&x->c);
    }
}

// A drag changes nothing; it is reported, as every call is.
void toggle_mousedrag(t_live_toggle* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mousedrag", view, pt, modifiers);
}

void toggle_mouseup(t_live_toggle* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mouseup", view, pt, modifiers);
}

void* toggle_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_live_toggle* x = live_new<t_live_toggle>(toggle_class, &toggle_kind, " ", argc, argv);
    if (x) {
        stock_box_ready(&x->c.box, argc, argv);
    }
    return x;
}

void toggle_free(t_live_toggle* x) { jbox_free(&x->c.box); }

// A framed square, filled while on.
void toggle_paint(t_live_toggle* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->c.box, view);
    const bool on = live_read(&x->c.param) != x->c.param.min;
    stock_paint_frame(g, r, on ? live_active : live_panel, live_inactive);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c =
        stock_class_new("live.toggle", stock_method(toggle_new), stock_method(toggle_free), sizeof(t_live_toggle));
    live_class_common(c);
    class_addmethod(c, stock_method(toggle_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(toggle_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(toggle_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(toggle_paint), "paint", A_CANT, 0);
    stock_class_register(c);
    toggle_class = c;
}
