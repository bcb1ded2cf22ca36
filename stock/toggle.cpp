// The toggle: on or off, shown as an X when on. A press flips it and sends
// 1 or 0; a number sends that very number and is kept (any but 0 shows
// the X), a float cut to a whole number; bang flips it as a press does;
// set keeps a number without sending it. The value interface gives and
// takes the kept number, setvalueof sending it. Drags and the release do
// nothing.
//
// The value is not saved (the host saves it only for a box that stores its
// value as a parameter, whose saved state this host does not read).
#include <cmath>
#include <mutex>

#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"
#include "ui_helpers.h"

namespace {

struct t_toggle {
    t_jbox box;
    void* outlet;
    t_atom_long value;
    t_jrgba checkedcolor;
};

t_class* toggle_class = nullptr;

t_object* toggle_ob(t_toggle* x) { return &x->box.b_ob; }

// A person presses on the main thread while a patch may set the toggle
// from the scheduler thread.
std::mutex value_lock;

t_atom_long toggle_store(t_toggle* x, t_atom_long v) {
    std::lock_guard hold(value_lock);
    x->value = v;
    return v;
}

t_atom_long toggle_read(t_toggle* x) {
    std::lock_guard hold(value_lock);
    return x->value;
}

// Off becomes 1, anything on becomes 0.
t_atom_long toggle_flip(t_toggle* x) {
    std::lock_guard hold(value_lock);
    x->value = x->value != 0 ? 0 : 1;
    return x->value;
}

// A float as the whole number it holds; what no integer holds becomes 0.
t_atom_long toggle_whole(double f) {
    return f > -9.2e18 && f < 9.2e18 ? static_cast<t_atom_long>(f) : 0;
}

t_atom_long toggle_of(const t_atom* a) {
    return atom_gettype(a) == A_FLOAT ? toggle_whole(atom_getfloat(a)) : atom_getlong(a);
}

bool toggle_number(const t_atom* a) { return atom_gettype(a) == A_LONG || atom_gettype(a) == A_FLOAT; }

void toggle_mousedown(t_toggle* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(toggle_ob(x), "mousedown", view, pt, modifiers);
    outlet_int(x->outlet, toggle_flip(x));
}

void toggle_mousedrag(t_toggle* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(toggle_ob(x), "mousedrag", view, pt, modifiers);
}

void toggle_mouseup(t_toggle* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(toggle_ob(x), "mouseup", view, pt, modifiers);
}

void toggle_int(t_toggle* x, t_atom_long n) {
    stock_report_long(toggle_ob(x), "int", n);
    outlet_int(x->outlet, toggle_store(x, n));
}

void toggle_float(t_toggle* x, double f) {
    stock_report_float(toggle_ob(x), "float", f);
    outlet_int(x->outlet, toggle_store(x, toggle_whole(f)));
}

void toggle_bang(t_toggle* x) {
    headless_report(toggle_ob(x), "bang", 0, nullptr);
    outlet_int(x->outlet, toggle_flip(x));
}

void toggle_set(t_toggle* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(toggle_ob(x), s, argc, argv);
    if (argc > 0 && argv && toggle_number(argv)) {
        toggle_store(x, toggle_of(argv));
    }
}

t_max_err toggle_getvalueof(t_toggle* x, t_host_long* argc, t_atom** argv) {
    headless_report(toggle_ob(x), "getvalueof", 0, nullptr);
    t_atom a;
    atom_setlong(&a, toggle_read(x));
    return stock_hand_back(argc, argv, 1, &a);
}

t_max_err toggle_setvalueof(t_toggle* x, t_host_long argc, t_atom* argv) {
    headless_report(toggle_ob(x), "setvalueof", argc, argv);
    if (argc < 1 || !argv || !toggle_number(argv)) {
        return MAX_ERR_GENERIC;
    }
    outlet_int(x->outlet, toggle_store(x, toggle_of(argv)));
    return MAX_ERR_NONE;
}

// The X from corner to corner, inset by a sixth of the box.
void toggle_paint(t_toggle* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    t_jrgba checked;
    t_atom_long v = 0;
    {
        std::lock_guard hold(value_lock);
        checked = x->checkedcolor;
        v = x->value;
    }
    stock_paint_frame(g, r, stock_box_fill, stock_ink);
    if (v == 0) {
        return;
    }
    const double inset_x = r.width / 6;
    const double inset_y = r.height / 6;
    jgraphics_set_source_jrgba(g, &checked);
    jgraphics_set_line_width(g, std::max(1.0, std::min(r.width, r.height) / 10));
    jgraphics_move_to(g, inset_x, inset_y);
    jgraphics_line_to(g, r.width - inset_x, r.height - inset_y);
    jgraphics_move_to(g, r.width - inset_x, inset_y);
    jgraphics_line_to(g, inset_x, r.height - inset_y);
    jgraphics_stroke(g);
}

void* toggle_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_toggle* x = stock_box_alloc<t_toggle>(toggle_class, JBOX_HILITE, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->value = 0;
    x->checkedcolor = stock_ink;
    x->outlet = intout(x);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void toggle_free(t_toggle* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("toggle", stock_method(toggle_new), stock_method(toggle_free), sizeof(t_toggle));

    class_addmethod(c, stock_method(toggle_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(toggle_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(toggle_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(toggle_paint), "paint", A_CANT, 0);
    class_addmethod(c, stock_method(toggle_getvalueof), "getvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(toggle_setvalueof), "setvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(toggle_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(toggle_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(toggle_bang), "bang", 0);
    class_addmethod(c, stock_method(toggle_set), "set", A_GIMME, 0);

    stock_attr_colour<t_toggle, &t_toggle::checkedcolor>(c, "checkedcolor", offsetof(t_toggle, checkedcolor),
                                                         "checked colour");

    stock_class_register(c);
    toggle_class = c;
}
