// live.menu: a pop-up menu of the live. controls, an enum parameter whose
// items are its lines, showing the chosen one. A number, or `symbol NAME`,
// chooses one and sends; `set N` and `setsymbol NAME` choose without
// sending; `rawfloat` chooses from a place in the range, 0 to 1.
//
// Reading for the pointer, since this host shows no pop-up: a press opens
// the list as a column of lines as high as the box, the chosen item over
// the box itself, the others above and below it in order; the release
// chooses the line under the pointer and sends, the chosen one too; a
// release beside the column or past its ends chooses nothing. A drag
// between them changes nothing.
#include <cmath>

#include "live_parameter.h"

namespace {

struct t_live_menu {
    t_live_control c;
    double opened_at;  // the item over the box when the list opened
    bool open;
};

t_class* menu_class = nullptr;

const t_live_kind menu_kind = {{LIVE_ENUM, 0, 2, "one two three"}, live_choice_output, nullptr, nullptr};

void menu_mousedown(t_live_menu* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mousedown", view, pt, modifiers);
    x->open = live_takes_press(&x->c, modifiers) && x->c.param.count > 0;
    x->opened_at = live_read(&x->c.param);
}

void menu_mousedrag(t_live_menu* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mousedrag", view, pt, modifiers);
}

void menu_mouseup(t_live_menu* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mouseup", view, pt, modifiers);
    if (!x->open) {
        return;
    }
    x->open = false;
    const t_rect r = stock_paint_rect(&x->c.box, view);
    if (!(r.height > 0) || !(pt.x >= r.x && pt.x < r.x + r.width)) {
        return;
    }
    const double line = std::floor((pt.y - r.y) / r.height);
    const double i = x->opened_at + line;
    if (i >= 0 && i < double(x->c.param.count)) {
        live_send_value(&x->c, i);
    }
}

void* menu_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_live_menu* x = live_new<t_live_menu>(menu_class, &menu_kind, "  f", argc, argv);
    if (!x) {
        return nullptr;
    }
    x->opened_at = 0;
    x->open = false;
    stock_box_ready(&x->c.box, argc, argv);
    return x;
}

void menu_free(t_live_menu* x) { jbox_free(&x->c.box); }

// A dark box with the chosen item and an arrow pointing down at its right.
void menu_paint(t_live_menu* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->c.box, view);
    stock_paint_frame(g, r, live_panel, live_inactive);
    t_symbol* item = live_item(&x->c.param, live_read(&x->c.param));
    const double arrow = r.height * 0.6;
    live_text_at(g, item ? item->s_name : "", live_text, 3, 1, r.width - arrow - 8, r.height - 2);
    const double left = r.width - 4 - arrow;
    const double top = (r.height - arrow / 2) / 2;
    jgraphics_set_source_jrgba(g, &live_active);
    jgraphics_move_to(g, left, top);
    jgraphics_line_to(g, left + arrow, top);
    jgraphics_line_to(g, left + arrow / 2, top + arrow / 2);
    jgraphics_close_path(g);
    jgraphics_fill(g);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("live.menu", stock_method(menu_new), stock_method(menu_free), sizeof(t_live_menu));
    live_class_common(c);
    live_choice_class(c);
    class_addmethod(c, stock_method(live_rawfloat), "rawfloat", A_FLOAT, 0);
    class_addmethod(c, stock_method(menu_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(menu_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(menu_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(menu_paint), "paint", A_CANT, 0);
    stock_class_register(c);
    menu_class = c;
}
