// What the live. controls share: the parameter the host keeps for each of
// them (its type, range, items, initial value and the value itself), read
// from the box's saved `saved_attribute_attributes` → `valueof`
// dictionary, with the defaults the host applies where a key is omitted,
// and the messages every live. control answers alike.
//
// A module includes this once; its lock guards its controls' values, since
// a person moves a control on the main thread while a patch may set it from
// the scheduler thread. What a change sends is the value it made, sent
// after the lock is let go.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "box_helpers.h"
#include "headless/dictionary_api.h"
#include "paint_helpers.h"
#include "report_helpers.h"

enum t_live_type : t_atom_long { LIVE_FLOAT = 0, LIVE_INT = 1, LIVE_ENUM = 2 };

inline constexpr t_host_long live_most_items = 128;

struct t_live_parameter {
    t_atom_long type;
    double min;  // the range, min below max; an enum's is 0 to its last item
    double max;
    t_symbol* items[live_most_items];
    t_host_long count;
    double initial;
    bool initial_enabled;
    double value;  // always inside the range and on the type's steps
};

// What a class gives when the file omits a key.
struct t_live_defaults {
    t_atom_long type;
    double min;
    double max;
    const char* items;  // words, for an enum
};

namespace live {

inline std::mutex value_lock;

// A number of a saved entry, if it holds one.
inline bool saved_number(t_dictionary* d, const char* key, double* out) {
    t_host_long argc = 0;
    t_atom* argv = nullptr;
    if (!d || dictionary_getatoms(d, gensym(key), &argc, &argv) != MAX_ERR_NONE || argc < 1 || !argv) {
        return false;
    }
    if (atom_gettype(argv) != A_LONG && atom_gettype(argv) != A_FLOAT) {
        return false;
    }
    *out = atom_getfloat(argv);
    return std::isfinite(*out);
}

// A number item is its text, as the host shows it.
inline t_symbol* item_symbol(const t_atom* a) {
    char text[64];
    switch (atom_gettype(a)) {
    case A_SYM: return atom_getsym(a);
    case A_LONG: std::snprintf(text, sizeof text, "%lld", static_cast<long long>(atom_getlong(a))); break;
    case A_FLOAT: std::snprintf(text, sizeof text, "%g", atom_getfloat(a)); break;
    default: return nullptr;
    }
    return gensym(text);
}

inline void set_items(t_live_parameter* p, t_host_long argc, const t_atom* argv) {
    p->count = 0;
    for (t_host_long i = 0; i < argc && p->count < live_most_items; ++i) {
        if (t_symbol* s = item_symbol(argv + i)) {
            p->items[p->count++] = s;
        }
    }
}

inline void default_items(t_live_parameter* p, const char* words) {
    p->count = 0;
    const char* w = words ? words : "";
    while (*w && p->count < live_most_items) {
        const char* end = std::strchr(w, ' ');
        const size_t n = end ? size_t(end - w) : std::strlen(w);
        char word[64];
        std::snprintf(word, sizeof word, "%.*s", int(n), w);
        p->items[p->count++] = gensym(word);
        w += n;
        while (*w == ' ') {
            ++w;
        }
    }
}

// The saved parameter's dictionary inside the box's, or null.
inline t_dictionary* saved_valueof(t_dictionary* box) {
    t_object* attrs = nullptr;
    t_object* valueof = nullptr;
    if (!box || dictionary_getdictionary(box, gensym("saved_attribute_attributes"), &attrs) != MAX_ERR_NONE ||
        dictionary_getdictionary(reinterpret_cast<t_dictionary*>(attrs), gensym("valueof"), &valueof) !=
            MAX_ERR_NONE) {
        return nullptr;
    }
    return reinterpret_cast<t_dictionary*>(valueof);
}

// Inside the range, and for an int or an enum a whole number (rounded to
// the nearest; halves away from zero). NaN goes to the range's bottom.
inline double clip(const t_live_parameter* p, double v) {
    if (std::isnan(v)) {
        v = p->min;
    }
    if (p->type != LIVE_FLOAT) {
        v = std::round(v);
    }
    return v < p->min ? p->min : (v > p->max ? p->max : v);
}

}  // namespace live

// The parameter as the saved box gives it, else as the class's defaults
// have it. Reading: a type the controls do not know (blob, file) is taken
// as the class's own; an enum's range is its items', whatever mmin and
// mmax say; an initial value is restored at load only when enabled, else
// the value starts at 0 held in the range.
inline void live_parameter_read(t_live_parameter* p, const t_live_defaults& d, t_dictionary* box) {
    t_dictionary* v = live::saved_valueof(box);
    double type = double(d.type);
    p->type = live::saved_number(v, "parameter_type", &type) && (type == 0 || type == 1 || type == 2)
                  ? t_atom_long(type)
                  : d.type;
    t_host_long argc = 0;
    t_atom* argv = nullptr;
    if (v && dictionary_getatoms(v, gensym("parameter_enum"), &argc, &argv) == MAX_ERR_NONE && argc > 0) {
        live::set_items(p, argc, argv);
    } else {
        live::default_items(p, d.items);
    }
    if (p->type == LIVE_ENUM) {
        p->min = 0;
        p->max = p->count > 0 ? double(p->count - 1) : 0;
    } else {
        double lo = d.min;
        double hi = d.max;
        live::saved_number(v, "parameter_mmin", &lo);
        live::saved_number(v, "parameter_mmax", &hi);
        p->min = lo < hi ? lo : hi;
        p->max = lo < hi ? hi : lo;
        if (p->type == LIVE_INT) {
            p->min = std::ceil(p->min);
            p->max = std::floor(p->max);
            if (p->max < p->min) {
                p->max = p->min;
            }
        }
    }
    double enabled = 0;
    p->initial_enabled = live::saved_number(v, "parameter_initial_enable", &enabled) && enabled != 0;
    double initial = 0;
    if (v && dictionary_getatoms(v, gensym("parameter_initial"), &argc, &argv) == MAX_ERR_NONE && argc > 0 &&
        (atom_gettype(argv) == A_LONG || atom_gettype(argv) == A_FLOAT)) {
        initial = atom_getfloat(argv);
    }
    p->initial = live::clip(p, initial);
    p->value = p->initial_enabled ? p->initial : live::clip(p, 0);
}

// The value's place in the range, 0 to 1.
inline double live_normalized(const t_live_parameter* p, double value) {
    return p->max > p->min ? (value - p->min) / (p->max - p->min) : 0;
}

// Stores a value, held and stepped; the value it became.
inline double live_store(t_live_parameter* p, double v) {
    std::lock_guard hold(live::value_lock);
    p->value = live::clip(p, v);
    return p->value;
}

inline double live_read(const t_live_parameter* p) {
    std::lock_guard hold(live::value_lock);
    return p->value;
}

// A 0 to 1 position in the range, as `rawfloat` gives one.
inline double live_from_normalized(const t_live_parameter* p, double f) {
    if (std::isnan(f)) {
        f = 0;
    }
    f = f < 0 ? 0 : (f > 1 ? 1 : f);
    return p->min + f * (p->max - p->min);
}

// The value as the value interface and outlets give it: a float for a
// float parameter, else an integer.
inline void live_atom(const t_live_parameter* p, double v, t_atom* a) {
    if (p->type == LIVE_FLOAT) {
        atom_setfloat(a, v);
    } else {
        atom_setlong(a, static_cast<t_atom_long>(v));
    }
}

inline void live_outlet_value(const t_live_parameter* p, void* outlet, double v) {
    if (p->type == LIVE_FLOAT) {
        outlet_float(outlet, v);
    } else {
        outlet_int(outlet, static_cast<t_atom_long>(v));
    }
}

// The item at a value, or null outside the items.
inline t_symbol* live_item(const t_live_parameter* p, double v) {
    const t_host_long i = static_cast<t_host_long>(v);
    return i >= 0 && i < p->count ? p->items[i] : nullptr;
}

// The item of that name, or -1.
inline t_host_long live_find_item(const t_live_parameter* p, t_symbol* s) {
    for (t_host_long i = 0; i < p->count; ++i) {
        if (p->items[i] == s) {
            return i;
        }
    }
    return -1;
}

inline t_max_err live_getvalueof(t_object* x, const t_live_parameter* p, t_host_long* argc, t_atom** argv) {
    headless_report(x, "getvalueof", 0, nullptr);
    t_atom a;
    live_atom(p, live_read(p), &a);
    return stock_hand_back(argc, argv, 1, &a);
}

// The value after a vertical drag: the whole range over 127 units of the
// view, a tenth of that with the command or control key held.
inline double live_drag_span(const t_live_parameter* p, double up, int32_t modifiers) {
    const double fine = (modifiers & (eCommandKey | eControlKey)) ? 0.1 : 1.0;
    return up * fine * (p->max - p->min) / 127.0;
}

// Where a press with the right button or for the context menu goes: to the
// host's menu, not to the value.
inline bool live_menu_press(int32_t modifiers) { return (modifiers & (eRightButton | ePopupMenu)) != 0; }

// A vertical drag's state: the value before stepping, so that movements
// smaller than a step add up and a drag back finds the value it left; and
// the last position, since the host hands on positions.
struct t_live_drag {
    double fine;
    double last_y;
    bool active;
};

inline void live_drag_begin(t_live_drag* d, const t_live_parameter* p, t_pt pt) {
    d->fine = live_read(p);
    d->last_y = pt.y;
    d->active = true;
}

// The value the drag reaches after `up` more units of the view, held in
// the range; NaN when no drag is under way or nothing can be made of it.
inline double live_drag_by(t_live_drag* d, const t_live_parameter* p, double up, int32_t modifiers) {
    if (!d->active) {
        return NAN;
    }
    const double fine = d->fine + live_drag_span(p, up, modifiers);
    if (std::isnan(fine)) {
        return NAN;
    }
    d->fine = fine < p->min ? p->min : (fine > p->max ? p->max : fine);
    return live::clip(p, d->fine);
}

inline constexpr t_jrgba live_panel{0.16, 0.16, 0.17, 1};
inline constexpr t_jrgba live_active{0.98, 0.66, 0.25, 1};
inline constexpr t_jrgba live_inactive{0.40, 0.40, 0.42, 1};
inline constexpr t_jrgba live_text{0.90, 0.90, 0.90, 1};

inline void live_fill(t_jgraphics* g, const t_jrgba& c, double x, double y, double w, double h) {
    jgraphics_set_source_jrgba(g, &c);
    jgraphics_rectangle(g, x, y, w, h);
    jgraphics_fill(g);
}

inline void live_text_at(t_jgraphics* g, const char* text, const t_jrgba& c, double x, double y, double w, double h) {
    t_jtextlayout* layout = jtextlayout_create();
    jtextlayout_set(layout, text, x, y, w, h, JGRAPHICS_TEXTLAYOUT_NOWRAP);
    jtextlayout_settextcolor(layout, &c);
    jtextlayout_draw(layout, g);
    jtextlayout_destroy(layout);
}

// The value as the control shows it: an int or enum as a whole number, a
// float with two decimals.
inline void live_value_text(const t_live_parameter* p, double v, char* text, size_t size) {
    if (p->type == LIVE_ENUM) {
        t_symbol* s = live_item(p, v);
        std::snprintf(text, size, "%s", s ? s->s_name : "");
    } else if (p->type == LIVE_INT) {
        std::snprintf(text, size, "%lld", static_cast<long long>(v));
    } else {
        std::snprintf(text, size, "%.2f", v);
    }
}

// ---- the control every live. class is made of ----

struct t_live_control;

// What makes one live. class differ from the others in its messages.
struct t_live_kind {
    t_live_defaults defaults;
    // Sends v out, rightmost outlet first; called with no lock held.
    void (*output)(t_live_control* c, double v);
    // The value a number into the inlet (or `set`) asks for; null: itself.
    double (*number)(t_live_control* c, double n);
    // What a bang does; null: send the value again.
    void (*bang)(t_live_control* c);
};

struct t_live_control {
    t_jbox box;
    const t_live_kind* kind;
    void* outlets[3];  // from the left
    t_live_parameter param;
    t_live_drag drag;
    t_live_drag wheel;
    t_atom_long active;  // 0: the pointer changes nothing
    t_atom_long appearance;
};

inline t_object* live_ob(t_live_control* c) { return &c->box.b_ob; }

inline double live_asked(t_live_control* c, double n) { return c->kind->number ? c->kind->number(c, n) : n; }

// Stores the value and sends what it became.
inline void live_send_value(t_live_control* c, double v) { c->kind->output(c, live_store(&c->param, v)); }

// Stores the value and sends it only if it changed.
inline void live_change(t_live_control* c, double v) {
    bool changed = false;
    {
        std::lock_guard hold(live::value_lock);
        const double before = c->param.value;
        c->param.value = live::clip(&c->param, v);
        changed = c->param.value != before;
        v = c->param.value;
    }
    if (changed) {
        c->kind->output(c, v);
    }
}

inline void live_output_current(t_live_control* c) { c->kind->output(c, live_read(&c->param)); }

inline void live_bang(t_live_control* c) {
    headless_report(live_ob(c), "bang", 0, nullptr);
    if (c->kind->bang) {
        c->kind->bang(c);
    } else {
        live_output_current(c);
    }
}

inline void live_int(t_live_control* c, t_atom_long n) {
    stock_report_long(live_ob(c), "int", n);
    live_send_value(c, live_asked(c, double(n)));
}

inline void live_float(t_live_control* c, double f) {
    stock_report_float(live_ob(c), "float", f);
    live_send_value(c, live_asked(c, f));
}

// A number in the first atom, if there is one.
inline bool live_number_arg(t_host_long argc, const t_atom* argv, double* n) {
    if (argc < 1 || !argv || (atom_gettype(argv) != A_LONG && atom_gettype(argv) != A_FLOAT)) {
        return false;
    }
    *n = atom_getfloat(argv);
    return true;
}

inline void live_set(t_live_control* c, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(live_ob(c), s, argc, argv);
    double n;
    if (live_number_arg(argc, argv, &n)) {
        live_store(&c->param, live_asked(c, n));
    }
}

// As a number into the inlet; in the host it differs only in what undo
// remembers, which this host has none of.
inline void live_assign(t_live_control* c, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(live_ob(c), s, argc, argv);
    double n;
    if (live_number_arg(argc, argv, &n)) {
        live_send_value(c, live_asked(c, n));
    }
}

// Reading: `init` goes to the initial value whether or not it is enabled.
inline void live_init(t_live_control* c) {
    headless_report(live_ob(c), "init", 0, nullptr);
    live_send_value(c, c->param.initial);
}

inline void live_outputvalue(t_live_control* c) {
    headless_report(live_ob(c), "outputvalue", 0, nullptr);
    live_output_current(c);
}

inline void live_rawfloat(t_live_control* c, double f) {
    stock_report_float(live_ob(c), "rawfloat", f);
    live_send_value(c, live_from_normalized(&c->param, f));
}

inline t_max_err live_get(t_live_control* c, t_host_long* argc, t_atom** argv) {
    return live_getvalueof(live_ob(c), &c->param, argc, argv);
}

// As the host restores a parameter: stored and sent.
inline t_max_err live_setvalueof(t_live_control* c, t_host_long argc, t_atom* argv) {
    headless_report(live_ob(c), "setvalueof", argc, argv);
    double n;
    if (!live_number_arg(argc, argv, &n)) {
        return MAX_ERR_GENERIC;
    }
    live_send_value(c, live_asked(c, n));
    return MAX_ERR_NONE;
}

inline void live_focusgained(t_live_control* c, t_object* view) {
    stock_report_view(live_ob(c), "focusgained", view);
}
inline void live_focuslost(t_live_control* c, t_object* view) { stock_report_view(live_ob(c), "focuslost", view); }

// The parameter's context menu, which the host opens on a right-button
// press; this host opens none, and only reports the call.
inline void live_boxcontextmenu(t_live_control* c, t_object* view) {
    stock_report_view(live_ob(c), "boxcontextmenu", view);
}

// A press the value takes: not one for the context menu, nor on a control
// made inactive.
inline bool live_takes_press(const t_live_control* c, int32_t modifiers) {
    return c->active != 0 && !live_menu_press(modifiers);
}

// The vertical drag of the dial and the number box: up raises the value.
inline void live_drag_mousedown(t_live_control* c, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(c), "mousedown", view, pt, modifiers);
    c->drag.active = false;
    if (live_takes_press(c, modifiers)) {
        live_drag_begin(&c->drag, &c->param, pt);
    }
}

inline void live_drag_mousedrag(t_live_control* c, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(c), "mousedrag", view, pt, modifiers);
    const double up = c->drag.last_y - pt.y;
    c->drag.last_y = pt.y;
    const double v = live_drag_by(&c->drag, &c->param, up, modifiers);
    if (!std::isnan(v)) {
        live_change(c, v);
    }
}

inline void live_drag_mousedragdelta(t_live_control* c, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(c), "mousedragdelta", view, pt, modifiers);
    const double v = live_drag_by(&c->drag, &c->param, -pt.y, modifiers);
    if (!std::isnan(v)) {
        live_change(c, v);
    }
}

inline void live_drag_mouseup(t_live_control* c, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(c), "mouseup", view, pt, modifiers);
    c->drag.active = false;
}

// One unit of the vertical increment moves as far as one unit of a drag;
// turns smaller than a step add up while nothing else moves the value.
inline void live_drag_mousewheel(t_live_control* c, t_object* view, t_pt pt, int32_t modifiers, double dx,
                                 double dy) {
    stock_report_wheel(live_ob(c), "mousewheel", view, pt, modifiers, dx, dy);
    if (c->active == 0) {
        return;
    }
    const double now = live_read(&c->param);
    if (!c->wheel.active || live::clip(&c->param, c->wheel.fine) != now) {
        live_drag_begin(&c->wheel, &c->param, pt);
    }
    const double v = live_drag_by(&c->wheel, &c->param, dy, modifiers);
    if (!std::isnan(v)) {
        live_change(c, v);
    }
}

// The first steps of a live. control's constructor: the box, the
// parameter as saved, the outlets (`types` from the left: 'f' a float
// outlet, anything else a plain one), then the saved attributes.
template <typename T>
T* live_new(t_class* cls, const t_live_kind* kind, const char* types, t_host_long argc, t_atom* argv) {
    // The record is the class's size; the control lies at its start.
    static_assert(offsetof(T, c) == 0);
    t_live_control* c = stock_box_alloc<t_live_control>(cls, JBOX_HILITE, argc, argv);
    if (!c) {
        return nullptr;
    }
    T* x = reinterpret_cast<T*>(c);
    c->kind = kind;
    c->active = 1;
    c->appearance = 0;
    c->drag = {0, 0, false};
    c->wheel = {0, 0, false};
    live_parameter_read(&c->param, kind->defaults, object_dictionaryarg(argc, argv));
    const size_t n = std::strlen(types);
    for (size_t i = 0; i < 3; ++i) {
        c->outlets[i] = nullptr;
    }
    // The host adds each outlet at the left of those before it.
    for (size_t i = n; i-- > 0;) {
        c->outlets[i] = types[i] == 'f' ? floatout(x) : outlet_new(x, nullptr);
    }
    return x;
}

// The messages every live. control answers alike, and its attributes.
inline void live_class_common(t_class* c) {
    class_addmethod(c, stock_method(live_bang), "bang", 0);
    class_addmethod(c, stock_method(live_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(live_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(live_set), "set", A_GIMME, 0);
    class_addmethod(c, stock_method(live_assign), "assign", A_GIMME, 0);
    class_addmethod(c, stock_method(live_init), "init", 0);
    class_addmethod(c, stock_method(live_outputvalue), "outputvalue", 0);
    class_addmethod(c, stock_method(live_get), "getvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(live_setvalueof), "setvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(live_focusgained), "focusgained", A_CANT, 0);
    class_addmethod(c, stock_method(live_focuslost), "focuslost", A_CANT, 0);
    class_addmethod(c, stock_method(live_boxcontextmenu), "boxcontextmenu", A_CANT, 0);
    t_symbol* long_type = common_symbols_gettable()->s_long;
    stock_attr_saved(c, "active", long_type, offsetof(t_live_control, active), "onoff", "Active");
    stock_attr_saved(c, "appearance", long_type, offsetof(t_live_control, appearance), nullptr,
                     "Appearance");
}

// The drag, the wheel and the pointer's other calls of the dial and the
// number box.
inline void live_class_vertical_drag(t_class* c) {
    class_addmethod(c, stock_method(live_drag_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(live_drag_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(live_drag_mousedragdelta), "mousedragdelta", A_CANT, 0);
    class_addmethod(c, stock_method(live_drag_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(live_drag_mousewheel), "mousewheel", A_CANT, 0);
}

// ---- live.tab and live.menu: an enum parameter whose items are the tabs
// or the menu's lines, chosen by number or by name. Each output sends the
// value's place in the range out of outlet 2, the item out of outlet 1 (as
// a message of that name), then the index out of outlet 0. ----

inline void live_choice_output(t_live_control* c, double v) {
    outlet_float(c->outlets[2], live_normalized(&c->param, v));
    if (t_symbol* item = live_item(&c->param, v)) {
        outlet_anything(c->outlets[1], item, 0, nullptr);
    }
    live_outlet_value(&c->param, c->outlets[0], v);
}

// The item `s` names, -1 for none; the call is reported as `message`.
inline t_host_long live_reported_item(t_live_control* c, const char* message, t_symbol* s) {
    t_atom a;
    atom_setsym(&a, s);
    headless_report(live_ob(c), message, 1, &a);
    return live_find_item(&c->param, s);
}

// `symbol NAME` chooses the item of that name and sends it; a name that
// is no item changes nothing.
inline void live_choice_symbol(t_live_control* c, t_symbol* s) {
    const t_host_long i = live_reported_item(c, "symbol", s);
    if (i >= 0) {
        live_send_value(c, double(i));
    }
}

inline void live_choice_setsymbol(t_live_control* c, t_symbol* s) {
    const t_host_long i = live_reported_item(c, "setsymbol", s);
    if (i >= 0) {
        live_store(&c->param, double(i));
    }
}

inline void live_choice_class(t_class* c) {
    class_addmethod(c, stock_method(live_choice_symbol), "symbol", A_SYM, 0);
    class_addmethod(c, stock_method(live_choice_setsymbol), "setsymbol", A_SYM, 0);
}
