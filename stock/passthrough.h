// A box that sends on every message it receives, as it came: the two ends
// of a subpatcher's edge.
#pragma once

#include "box_helpers.h"
#include "paint_helpers.h"

namespace {

struct t_passthrough {
    t_jbox box;
    void* outlet;
};

// Lies in an unnamed namespace, so each source file that includes this header gets its own copy,
// filled by its own call of passthrough_register.
t_class* passthrough_class = nullptr;

// Bang, int and float each have a handler of their own so that the kind survives: an int 3 leaves
// as 3, a float 3. as 3.
void passthrough_bang(t_passthrough* x) { outlet_bang(x->outlet); }
void passthrough_int(t_passthrough* x, t_atom_long n) { outlet_int(x->outlet, n); }
void passthrough_float(t_passthrough* x, double f) { outlet_float(x->outlet, f); }
void passthrough_list(t_passthrough* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    outlet_list(x->outlet, s, static_cast<short>(argc), argv);
}
// The selector goes out ahead of its arguments, so "foo 1 2" leaves as "foo 1 2".
void passthrough_anything(t_passthrough* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    outlet_anything(x->outlet, s, static_cast<short>(argc), argv);
}

void* passthrough_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_passthrough* x = stock_box_alloc<t_passthrough>(passthrough_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->outlet = outlet_new(x, nullptr);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void passthrough_free(t_passthrough* x) { jbox_free(&x->box); }

// Call it once per module: passthrough_new allocates from the single passthrough_class, so a
// second name would take over the boxes of the first.
void passthrough_register(const char* name) {
    t_class* c = stock_class_new(name, stock_method(passthrough_new), stock_method(passthrough_free),
                                 sizeof(t_passthrough));
    class_addmethod(c, stock_method(passthrough_bang), "bang", 0);
    class_addmethod(c, stock_method(passthrough_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(passthrough_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(passthrough_list), "list", A_GIMME, 0);
    class_addmethod(c, stock_method(passthrough_anything), "anything", A_GIMME, 0);
    // Paints the class's name, so the box shows the `name` registered here.
    class_addmethod(c, stock_method(stock_paint_named<t_passthrough>), "paint", A_CANT, 0);
    stock_class_register(c);
    passthrough_class = c;
}

}  // namespace
