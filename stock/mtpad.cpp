// A multitouch pad: presses, drags, releases, enters and leaves come only
// as pointer records (the mt_ family), the rest of the events in their plain
// form. It reports every call, every field of a pointer record included.
#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"

namespace {

struct t_mtpad {
    t_jbox box;
};

t_class* mtpad_class = nullptr;

t_object* mtpad_ob(t_mtpad* x) { return &x->box.b_ob; }

void mtpad_mt_mousedown(t_mtpad* x, t_object* view, t_mouseevent* event) {
    stock_report_pointer(mtpad_ob(x), "mt_mousedown", view, event);
}

void mtpad_mt_mousedrag(t_mtpad* x, t_object* view, t_mouseevent* event) {
    stock_report_pointer(mtpad_ob(x), "mt_mousedrag", view, event);
}

void mtpad_mt_mouseup(t_mtpad* x, t_object* view, t_mouseevent* event) {
    stock_report_pointer(mtpad_ob(x), "mt_mouseup", view, event);
}

void mtpad_mt_mouseenter(t_mtpad* x, t_object* view, t_mouseevent* event) {
    stock_report_pointer(mtpad_ob(x), "mt_mouseenter", view, event);
}

void mtpad_mt_mouseleave(t_mtpad* x, t_object* view, t_mouseevent* event) {
    stock_report_pointer(mtpad_ob(x), "mt_mouseleave", view, event);
}

void mtpad_mousemove(t_mtpad* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(mtpad_ob(x), "mousemove", view, pt, modifiers);
}

void mtpad_mousedoubleclick(t_mtpad* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(mtpad_ob(x), "mousedoubleclick", view, pt, modifiers);
}

void mtpad_mousedragdelta(t_mtpad* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(mtpad_ob(x), "mousedragdelta", view, pt, modifiers);
}

void mtpad_mousewheel(t_mtpad* x, t_object* view, t_pt pt, int32_t modifiers, double dx, double dy) {
    stock_report_wheel(mtpad_ob(x), "mousewheel", view, pt, modifiers, dx, dy);
}

void mtpad_focusgained(t_mtpad* x, t_object* view) { stock_report_view(mtpad_ob(x), "focusgained", view); }

void mtpad_focuslost(t_mtpad* x, t_object* view) { stock_report_view(mtpad_ob(x), "focuslost", view); }

t_host_long mtpad_key(t_mtpad* x, t_object* view, int32_t keycode, int32_t modifiers, int32_t textchar) {
    stock_report_key(mtpad_ob(x), "key", view, keycode, modifiers, textchar);
    return 1;
}

t_host_long mtpad_keyup(t_mtpad* x, t_object* view, int32_t keycode, int32_t modifiers, int32_t textchar) {
    stock_report_key(mtpad_ob(x), "keyup", view, keycode, modifiers, textchar);
    return 1;
}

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

    class_addmethod(c, stock_method(mtpad_mt_mousedown), "mt_mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_mt_mousedrag), "mt_mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_mt_mouseup), "mt_mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_mt_mouseenter), "mt_mouseenter", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_mt_mouseleave), "mt_mouseleave", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_mousemove), "mousemove", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_mousedoubleclick), "mousedoubleclick", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_mousedragdelta), "mousedragdelta", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_mousewheel), "mousewheel", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_focusgained), "focusgained", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_focuslost), "focuslost", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_key), "key", A_CANT, 0);
    class_addmethod(c, stock_method(mtpad_keyup), "keyup", A_CANT, 0);

    class_addmethod(c, stock_method(stock_paint_named<t_mtpad>), "paint", A_CANT, 0);
    stock_class_register(c);
    mtpad_class = c;
}
