// The button: a bang out of its outlet for a press and for any message
// that comes in. It has no value: it answers no value calls. It shows a
// ring, filled while the button is held down.
//
// Left out: the blink after a message, which is gone before any picture
// of the run is drawn.
#include <mutex>

#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"
#include "ui_helpers.h"

namespace {

struct t_button {
    t_jbox box;
    void* outlet;
    bool held;
    t_jrgba blinkcolor;
};

t_class* button_class = nullptr;

t_object* button_ob(t_button* x) { return &x->box.b_ob; }

// Held is written by the pointer on the main thread and read by the paint.
std::mutex held_lock;

void button_hold(t_button* x, bool held) {
    std::lock_guard hold(held_lock);
    x->held = held;
}

void button_mousedown(t_button* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(button_ob(x), "mousedown", view, pt, modifiers);
    button_hold(x, true);
    outlet_bang(x->outlet);
}

void button_mousedrag(t_button* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(button_ob(x), "mousedrag", view, pt, modifiers);
}

void button_mouseup(t_button* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(button_ob(x), "mouseup", view, pt, modifiers);
    button_hold(x, false);
}

void button_bang(t_button* x) {
    headless_report(button_ob(x), "bang", 0, nullptr);
    outlet_bang(x->outlet);
}

void button_int(t_button* x, t_atom_long n) {
    stock_report_long(button_ob(x), "int", n);
    outlet_bang(x->outlet);
}

void button_float(t_button* x, double f) {
    stock_report_float(button_ob(x), "float", f);
    outlet_bang(x->outlet);
}

// A list or any other message.
void button_anything(t_button* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(button_ob(x), s, argc, argv);
    outlet_bang(x->outlet);
}

void button_paint(t_button* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    bool held = false;
    t_jrgba blink;
    {
        std::lock_guard hold(held_lock);
        held = x->held;
        blink = x->blinkcolor;
    }
    stock_paint_frame(g, r, stock_box_fill, stock_ink);
    const double inset_x = r.width / 6;
    const double inset_y = r.height / 6;
    jgraphics_ellipse(g, inset_x, inset_y, r.width - 2 * inset_x, r.height - 2 * inset_y);
    if (held) {
        jgraphics_set_source_jrgba(g, &blink);
        jgraphics_fill_preserve(g);
    }
    jgraphics_set_source_jrgba(g, &stock_ink);
    jgraphics_set_line_width(g, std::max(1.0, std::min(r.width, r.height) / 12));
    jgraphics_stroke(g);
}

void* button_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_button* x = stock_box_alloc<t_button>(button_class, JBOX_HILITE, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->held = false;
    x->blinkcolor = stock_value_fill;
    x->outlet = outlet_new(x, "bang");
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void button_free(t_button* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("button", stock_method(button_new), stock_method(button_free), sizeof(t_button));

    class_addmethod(c, stock_method(button_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(button_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(button_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(button_paint), "paint", A_CANT, 0);
    class_addmethod(c, stock_method(button_bang), "bang", 0);
    class_addmethod(c, stock_method(button_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(button_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(button_anything), "list", A_GIMME, 0);
    class_addmethod(c, stock_method(button_anything), "anything", A_GIMME, 0);

    stock_attr_colour<t_button, &t_button::blinkcolor>(c, "blinkcolor", offsetof(t_button, blinkcolor),
                                                       "blink colour");

    stock_class_register(c);
    button_class = c;
}
