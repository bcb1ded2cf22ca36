// A box for the benchmarks only: it takes every pointer event, focus change
// and number, and does nothing with them, so what is measured is the cost
// of getting an event to a handler.
#include <initializer_list>

#include "box_helpers.h"

namespace {

// Gives the host a box class whose message handlers have empty bodies. ext_main builds the class,
// binds the handlers to message names and keeps the result in idletarget_class, which
// idletarget_new then reads for each box it allocates. Boxes hold no state of their own beyond the
// host's box header.
struct t_idletarget {
    t_jbox box;
};

t_class* idletarget_class = nullptr;

void idle_mouse(t_idletarget*, t_object*, t_pt, int32_t) {}
void idle_wheel(t_idletarget*, t_object*, t_pt, int32_t, double, double) {}
void idle_focus(t_idletarget*, t_object*) {}
void idle_int(t_idletarget*, t_atom_long) {}
void idle_float(t_idletarget*, double) {}
void idle_list(t_idletarget*, t_symbol*, t_host_long, t_atom*) {}

// The pointer is null when allocation fails; it is then returned as it is, without the ready step.
void* idletarget_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_idletarget* x = stock_box_alloc<t_idletarget>(idletarget_class, JBOX_HILITE, argc, argv);
    if (x) {
        stock_box_ready(&x->box, argc, argv);
    }
    return x;
}

void idletarget_free(t_idletarget* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("idletarget", stock_method(idletarget_new), stock_method(idletarget_free),
                                 sizeof(t_idletarget));
    // These eight messages carry the same arguments, so one handler serves them all; the wheel
    // adds two doubles and needs its own. A_CANT passes arguments unchecked, so each handler's
    // signature must match what the host sends.
    for (const char* name : {"mousedown", "mousedrag", "mousedragdelta", "mouseup", "mouseenter", "mouseleave",
                             "mousemove", "mousedoubleclick"}) {
        class_addmethod(c, stock_method(idle_mouse), name, A_CANT, 0);
    }
    class_addmethod(c, stock_method(idle_wheel), "mousewheel", A_CANT, 0);
    class_addmethod(c, stock_method(idle_focus), "focusgained", A_CANT, 0);
    class_addmethod(c, stock_method(idle_focus), "focuslost", A_CANT, 0);
    class_addmethod(c, stock_method(idle_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(idle_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(idle_list), "list", A_GIMME, 0);
    class_addmethod(c, stock_method(idle_list), "anything", A_GIMME, 0);
    stock_class_register(c);
    // Set before ext_main returns, since idletarget_new allocates from it.
    idletarget_class = c;
}
