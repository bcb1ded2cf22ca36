// A slider: an integer 0 to 127 along the box's long axis, set by a press
// or drag at a position, by drag movements, the wheel and the arrow keys,
// and through the value interface. Changes leave outlet 0. It also reports
// the event calls it gets, so a trace shows what reached it.
//
// When it sends: a press always sends (a click is an act even on the
// current value); drags, movements, the wheel and the keys send only when
// the value changes; `int`, `bang` and setvalueof always send; `set` and
// the `value` attribute never do.
#include <cmath>
#include <mutex>

#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"

namespace {

constexpr t_atom_long slider_max = 127;

struct t_slider {
    t_jbox box;
    void* outlet;
    t_atom_long value;
    // The value before rounding: drag movements and wheel steps smaller
    // than one unit add up here instead of being lost.
    double fine;
};

t_class* slider_class = nullptr;

t_object* slider_ob(t_slider* x) { return &x->box.b_ob; }

t_atom_long slider_clip(t_atom_long v) { return v < 0 ? 0 : (v > slider_max ? slider_max : v); }

double slider_clip_fine(double v) { return v < 0 ? 0 : (v > double(slider_max) ? double(slider_max) : v); }

// A person moves the slider on the main thread while a patch may set it
// from the scheduler thread: its numbers change under this lock, and what
// a change sends is the value it made.
std::mutex value_lock;

t_atom_long slider_store(t_slider* x, t_atom_long v) {
    std::lock_guard hold(value_lock);
    x->value = slider_clip(v);
    x->fine = double(x->value);
    return x->value;
}

t_atom_long slider_read(const t_slider* x) {
    std::lock_guard hold(value_lock);
    return x->value;
}

void slider_send(t_slider* x, t_atom_long v) { outlet_int(x->outlet, v); }

void slider_output(t_slider* x) { slider_send(x, slider_read(x)); }

// Stores the value and sends it if it changed.
void slider_change(t_slider* x, t_atom_long v) {
    bool changed = false;
    {
        std::lock_guard hold(value_lock);
        const t_atom_long before = x->value;
        x->value = slider_clip(v);
        x->fine = double(x->value);
        changed = x->value != before;
        v = x->value;
    }
    if (changed) {
        slider_send(x, v);
    }
}

// The value moves only by whole steps of the fine value, so going back
// and forth within one step does not flicker between two values. `move`
// is added to the fine value under the lock.
void slider_change_fine(t_slider* x, double move) {
    if (std::isnan(move)) {
        return;
    }
    t_atom_long v = 0;
    {
        std::lock_guard hold(value_lock);
        const double fine = x->fine + move;
        if (std::isnan(fine)) {
            return;
        }
        x->fine = slider_clip_fine(fine);
        const t_atom_long steps = static_cast<t_atom_long>(std::trunc(x->fine - double(x->value)));
        if (steps == 0) {
            return;
        }
        x->value = slider_clip(x->value + steps);
        v = x->value;
    }
    slider_send(x, v);
}

bool slider_vertical(const t_rect& r) { return r.height > r.width; }

// Bottom or left is 0, top or right is 127.
bool slider_value_at(const t_rect& r, t_pt pt, double* fine) {
    double along;
    double length;
    if (slider_vertical(r)) {
        along = r.y + r.height - pt.y;
        length = r.height;
    } else {
        along = pt.x - r.x;
        length = r.width;
    }
    if (!(length > 0) || std::isnan(along)) {
        return false;
    }
    *fine = slider_clip_fine(along / length * double(slider_max));
    return true;
}

void slider_mousedown(t_slider* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(slider_ob(x), "mousedown", view, pt, modifiers);
    double fine;
    if (slider_value_at(stock_paint_rect(&x->box, view), pt, &fine)) {
        slider_send(x, slider_store(x, std::lround(fine)));
    }
}

void slider_mousedrag(t_slider* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(slider_ob(x), "mousedrag", view, pt, modifiers);
    double fine;
    if (slider_value_at(stock_paint_rect(&x->box, view), pt, &fine)) {
        slider_change(x, std::lround(fine));
    }
}

// Up and right increase; one box length is the whole range.
void slider_mousedragdelta(t_slider* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(slider_ob(x), "mousedragdelta", view, pt, modifiers);
    t_rect r = stock_paint_rect(&x->box, view);
    double move = slider_vertical(r) ? -pt.y : pt.x;
    double length = slider_vertical(r) ? r.height : r.width;
    if (!(length > 0)) {
        return;
    }
    slider_change_fine(x, move / length * double(slider_max));
}

void slider_mouseup(t_slider* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(slider_ob(x), "mouseup", view, pt, modifiers);
}

// One step per unit of the vertical increment; up increases.
void slider_mousewheel(t_slider* x, t_object* view, t_pt pt, int32_t modifiers, double dx, double dy) {
    stock_report_wheel(slider_ob(x), "mousewheel", view, pt, modifiers, dx, dy);
    slider_change_fine(x, dy);
}

t_host_long slider_key(t_slider* x, t_object* view, int32_t keycode, int32_t modifiers, int32_t textchar) {
    stock_report_key(slider_ob(x), "key", view, keycode, modifiers, textchar);
    switch (keycode) {
    case JKEY_UPARROW:
    case JKEY_RIGHTARROW:
        slider_change(x, slider_read(x) + 1);
        return 1;
    case JKEY_DOWNARROW:
    case JKEY_LEFTARROW:
        slider_change(x, slider_read(x) - 1);
        return 1;
    default:
        return 0;
    }
}

void slider_focusgained(t_slider* x, t_object* view) { stock_report_view(slider_ob(x), "focusgained", view); }

void slider_focuslost(t_slider* x, t_object* view) { stock_report_view(slider_ob(x), "focuslost", view); }

void slider_int(t_slider* x, t_atom_long n) {
    stock_report_long(slider_ob(x), "int", n);
    slider_send(x, slider_store(x, n));
}

void slider_set(t_slider* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(slider_ob(x), s, argc, argv);
    if (argc > 0) {
        slider_store(x, atom_getlong(argv));
    }
}

void slider_bang(t_slider* x) {
    headless_report(slider_ob(x), "bang", 0, nullptr);
    slider_output(x);
}

t_max_err slider_getvalueof(t_slider* x, t_host_long* argc, t_atom** argv) {
    headless_report(slider_ob(x), "getvalueof", 0, nullptr);
    t_atom a;
    atom_setlong(&a, slider_read(x));
    return stock_hand_back(argc, argv, 1, &a);
}

t_max_err slider_setvalueof(t_slider* x, t_host_long argc, t_atom* argv) {
    headless_report(slider_ob(x), "setvalueof", argc, argv);
    if (argc < 1 || !argv) {
        return MAX_ERR_GENERIC;
    }
    slider_send(x, slider_store(x, atom_getlong(argv)));
    return MAX_ERR_NONE;
}

// The attribute keeps the range too, so a saved or scripted value cannot
// put the slider outside it.
t_max_err slider_value_set(t_slider* x, t_object*, t_host_long argc, t_atom* argv) {
    if (argc > 0 && argv) {
        slider_store(x, atom_getlong(argv));
    }
    return MAX_ERR_NONE;
}

void* slider_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_slider* x = stock_box_alloc<t_slider>(slider_class, JBOX_HILITE, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->value = 0;
    x->fine = 0;
    x->outlet = intout(x);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

// Filled from the bottom or the left as far as the value goes.
void slider_paint(t_slider* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    stock_paint_frame(g, r, stock_box_fill, stock_ink);
    const double fraction = double(slider_read(x)) / double(slider_max);
    jgraphics_set_source_jrgba(g, &stock_value_fill);
    if (slider_vertical(r)) {
        const double h = (r.height - 4) * fraction;
        jgraphics_rectangle(g, 2, r.height - 2 - h, r.width - 4, h);
    } else {
        jgraphics_rectangle(g, 2, 2, (r.width - 4) * fraction, r.height - 4);
    }
    jgraphics_fill(g);
}

void slider_free(t_slider* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("slider", stock_method(slider_new), stock_method(slider_free), sizeof(t_slider));

    class_addmethod(c, stock_method(slider_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(slider_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(slider_mousedragdelta), "mousedragdelta", A_CANT, 0);
    class_addmethod(c, stock_method(slider_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(slider_mousewheel), "mousewheel", A_CANT, 0);
    class_addmethod(c, stock_method(slider_key), "key", A_CANT, 0);
    class_addmethod(c, stock_method(slider_focusgained), "focusgained", A_CANT, 0);
    class_addmethod(c, stock_method(slider_focuslost), "focuslost", A_CANT, 0);
    class_addmethod(c, stock_method(slider_paint), "paint", A_CANT, 0);
    class_addmethod(c, stock_method(slider_getvalueof), "getvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(slider_setvalueof), "setvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(slider_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(slider_set), "set", A_GIMME, 0);
    class_addmethod(c, stock_method(slider_bang), "bang", 0);

    stock_attr_saved(c, "value", common_symbols_gettable()->s_long, offsetof(t_slider, value), nullptr, "value");
    stock_attr_setter(c, "value", stock_method(slider_value_set));

    stock_class_register(c);
    slider_class = c;
}
