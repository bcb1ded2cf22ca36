// live.text: a button or a toggle with a label. In toggle mode (`mode` 1,
// the default) an enum parameter, off and on, flipped by a press and by a
// bang: on sends its label (`texton`) out of outlet 1, then 1 out of
// outlet 0; off sends 0 out of outlet 0. In button mode (`mode` 0) a press,
// a bang or a number sends the label (`text`) out of outlet 1, then a bang
// out of outlet 0; the value stays 0, and the button shows lit while held.
// A label goes out as a message of that name.
//
// When it sends: as live.toggle in toggle mode.
#include "live_parameter.h"

namespace {

struct t_live_text {
    t_live_control c;
    t_atom_long mode;
    t_symbol* text;
    t_symbol* texton;
    bool held;  // a press in button mode, until its release
};

t_class* text_class = nullptr;

t_live_text* text_of(t_live_control* c) { return reinterpret_cast<t_live_text*>(c); }

bool text_toggles(t_live_control* c) { return text_of(c)->mode != 0; }

void text_label(void* outlet, t_symbol* s) {
    if (s && s->s_name[0]) {
        outlet_anything(outlet, s, 0, nullptr);
    }
}

void text_output(t_live_control* c, double v) {
    t_live_text* x = text_of(c);
    if (!text_toggles(c)) {
        text_label(c->outlets[1], x->text);
        outlet_bang(c->outlets[0]);
    } else if (v != c->param.min) {
        text_label(c->outlets[1], x->texton);
        live_outlet_value(&c->param, c->outlets[0], v);
    } else {
        live_outlet_value(&c->param, c->outlets[0], v);
    }
}

double text_number(t_live_control* c, double n) {
    return text_toggles(c) && n != 0 ? c->param.max : c->param.min;
}

void text_bang(t_live_control* c) {
    double v = c->param.min;
    if (text_toggles(c)) {
        std::lock_guard hold(live::value_lock);
        c->param.value = c->param.value != c->param.min ? c->param.min : c->param.max;
        v = c->param.value;
    }
    text_output(c, v);
}

const t_live_kind text_kind = {{LIVE_ENUM, 0, 1, "val1 val2"}, text_output, text_number, text_bang};

void text_mousedown(t_live_text* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mousedown", view, pt, modifiers);
    if (!live_takes_press(&x->c, modifiers)) {
        return;
    }
    x->held = !text_toggles(&x->c);
    text_bang(&x->c);
}

// A drag changes nothing; it is reported, as every call is.
void text_mousedrag(t_live_text* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mousedrag", view, pt, modifiers);
}

void text_mouseup(t_live_text* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mouseup", view, pt, modifiers);
    x->held = false;
}

void* text_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_live_text* x = live_new<t_live_text>(text_class, &text_kind, "  ", argc, argv);
    if (!x) {
        return nullptr;
    }
    x->mode = 1;
    x->text = gensym("A");
    x->texton = gensym("B");
    x->held = false;
    stock_box_ready(&x->c.box, argc, argv);
    return x;
}

void text_free(t_live_text* x) { jbox_free(&x->c.box); }

// Lit while on or held, with the label of its state.
void text_paint(t_live_text* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->c.box, view);
    const bool on = text_toggles(&x->c) ? live_read(&x->c.param) != x->c.param.min : x->held;
    stock_paint_frame(g, r, on ? live_active : live_panel, live_inactive);
    t_symbol* label = on && text_toggles(&x->c) ? x->texton : x->text;
    live_text_at(g, label ? label->s_name : "", on ? stock_ink : live_text, 3, 1, r.width - 6, r.height - 2);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("live.text", stock_method(text_new), stock_method(text_free), sizeof(t_live_text));
    live_class_common(c);
    class_addmethod(c, stock_method(text_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(text_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(text_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(text_paint), "paint", A_CANT, 0);
    t_common_symbols_table* cs = common_symbols_gettable();
    stock_attr_saved(c, "mode", cs->s_long, offsetof(t_live_text, mode), nullptr, "Mode");
    stock_attr_saved(c, "text", cs->s_symbol, offsetof(t_live_text, text), nullptr, "Text (Off)");
    stock_attr_saved(c, "texton", cs->s_symbol, offsetof(t_live_text, texton), nullptr, "Text (On)");
    stock_class_register(c);
    text_class = c;
}
