// A box with no methods of its own: a target that handles nothing, and a
// placeholder.
#include "box_helpers.h"

namespace {

struct t_inert {
    t_jbox box;
};

t_class* inert_class = nullptr;

void* inert_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_inert* x = stock_box_alloc<t_inert>(inert_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void inert_free(t_inert* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("inert", stock_method(inert_new), stock_method(inert_free), sizeof(t_inert));
    stock_class_register(c);
    inert_class = c;
}
