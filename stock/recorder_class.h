// The recorder: a target that handles every plain event and message and
// does nothing but report them, with a value list for the value interface.
// recorder and recorder_mtdrag are both built from here; they differ only
// in the one multitouch method the second adds.
#pragma once

#include <mutex>

#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"

struct t_recorder {
    t_jbox box;
    t_stock_list value;
    char novalue;  // 1: behave as a target without the value interface
};

namespace {

t_class* recorder_class = nullptr;
// A value may be set from one thread while the other reads it.
std::mutex value_lock;

t_object* recorder_ob(t_recorder* x) { return &x->box.b_ob; }

void recorder_mousedown(t_recorder* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(recorder_ob(x), "mousedown", view, pt, modifiers);
}

void recorder_mousedrag(t_recorder* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(recorder_ob(x), "mousedrag", view, pt, modifiers);
}

void recorder_mousedragdelta(t_recorder* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(recorder_ob(x), "mousedragdelta", view, pt, modifiers);
}

void recorder_mouseup(t_recorder* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(recorder_ob(x), "mouseup", view, pt, modifiers);
}

void recorder_mouseenter(t_recorder* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(recorder_ob(x), "mouseenter", view, pt, modifiers);
}

void recorder_mouseleave(t_recorder* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(recorder_ob(x), "mouseleave", view, pt, modifiers);
}

void recorder_mousemove(t_recorder* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(recorder_ob(x), "mousemove", view, pt, modifiers);
}

void recorder_mousedoubleclick(t_recorder* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(recorder_ob(x), "mousedoubleclick", view, pt, modifiers);
}

void recorder_mousewheel(t_recorder* x, t_object* view, t_pt pt, int32_t modifiers, double dx, double dy) {
    stock_report_wheel(recorder_ob(x), "mousewheel", view, pt, modifiers, dx, dy);
}

void recorder_focusgained(t_recorder* x, t_object* view) {
    stock_report_view(recorder_ob(x), "focusgained", view);
}

void recorder_focuslost(t_recorder* x, t_object* view) {
    stock_report_view(recorder_ob(x), "focuslost", view);
}

t_host_long recorder_key(t_recorder* x, t_object* view, int32_t keycode, int32_t modifiers, int32_t textchar) {
    stock_report_key(recorder_ob(x), "key", view, keycode, modifiers, textchar);
    return 1;
}

t_host_long recorder_keyup(t_recorder* x, t_object* view, int32_t keycode, int32_t modifiers, int32_t textchar) {
    stock_report_key(recorder_ob(x), "keyup", view, keycode, modifiers, textchar);
    return 1;
}

void recorder_boxcontextmenu(t_recorder* x, t_object* view) {
    stock_report_view(recorder_ob(x), "boxcontextmenu", view);
}

void recorder_mt_mousedrag(t_recorder* x, t_object* view, t_mouseevent* event) {
    stock_report_pointer(recorder_ob(x), "mt_mousedrag", view, event);
}

t_max_err recorder_getvalueof(t_recorder* x, t_host_long* argc, t_atom** argv) {
    headless_report(recorder_ob(x), "getvalueof", 0, nullptr);
    if (x->novalue) {
        if (argc) {
            *argc = 0;
        }
        return MAX_ERR_NONE;
    }
    std::lock_guard hold(value_lock);
    return stock_hand_back(argc, argv, x->value.count, x->value.atoms);
}

t_max_err recorder_setvalueof(t_recorder* x, t_host_long argc, t_atom* argv) {
    headless_report(recorder_ob(x), "setvalueof", argc, argv);
    if (x->novalue) {
        return MAX_ERR_GENERIC;
    }
    std::lock_guard hold(value_lock);
    stock_list_set(&x->value, argc, argv);
    return MAX_ERR_NONE;
}

void recorder_bang(t_recorder* x) { headless_report(recorder_ob(x), "bang", 0, nullptr); }

void recorder_int(t_recorder* x, t_atom_long n) { stock_report_long(recorder_ob(x), "int", n); }

void recorder_float(t_recorder* x, double f) { stock_report_float(recorder_ob(x), "float", f); }

void recorder_list(t_recorder* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(recorder_ob(x), s, argc, argv);
}

void recorder_anything(t_recorder* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(recorder_ob(x), s, argc, argv);
}

void* recorder_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_recorder* x = stock_box_alloc<t_recorder>(recorder_class, JBOX_HILITE, argc, argv);
    if (!x) {
        return nullptr;
    }
    stock_list_init(&x->value);
    t_atom zero;
    atom_setlong(&zero, 0);
    stock_list_set(&x->value, 1, &zero);
    x->novalue = 0;
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void recorder_free(t_recorder* x) {
    jbox_free(&x->box);
    stock_list_free(&x->value);
}

void recorder_define(const char* name, bool with_mtdrag) {
    t_class* c = stock_class_new(name, stock_method(recorder_new), stock_method(recorder_free), sizeof(t_recorder));

    class_addmethod(c, stock_method(recorder_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_mousedragdelta), "mousedragdelta", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_mouseenter), "mouseenter", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_mouseleave), "mouseleave", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_mousemove), "mousemove", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_mousedoubleclick), "mousedoubleclick", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_mousewheel), "mousewheel", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_focusgained), "focusgained", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_focuslost), "focuslost", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_key), "key", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_keyup), "keyup", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_boxcontextmenu), "boxcontextmenu", A_CANT, 0);
    if (with_mtdrag) {
        class_addmethod(c, stock_method(recorder_mt_mousedrag), "mt_mousedrag", A_CANT, 0);
    }
    class_addmethod(c, stock_method(recorder_getvalueof), "getvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_setvalueof), "setvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_bang), "bang", 0);
    class_addmethod(c, stock_method(recorder_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(recorder_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(recorder_list), "list", A_GIMME, 0);
    class_addmethod(c, stock_method(recorder_anything), "anything", A_GIMME, 0);

    stock_attr_saved(c, "novalue", common_symbols_gettable()->s_char, offsetof(t_recorder, novalue), "onoff",
                     "without the value interface");

    class_addmethod(c, stock_method(stock_paint_named<t_recorder>), "paint", A_CANT, 0);
    stock_class_register(c);
    recorder_class = c;
}

}  // namespace
