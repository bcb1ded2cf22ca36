// The number box (number, whole numbers) and its twin flonum (floats): a
// value shown beside a triangle, set by a patch, by a vertical drag and
// through the value interface. The value leaves outlet 0; outlet 1 sends a
// bang when the button goes up after a press in the box.
//
// When it sends: int, float, bang and setvalueof always send; a drag sends
// each time the value changes; a press alone sends nothing; set never
// sends. Values are held between the minimum and the maximum, when there
// are any; min and max with no number (or a word) take a limit away.
//
// The drag: up increases, one step per unit of the pointer's way from
// where the press was (or per unit of the movements relayed as such). The
// number steps by 1; flonum steps by 1 when the press was left of the
// point of the shown value, by 0.01 right of it.
//
// Typing, in the box holding the focus: digits (a minus first, one point in
// flonum) make a number that Return, or the box losing the focus, sets and
// sends; Backspace takes back the last character, Escape all of them.
//
// The value is not saved (the host saves it only for a box that stores its
// value as a parameter, whose saved state this host does not read).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"

#ifndef NUMBOX_CLASS_NAME
#define NUMBOX_CLASS_NAME "number"
#define NUMBOX_IS_FLOAT false
#endif

namespace {

constexpr bool is_float = NUMBOX_IS_FLOAT;

// Where the text starts and how wide one of its characters is taken to be:
// the triangle takes the left of the box.
constexpr double triangle_left = 3;
constexpr double text_gap = 3;
constexpr double character_width = 6;

struct t_numbox {
    t_jbox box;
    void* value_out;
    void* bang_out;
    double value;  // a whole number in the number box
    bool has_min;
    bool has_max;
    double min;
    double max;
    t_atom_long cantchange;
    t_atom_long format;
    double triscale;
    // The press under way: where it was, the value then, the step, and the
    // movements not yet a whole step.
    bool pressed;
    double press_y;
    double press_value;
    double step;
    double fine;
    // What a person has typed since the last commit; empty when not typing.
    char typed[32];
    size_t typed_length;
};

t_class* numbox_class = nullptr;

t_object* numbox_ob(t_numbox* x) { return &x->box.b_ob; }

// A person drags on the main thread while a patch may set the value from
// the scheduler thread: the value, its limits and the drag change under
// this lock, and what a change sends is the value it made.
std::mutex value_lock;

// As the box keeps it: a whole number is cut toward zero; what no 64-bit
// integer holds, or a NaN, becomes 0.
double numbox_kind(double v) {
    if (is_float) {
        return v;
    }
    if (!(v > -9.2e18 && v < 9.2e18)) {
        return 0;
    }
    return std::trunc(v);
}

double numbox_clip(const t_numbox* x, double v) {
    if (x->has_max && v > x->max) {
        v = x->max;
    }
    if (x->has_min && v < x->min) {
        v = x->min;
    }
    return numbox_kind(v);
}

double numbox_store(t_numbox* x, double v) {
    std::lock_guard hold(value_lock);
    x->value = numbox_clip(x, v);
    return x->value;
}

double numbox_read(t_numbox* x) {
    std::lock_guard hold(value_lock);
    return x->value;
}

void numbox_atom(t_atom* a, double v) {
    if (is_float) {
        atom_setfloat(a, v);
    } else {
        atom_setlong(a, static_cast<t_atom_long>(v));
    }
}

void numbox_send(t_numbox* x, double v) {
    if (is_float) {
        outlet_float(x->value_out, v);
    } else {
        outlet_int(x->value_out, static_cast<t_atom_long>(v));
    }
}

// The shown text: a whole number as it is; a float with its point and no
// trailing zeros ("0.", "0.5", "-1.25").
std::string numbox_text(double v) {
    char buffer[64];
    if (!is_float) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v));
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
    }
    return text;
}

double triangle_width(const t_rect& r, double triscale) {
    const double scale = triscale > 0 && std::isfinite(triscale) ? triscale : 1;
    return std::min(r.height * 0.4, 8.0) * scale;
}

double text_left(const t_rect& r, double triscale) { return triangle_left + triangle_width(r, triscale) + text_gap; }

// The step of a drag from a press at x (in the box): whole steps left of
// the shown value's point, hundredths right of it.
double numbox_step_at(const t_numbox* x, const t_rect& r, double at, double v) {
    if (!is_float) {
        return 1;
    }
    const std::string text = numbox_text(v);
    const double point = text_left(r, x->triscale) + character_width * double(text.find('.'));
    return at - r.x > point ? 0.01 : 1;
}

// Stores the value and sends it if it changed.
void numbox_change(t_numbox* x, double v) {
    bool changed = false;
    {
        std::lock_guard hold(value_lock);
        const double before = x->value;
        x->value = numbox_clip(x, v);
        changed = x->value != before;
        v = x->value;
    }
    if (changed) {
        numbox_send(x, v);
    }
}

void numbox_mousedown(t_numbox* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(numbox_ob(x), "mousedown", view, pt, modifiers);
    const t_rect r = stock_paint_rect(&x->box, view);
    std::lock_guard hold(value_lock);
    x->pressed = true;
    x->press_y = pt.y;
    x->press_value = x->value;
    x->step = numbox_step_at(x, r, pt.x, x->value);
    x->fine = 0;
}

void numbox_mousedrag(t_numbox* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(numbox_ob(x), "mousedrag", view, pt, modifiers);
    double v = 0;
    {
        std::lock_guard hold(value_lock);
        const double units = std::round(x->press_y - pt.y);
        if (!x->pressed || x->cantchange || !std::isfinite(units)) {
            return;
        }
        v = x->press_value + units * x->step;
    }
    numbox_change(x, v);
}

// Movements add up until they make a whole step; up is negative.
void numbox_mousedragdelta(t_numbox* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(numbox_ob(x), "mousedragdelta", view, pt, modifiers);
    double v = 0;
    {
        std::lock_guard hold(value_lock);
        if (!x->pressed || x->cantchange || !std::isfinite(pt.y)) {
            return;
        }
        x->fine -= pt.y;
        const double steps = std::trunc(x->fine);
        if (steps == 0) {
            return;
        }
        x->fine -= steps;
        v = x->value + steps * x->step;
    }
    numbox_change(x, v);
}

void numbox_mouseup(t_numbox* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(numbox_ob(x), "mouseup", view, pt, modifiers);
    bool was_pressed = false;
    {
        std::lock_guard hold(value_lock);
        was_pressed = x->pressed;
        x->pressed = false;
    }
    if (was_pressed) {
        outlet_bang(x->bang_out);
    }
}

// Takes the typed number, if there is one, and sends it.
void numbox_commit(t_numbox* x) {
    double v = 0;
    {
        std::lock_guard hold(value_lock);
        if (x->typed_length == 0) {
            return;
        }
        x->typed[x->typed_length] = '\0';
        x->typed_length = 0;
        char* end = nullptr;
        const double typed = std::strtod(x->typed, &end);
        if (end == x->typed || !std::isfinite(typed)) {
            return;
        }
        x->value = numbox_clip(x, typed);
        v = x->value;
    }
    numbox_send(x, v);
}

// Whether the character may come next in what is typed.
bool numbox_takes(const t_numbox* x, int32_t c) {
    if (x->typed_length + 1 >= sizeof(x->typed)) {
        return false;
    }
    if (c >= '0' && c <= '9') {
        return true;
    }
    if (c == '-') {
        return x->typed_length == 0;
    }
    return is_float && c == '.' && std::memchr(x->typed, '.', x->typed_length) == nullptr;
}

t_host_long numbox_key(t_numbox* x, t_object* view, int32_t keycode, int32_t modifiers, int32_t textchar) {
    stock_report_key(numbox_ob(x), "key", view, keycode, modifiers, textchar);
    if (keycode == JKEY_RETURN || textchar == '\r' || textchar == '\n') {
        numbox_commit(x);
        return 1;
    }
    std::lock_guard hold(value_lock);
    if (x->cantchange) {
        return 0;
    }
    if (keycode == JKEY_BACKSPACE || keycode == JKEY_DELETE) {
        x->typed_length -= x->typed_length > 0 ? 1 : 0;
        return 1;
    }
    if (keycode == JKEY_ESC) {
        x->typed_length = 0;
        return 1;
    }
    if (numbox_takes(x, textchar)) {
        x->typed[x->typed_length++] = static_cast<char>(textchar);
        return 1;
    }
    return 0;
}

void numbox_focuslost(t_numbox* x, t_object* view) {
    stock_report_view(numbox_ob(x), "focuslost", view);
    numbox_commit(x);
}

void numbox_int(t_numbox* x, t_atom_long n) {
    stock_report_long(numbox_ob(x), "int", n);
    numbox_send(x, numbox_store(x, static_cast<double>(n)));
}

void numbox_float(t_numbox* x, double f) {
    stock_report_float(numbox_ob(x), "float", f);
    numbox_send(x, numbox_store(x, f));
}

void numbox_bang(t_numbox* x) {
    headless_report(numbox_ob(x), "bang", 0, nullptr);
    numbox_send(x, numbox_read(x));
}

bool is_number(const t_atom* a) { return atom_gettype(a) == A_LONG || atom_gettype(a) == A_FLOAT; }

void numbox_set(t_numbox* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(numbox_ob(x), s, argc, argv);
    if (argc > 0 && argv && is_number(argv)) {
        numbox_store(x, atom_getfloat(argv));
    }
}

// A limit from atoms: a number sets it, nothing or a word takes it away.
void numbox_limit(bool* has, double* limit, t_host_long argc, const t_atom* argv) {
    *has = argc > 0 && argv && is_number(argv) && std::isfinite(atom_getfloat(argv));
    *limit = *has ? atom_getfloat(argv) : 0;
}

void numbox_min(t_numbox* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(numbox_ob(x), s, argc, argv);
    std::lock_guard hold(value_lock);
    numbox_limit(&x->has_min, &x->min, argc, argv);
}

void numbox_max(t_numbox* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(numbox_ob(x), s, argc, argv);
    std::lock_guard hold(value_lock);
    numbox_limit(&x->has_max, &x->max, argc, argv);
}

// The limits as attributes: one number, or none without a limit, so a box
// that has none saves none.
t_max_err numbox_limit_get(bool has, double limit, t_host_long* argc, t_atom** argv) {
    t_atom a;
    numbox_atom(&a, limit);
    return stock_hand_back(argc, argv, has ? 1 : 0, &a);
}

t_max_err numbox_minimum_get(t_numbox* x, t_object*, t_host_long* argc, t_atom** argv) {
    std::lock_guard hold(value_lock);
    return numbox_limit_get(x->has_min, x->min, argc, argv);
}

t_max_err numbox_maximum_get(t_numbox* x, t_object*, t_host_long* argc, t_atom** argv) {
    std::lock_guard hold(value_lock);
    return numbox_limit_get(x->has_max, x->max, argc, argv);
}

t_max_err numbox_minimum_set(t_numbox* x, t_object*, t_host_long argc, t_atom* argv) {
    std::lock_guard hold(value_lock);
    numbox_limit(&x->has_min, &x->min, argc, argv);
    return MAX_ERR_NONE;
}

t_max_err numbox_maximum_set(t_numbox* x, t_object*, t_host_long argc, t_atom* argv) {
    std::lock_guard hold(value_lock);
    numbox_limit(&x->has_max, &x->max, argc, argv);
    return MAX_ERR_NONE;
}

t_max_err numbox_getvalueof(t_numbox* x, t_host_long* argc, t_atom** argv) {
    headless_report(numbox_ob(x), "getvalueof", 0, nullptr);
    t_atom a;
    numbox_atom(&a, numbox_read(x));
    return stock_hand_back(argc, argv, 1, &a);
}

t_max_err numbox_setvalueof(t_numbox* x, t_host_long argc, t_atom* argv) {
    headless_report(numbox_ob(x), "setvalueof", argc, argv);
    if (argc < 1 || !argv || !is_number(argv)) {
        return MAX_ERR_GENERIC;
    }
    numbox_send(x, numbox_store(x, atom_getfloat(argv)));
    return MAX_ERR_NONE;
}

// The triangle at the left, pointing at the value.
void numbox_paint(t_numbox* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    double triscale = 1;
    std::string text;
    {
        std::lock_guard hold(value_lock);
        triscale = x->triscale;
        text = x->typed_length > 0 ? std::string(x->typed, x->typed_length) : numbox_text(x->value);
    }
    stock_paint_frame(g, r, stock_box_fill, stock_ink);
    const double w = triangle_width(r, triscale);
    jgraphics_set_source_jrgba(g, &stock_ink);
    jgraphics_move_to(g, triangle_left, r.height / 2 - w * 0.6);
    jgraphics_line_to(g, triangle_left + w, r.height / 2);
    jgraphics_line_to(g, triangle_left, r.height / 2 + w * 0.6);
    jgraphics_close_path(g);
    jgraphics_fill(g);
    const double left = text_left(r, triscale);
    t_jtextlayout* layout = jtextlayout_create();
    jtextlayout_set(layout, text.c_str(), left, 2, r.width - left - 2, r.height - 2, JGRAPHICS_TEXTLAYOUT_NOWRAP);
    jtextlayout_settextcolor(layout, &stock_ink);
    jtextlayout_draw(layout, g);
    jtextlayout_destroy(layout);
}

void* numbox_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_numbox* x = stock_box_alloc<t_numbox>(numbox_class, JBOX_HILITE, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->value = 0;
    x->has_min = false;
    x->has_max = false;
    x->min = 0;
    x->max = 0;
    x->cantchange = 0;
    x->format = 0;
    x->triscale = 1;
    x->pressed = false;
    x->press_y = 0;
    x->press_value = 0;
    x->step = 1;
    x->fine = 0;
    x->typed_length = 0;
    // Made right to left, so the value's outlet is outlet 0.
    x->bang_out = outlet_new(x, "bang");
    x->value_out = outlet_new(x, nullptr);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void numbox_free(t_numbox* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c =
        stock_class_new(NUMBOX_CLASS_NAME, stock_method(numbox_new), stock_method(numbox_free), sizeof(t_numbox));
    t_common_symbols_table* cs = common_symbols_gettable();

    class_addmethod(c, stock_method(numbox_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(numbox_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(numbox_mousedragdelta), "mousedragdelta", A_CANT, 0);
    class_addmethod(c, stock_method(numbox_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(numbox_key), "key", A_CANT, 0);
    class_addmethod(c, stock_method(numbox_focuslost), "focuslost", A_CANT, 0);
    class_addmethod(c, stock_method(numbox_paint), "paint", A_CANT, 0);
    class_addmethod(c, stock_method(numbox_getvalueof), "getvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(numbox_setvalueof), "setvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(numbox_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(numbox_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(numbox_bang), "bang", 0);
    class_addmethod(c, stock_method(numbox_set), "set", A_GIMME, 0);
    class_addmethod(c, stock_method(numbox_min), "min", A_GIMME, 0);
    class_addmethod(c, stock_method(numbox_max), "max", A_GIMME, 0);

    t_symbol* limit_type = is_float ? cs->s_float64 : cs->s_long;
    stock_attr_saved(c, "minimum", limit_type, offsetof(t_numbox, min), nullptr, "minimum");
    stock_attr_getter(c, "minimum", stock_method(numbox_minimum_get));
    stock_attr_setter(c, "minimum", stock_method(numbox_minimum_set));
    stock_attr_saved(c, "maximum", limit_type, offsetof(t_numbox, max), nullptr, "maximum");
    stock_attr_getter(c, "maximum", stock_method(numbox_maximum_get));
    stock_attr_setter(c, "maximum", stock_method(numbox_maximum_set));
    stock_attr_saved(c, "cantchange", cs->s_long, offsetof(t_numbox, cantchange), nullptr, "can't change");
    stock_attr_saved(c, "format", cs->s_long, offsetof(t_numbox, format), nullptr, "format");
    stock_attr_saved(c, "triscale", cs->s_float64, offsetof(t_numbox, triscale), nullptr, "triangle scale");

    stock_class_register(c);
    numbox_class = c;
}
