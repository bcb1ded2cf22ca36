// A multitouch pad: presses, drags, releases, enters and leaves come only
// as pointer records (the mt_ family), the rest of the events in their plain
// form. It reports every call, every field of a pointer record included,
// and sends each call out of its one outlet as a message under the call's
// name, the view left out:
//   mt_mousedown KIND ID X Y MODIFIERS   (and the other mt_ calls)
//   mousemove X Y MODIFIERS              (every plain pointer call)
//   mousewheel X Y MODIFIERS DX DY
//   key KEYCODE MODIFIERS TEXTCHAR       (and keyup)
//   focusgained                          (and focuslost)
// so that a patch can show what it received.
#include "box_helpers.h"
#include "event_doubles.h"
#include "paint_helpers.h"

namespace {

struct t_mtpad {
    t_jbox box;
    void* outlet;
};

t_class* mtpad_class = nullptr;

void mtpad_send(t_object* x, const char* name, short argc, t_atom* argv) {
    outlet_anything(reinterpret_cast<t_mtpad*>(x)->outlet, gensym(name), argc, argv);
}

struct t_mtpad_echo {
    static void mouse(t_object* x, const char* name, t_pt pt, int32_t modifiers) {
        t_atom av[3];
        atom_setfloat(av + 0, pt.x);
        atom_setfloat(av + 1, pt.y);
        atom_setlong(av + 2, modifiers);
        mtpad_send(x, name, 3, av);
    }
    static void wheel(t_object* x, const char* name, t_pt pt, int32_t modifiers, double dx, double dy) {
        t_atom av[5];
        atom_setfloat(av + 0, pt.x);
        atom_setfloat(av + 1, pt.y);
        atom_setlong(av + 2, modifiers);
        atom_setfloat(av + 3, dx);
        atom_setfloat(av + 4, dy);
        mtpad_send(x, name, 5, av);
    }
    static void view(t_object* x, const char* name) { mtpad_send(x, name, 0, nullptr); }
    static void key(t_object* x, const char* name, int32_t keycode, int32_t modifiers, int32_t textchar) {
        t_atom av[3];
        atom_setlong(av + 0, keycode);
        atom_setlong(av + 1, modifiers);
        atom_setlong(av + 2, textchar);
        mtpad_send(x, name, 3, av);
    }
    static void pointer(t_object* x, const char* name, const t_mouseevent* event) {
        if (!event) {
            // No record to read: the name alone shows that the call came.
            mtpad_send(x, name, 0, nullptr);
            return;
        }
        t_atom av[5];
        atom_setlong(av + 0, event->type);
        atom_setlong(av + 1, event->index);
        atom_setfloat(av + 2, event->position.x);
        atom_setfloat(av + 3, event->position.y);
        atom_setlong(av + 4, event->modifiers);
        mtpad_send(x, name, 5, av);
    }
};

void* mtpad_new(t_symbol*, t_host_long argc, t_atom* argv) {
    // It takes keys, so it must be able to hold the focus.
    t_mtpad* x = stock_box_alloc<t_mtpad>(mtpad_class, JBOX_HILITE, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->outlet = outlet_new(x, nullptr);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void mtpad_free(t_mtpad* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("mtpad", stock_method(mtpad_new), stock_method(mtpad_free), sizeof(t_mtpad),
                                   JBOX_MULTITOUCH);

    stock_add_event_handlers<t_mtpad_echo>(c, t_stock_events::multitouch);

    class_addmethod(c, stock_method(stock_paint_named<t_mtpad>), "paint", A_CANT, 0);
    stock_class_register(c);
    mtpad_class = c;
}
