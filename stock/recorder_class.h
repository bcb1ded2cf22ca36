// The recorder: a target that handles every plain event and message and
// does nothing but report them, with a value list for the value interface.
// recorder and recorder_mtdrag are both built from here; they differ only
// in the one multitouch method the second adds.
#pragma once

#include <mutex>

#include "box_helpers.h"
#include "event_doubles.h"
#include "paint_helpers.h"
#include "report_helpers.h"

// Each call into a recorder becomes one report to the host, and the box sends nothing out. Only
// setvalueof changes the list and getvalueof reads it back, both under value_lock; novalue turns
// that pair off without touching the list.
struct t_recorder {
    t_jbox box;
    t_stock_list value;
    char novalue;  // 1: behave as a target without the value interface
};

namespace {

// Being in an unnamed namespace in a header, this pointer and the lock exist once per source file
// that includes it. Within such a file, one lock serves all its recorders.
t_class* recorder_class = nullptr;
// A value may be set from one thread while the other reads it.
std::mutex value_lock;

t_object* recorder_ob(t_recorder* x) { return &x->box.b_ob; }

void recorder_boxcontextmenu(t_recorder* x, t_object* view) {
    stock_report_view(recorder_ob(x), "boxcontextmenu", view);
}

// Reports before looking at novalue, so a trace shows the call even when there is no value to
// give.
t_max_err recorder_getvalueof(t_recorder* x, t_host_long* argc, t_atom** argv) {
    headless_report(recorder_ob(x), "getvalueof", 0, nullptr);
    if (x->novalue) {
        // Zero atoms with no error is the answer here, and argv stays as the caller left it, so
        // the count must be read first.
        if (argc) {
            *argc = 0;
        }
        return MAX_ERR_NONE;
    }
    // Taken after the report, so the host is not called back with the lock held. It lasts until
    // stock_hand_back has read both count and atoms.
    std::lock_guard hold(value_lock);
    return stock_hand_back(argc, argv, x->value.count, x->value.atoms);
}

t_max_err recorder_setvalueof(t_recorder* x, t_host_long argc, t_atom* argv) {
    headless_report(recorder_ob(x), "setvalueof", argc, argv);
    if (x->novalue) {
        // The stored list stays as it was, so clearing novalue brings the earlier value back.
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

// Catches selectors without a method of their own: "foo 1 2" is reported as foo with 1 and 2.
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
    // A new recorder holds one long, 0, so getvalueof has an atom to give before the first
    // setvalueof.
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

    stock_add_event_handlers(c, t_stock_events::plain);
    class_addmethod(c, stock_method(recorder_boxcontextmenu), "boxcontextmenu", A_CANT, 0);
    if (with_mtdrag) {
        stock_add_multitouch_handler(c, "mt_mousedrag");
    }
    class_addmethod(c, stock_method(recorder_getvalueof), "getvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_setvalueof), "setvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(recorder_bang), "bang", 0);
    class_addmethod(c, stock_method(recorder_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(recorder_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(recorder_list), "list", A_GIMME, 0);
    class_addmethod(c, stock_method(recorder_anything), "anything", A_GIMME, 0);

    // The attribute is tied to the field by offset and as a char, so the field's type and this
    // symbol must change together.
    stock_attr_saved(c, "novalue", common_symbols_gettable()->s_char, offsetof(t_recorder, novalue), "onoff",
                     "without the value interface");

    class_addmethod(c, stock_method(stock_paint_named<t_recorder>), "paint", A_CANT, 0);
    stock_class_register(c);
    // recorder_new allocates from this pointer, so it must be set before the first box is made.
    recorder_class = c;
}

}  // namespace
