// loadbang: a bang once the patch is loaded (the runner says so with the
// message loadbang to every box that has it), and again on a bang.
#include "flow_helpers.h"

namespace {

struct t_loadbang {
    t_jbox box;
    void* outlet;
};

t_class* loadbang_class = nullptr;

void loadbang_bang(t_loadbang* x) { outlet_bang(x->outlet); }

void* loadbang_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_loadbang* x = stock_box_alloc<t_loadbang>(loadbang_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->outlet = outlet_new(x, nullptr);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void loadbang_free(t_loadbang* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("loadbang", stock_method(loadbang_new), stock_method(loadbang_free),
                                 sizeof(t_loadbang));
    class_addmethod(c, stock_method(loadbang_bang), "loadbang", 0);
    class_addmethod(c, stock_method(loadbang_bang), "bang", 0);
    stock_class_register(c);
    loadbang_class = c;
}
