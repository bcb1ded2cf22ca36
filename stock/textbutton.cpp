// The text button: a button with a text on it, in one of two modes (the
// `mode` attribute). Outlet 0 sends a bang (button mode) or the state 1 or
// 0 (toggle mode), outlet 1 the text shown, outlet 2 a 1 when it is
// pressed and a 0 when it is let go; of one event, the rightmost outlet
// sends first.
//
// Button mode (mode 0, or any mode but 1): a press sends 1 out of outlet 2,
// the text, then a bang; the release sends 0 out of outlet 2 and another
// bang. A bang, a number or setvalueof sends the text and a bang.
//
// Toggle mode (mode 1): a press sends 1 out of outlet 2; the release sends
// 0 out of outlet 2 and, when the pointer is still over the box, flips the
// state and sends the text of the new state (`texton` when on, if the box
// has one) and the state. A bang flips it the same way; a number (a float
// cut to a whole one) or setvalueof sets it on for any but 0 and sends;
// set sets it without sending.
//
// The text goes out as one word, its own message. The state is the value
// (always 0 in button mode) and is not saved; the texts, the mode and the
// look are, as attributes.
#include <cmath>
#include <mutex>
#include <string>

#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"
#include "ui_helpers.h"

namespace {

struct t_textbutton {
    t_jbox box;
    void* state_out;
    void* text_out;
    void* press_out;
    t_symbol* text;
    t_symbol* texton;
    t_atom_long mode;
    double rounded;
    t_jrgba bgcolor;
    t_jrgba bgoncolor;
    t_jrgba textcolor;
    t_atom_long usebgoncolor;     // kept and saved; the on state is always drawn in bgoncolor
    t_atom_long legacytextcolor;  // kept and saved
    t_atom_long state;
    bool held;
};

t_class* textbutton_class = nullptr;

t_object* textbutton_ob(t_textbutton* x) { return &x->box.b_ob; }

// A person presses on the main thread while a patch may set the state or
// the text from the scheduler thread.
std::mutex state_lock;

bool textbutton_toggles(const t_textbutton* x) { return x->mode == 1; }

// What one event sends, read under the lock and sent after it.
struct t_textbutton_out {
    bool toggles = false;
    t_atom_long state = 0;
    t_symbol* text = nullptr;
};

t_symbol* textbutton_shown(const t_textbutton* x) {
    return x->state != 0 && x->texton != gensym("") ? x->texton : x->text;
}

// Sets the state (in toggle mode) and says what to send: state < 0 flips.
t_textbutton_out textbutton_change(t_textbutton* x, t_atom_long state) {
    std::lock_guard hold(state_lock);
    t_textbutton_out out;
    out.toggles = textbutton_toggles(x);
    if (out.toggles) {
        x->state = state < 0 ? (x->state != 0 ? 0 : 1) : (state != 0 ? 1 : 0);
    }
    out.state = x->state;
    out.text = textbutton_shown(x);
    return out;
}

void textbutton_send(t_textbutton* x, const t_textbutton_out& out) {
    if (out.text && out.text->s_name[0] != '\0') {
        outlet_anything(x->text_out, out.text, 0, nullptr);
    }
    if (out.toggles) {
        outlet_int(x->state_out, out.state);
    } else {
        outlet_bang(x->state_out);
    }
}

bool textbutton_inside(t_textbutton* x, t_object* view, t_pt pt) {
    const t_rect r = stock_paint_rect(&x->box, view);
    return pt.x >= r.x && pt.x <= r.x + r.width && pt.y >= r.y && pt.y <= r.y + r.height;
}

void textbutton_mousedown(t_textbutton* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(textbutton_ob(x), "mousedown", view, pt, modifiers);
    bool toggles = false;
    {
        std::lock_guard hold(state_lock);
        x->held = true;
        toggles = textbutton_toggles(x);
    }
    outlet_int(x->press_out, 1);
    if (!toggles) {
        textbutton_send(x, textbutton_change(x, -1));
    }
}

void textbutton_mousedrag(t_textbutton* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(textbutton_ob(x), "mousedrag", view, pt, modifiers);
}

void textbutton_mouseup(t_textbutton* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(textbutton_ob(x), "mouseup", view, pt, modifiers);
    bool was_held = false;
    bool toggles = false;
    {
        std::lock_guard hold(state_lock);
        was_held = x->held;
        x->held = false;
        toggles = textbutton_toggles(x);
    }
    if (!was_held) {
        return;
    }
    outlet_int(x->press_out, 0);
    if (!toggles) {
        outlet_bang(x->state_out);
    } else if (textbutton_inside(x, view, pt)) {
        textbutton_send(x, textbutton_change(x, -1));
    }
}

void textbutton_bang(t_textbutton* x) {
    headless_report(textbutton_ob(x), "bang", 0, nullptr);
    textbutton_send(x, textbutton_change(x, -1));
}

t_atom_long textbutton_whole(double f) { return f > -9.2e18 && f < 9.2e18 ? static_cast<t_atom_long>(f) : 0; }

void textbutton_int(t_textbutton* x, t_atom_long n) {
    stock_report_long(textbutton_ob(x), "int", n);
    textbutton_send(x, textbutton_change(x, n != 0 ? 1 : 0));
}

void textbutton_float(t_textbutton* x, double f) {
    stock_report_float(textbutton_ob(x), "float", f);
    textbutton_send(x, textbutton_change(x, textbutton_whole(f) != 0 ? 1 : 0));
}

bool textbutton_number(const t_atom* a) { return atom_gettype(a) == A_LONG || atom_gettype(a) == A_FLOAT; }

t_atom_long textbutton_of(const t_atom* a) {
    return atom_gettype(a) == A_FLOAT ? textbutton_whole(atom_getfloat(a)) : atom_getlong(a);
}

void textbutton_set(t_textbutton* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(textbutton_ob(x), s, argc, argv);
    if (argc > 0 && argv && textbutton_number(argv)) {
        textbutton_change(x, textbutton_of(argv) != 0 ? 1 : 0);
    }
}

t_max_err textbutton_getvalueof(t_textbutton* x, t_host_long* argc, t_atom** argv) {
    headless_report(textbutton_ob(x), "getvalueof", 0, nullptr);
    t_atom a;
    {
        std::lock_guard hold(state_lock);
        atom_setlong(&a, x->state);
    }
    return stock_hand_back(argc, argv, 1, &a);
}

t_max_err textbutton_setvalueof(t_textbutton* x, t_host_long argc, t_atom* argv) {
    headless_report(textbutton_ob(x), "setvalueof", argc, argv);
    if (argc < 1 || !argv || !textbutton_number(argv)) {
        return MAX_ERR_GENERIC;
    }
    textbutton_send(x, textbutton_change(x, textbutton_of(argv) != 0 ? 1 : 0));
    return MAX_ERR_NONE;
}

// A text attribute: one symbol, as the file holds it; words given as
// several atoms are joined.
template <t_symbol* t_textbutton::*Field>
t_max_err textbutton_text_set(t_textbutton* x, t_object*, t_host_long argc, t_atom* argv) {
    t_symbol* s = argc == 1 && argv && atom_gettype(argv) == A_SYM
                      ? atom_getsym(argv)
                      : gensym(stock_atoms_text(argv ? argc : 0, argv).c_str());
    std::lock_guard hold(state_lock);
    x->*Field = s;
    return MAX_ERR_NONE;
}

template <t_symbol* t_textbutton::*Field>
t_max_err textbutton_text_get(t_textbutton* x, t_object*, t_host_long* argc, t_atom** argv) {
    t_atom a;
    {
        std::lock_guard hold(state_lock);
        atom_setsym(&a, x->*Field);
    }
    return stock_hand_back(argc, argv, 1, &a);
}

// Rounded, filled with the on colour while held or on, its text inset.
void textbutton_paint(t_textbutton* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    std::string text;
    bool lit = false;
    double rounded = 0;
    t_jrgba fill;
    t_jrgba ink;
    {
        std::lock_guard hold(state_lock);
        text = textbutton_shown(x)->s_name;
        lit = x->held || x->state != 0;
        rounded = x->rounded;
        fill = lit ? x->bgoncolor : x->bgcolor;
        ink = x->textcolor;
    }
    jgraphics_rectangle_rounded(g, 0.5, 0.5, r.width - 1, r.height - 1, rounded, rounded);
    jgraphics_set_source_jrgba(g, &fill);
    jgraphics_fill_preserve(g);
    jgraphics_set_source_jrgba(g, &stock_ink);
    jgraphics_set_line_width(g, 1);
    jgraphics_stroke(g);
    stock_paint_text(g, r, text.c_str(), ink, false);
}

void* textbutton_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_textbutton* x = stock_box_alloc<t_textbutton>(textbutton_class, JBOX_HILITE, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->text = gensym("Button");
    x->texton = gensym("");
    x->mode = 0;
    x->rounded = 8;
    x->bgcolor = stock_box_fill;
    x->bgoncolor = stock_value_fill;
    x->textcolor = stock_ink;
    x->usebgoncolor = 0;
    x->legacytextcolor = 0;
    x->state = 0;
    x->held = false;
    // Made right to left, so the state's outlet is outlet 0.
    x->press_out = intout(x);
    x->text_out = outlet_new(x, nullptr);
    x->state_out = outlet_new(x, nullptr);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void textbutton_free(t_textbutton* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("textbutton", stock_method(textbutton_new), stock_method(textbutton_free),
                                 sizeof(t_textbutton));
    t_common_symbols_table* cs = common_symbols_gettable();

    class_addmethod(c, stock_method(textbutton_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(textbutton_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(textbutton_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(textbutton_paint), "paint", A_CANT, 0);
    class_addmethod(c, stock_method(textbutton_getvalueof), "getvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(textbutton_setvalueof), "setvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(textbutton_bang), "bang", 0);
    class_addmethod(c, stock_method(textbutton_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(textbutton_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(textbutton_set), "set", A_GIMME, 0);

    stock_attr_saved(c, "text", cs->s_symbol, offsetof(t_textbutton, text), nullptr, "text");
    stock_attr_getter(c, "text", stock_method(textbutton_text_get<&t_textbutton::text>));
    stock_attr_setter(c, "text", stock_method(textbutton_text_set<&t_textbutton::text>));
    stock_attr_saved(c, "texton", cs->s_symbol, offsetof(t_textbutton, texton), nullptr, "text when on");
    stock_attr_getter(c, "texton", stock_method(textbutton_text_get<&t_textbutton::texton>));
    stock_attr_setter(c, "texton", stock_method(textbutton_text_set<&t_textbutton::texton>));
    stock_attr_saved(c, "mode", cs->s_long, offsetof(t_textbutton, mode), nullptr, "mode");
    stock_attr_saved(c, "rounded", cs->s_float64, offsetof(t_textbutton, rounded), nullptr, "rounded corners");
    stock_attr_saved(c, "usebgoncolor", cs->s_long, offsetof(t_textbutton, usebgoncolor), nullptr,
                     "use the on colour");
    stock_attr_saved(c, "legacytextcolor", cs->s_long, offsetof(t_textbutton, legacytextcolor), nullptr,
                     "legacy text colour");
    stock_attr_colour<t_textbutton, &t_textbutton::bgcolor>(c, "bgcolor", offsetof(t_textbutton, bgcolor),
                                                            "fill colour");
    stock_attr_colour<t_textbutton, &t_textbutton::bgoncolor>(c, "bgoncolor", offsetof(t_textbutton, bgoncolor),
                                                              "fill colour when on");
    stock_attr_colour<t_textbutton, &t_textbutton::textcolor>(c, "textcolor", offsetof(t_textbutton, textcolor),
                                                              "text colour");

    stock_class_register(c);
    textbutton_class = c;
}
