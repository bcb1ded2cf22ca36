// A multitouch pad: presses, drags, releases, enters and leaves come only
// as pointer records (the mt_ family), the rest of the events in their plain
// form. It reports every call, every field of a pointer record included.
#include "box_helpers.h"
#include "event_doubles.h"
#include "paint_helpers.h"

namespace {

struct t_mtpad {
    t_jbox box;
};

t_class* mtpad_class = nullptr;

void* mtpad_new(t_symbol*, t_host_long argc, t_atom* argv) {
    // It takes keys, so it must be able to hold the focus.
    t_mtpad* x = stock_box_alloc<t_mtpad>(mtpad_class, JBOX_HILITE, argc, argv);
    if (!x) {
        return nullptr;
    }
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void mtpad_free(t_mtpad* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("mtpad", stock_method(mtpad_new), stock_method(mtpad_free), sizeof(t_mtpad),
                                   JBOX_MULTITOUCH);

    stock_add_event_handlers(c, t_stock_events::multitouch);

    class_addmethod(c, stock_method(stock_paint_named<t_mtpad>), "paint", A_CANT, 0);
    stock_class_register(c);
    mtpad_class = c;
}
