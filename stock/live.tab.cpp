// live.tab: a row of tabs (or several rows, `num_lines_patching`), one of
// them chosen: an enum parameter whose items are the tabs' labels. A press
// on a tab chooses it and sends, even the one already chosen; a number, or
// `symbol NAME`, chooses one and sends; `set N` and `setsymbol NAME` choose
// without sending.
#include <cmath>

#include "live_parameter.h"

namespace {

struct t_live_tab {
    t_live_control c;
    t_atom_long rows_patching;
    t_atom_long rows_presentation;
    t_atom_long mode;
    t_atom_long button;
};

t_class* tab_class = nullptr;

const t_live_kind tab_kind = {{LIVE_ENUM, 0, 2, "one two three"}, live_choice_output, nullptr, nullptr};

// The tabs in rows of equal cells, filled from the top left row by row.
struct t_tab_grid {
    t_host_long rows;
    t_host_long columns;
};

t_tab_grid tab_grid(const t_live_tab* x) {
    const t_host_long count = x->c.param.count > 0 ? x->c.param.count : 1;
    t_host_long rows = x->rows_patching < 1 ? 1 : t_host_long(x->rows_patching);
    rows = rows > count ? count : rows;
    return {rows, (count + rows - 1) / rows};
}

// The tab under a point of the box, or -1.
t_host_long tab_at(const t_live_tab* x, const t_rect& r, t_pt pt) {
    const t_tab_grid grid = tab_grid(x);
    const double fx = (pt.x - r.x) / r.width;
    const double fy = (pt.y - r.y) / r.height;
    if (!(fx >= 0 && fx < 1 && fy >= 0 && fy < 1)) {
        return -1;
    }
    const t_host_long i = t_host_long(fy * double(grid.rows)) * grid.columns + t_host_long(fx * double(grid.columns));
    return i < x->c.param.count ? i : -1;
}

void tab_mousedown(t_live_tab* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mousedown", view, pt, modifiers);
    if (!live_takes_press(&x->c, modifiers)) {
        return;
    }
    const t_host_long i = tab_at(x, stock_paint_rect(&x->c.box, view), pt);
    if (i >= 0) {
        live_send_value(&x->c, double(i));
    }
}

// A drag changes nothing; it is reported, as every call is.
void tab_mousedrag(t_live_tab* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mousedrag", view, pt, modifiers);
}

void tab_mouseup(t_live_tab* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(live_ob(&x->c), "mouseup", view, pt, modifiers);
}

void* tab_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_live_tab* x = live_new<t_live_tab>(tab_class, &tab_kind, "  f", argc, argv);
    if (!x) {
        return nullptr;
    }
    x->rows_patching = 1;
    x->rows_presentation = 1;
    x->mode = 0;
    x->button = 0;
    stock_box_ready(&x->c.box, argc, argv);
    return x;
}

void tab_free(t_live_tab* x) { jbox_free(&x->c.box); }

// Each tab a framed cell with its label, the chosen one filled.
void tab_paint(t_live_tab* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->c.box, view);
    const t_tab_grid grid = tab_grid(x);
    const double w = r.width / double(grid.columns);
    const double h = r.height / double(grid.rows);
    const t_host_long chosen = t_host_long(live_read(&x->c.param));
    for (t_host_long i = 0; i < x->c.param.count; ++i) {
        const double cx = w * double(i % grid.columns);
        const double cy = h * double(i / grid.columns);
        const bool on = i == chosen;
        live_fill(g, live_inactive, cx, cy, w, h);
        live_fill(g, on ? live_active : live_panel, cx + 1, cy + 1, w - 2, h - 2);
        live_text_at(g, x->c.param.items[i]->s_name, on ? stock_ink : live_text, cx + 3, cy + 1, w - 6, h - 2);
    }
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("live.tab", stock_method(tab_new), stock_method(tab_free), sizeof(t_live_tab));
    live_class_common(c);
    live_choice_class(c);
    class_addmethod(c, stock_method(tab_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(tab_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(tab_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(tab_paint), "paint", A_CANT, 0);
    t_symbol* long_type = common_symbols_gettable()->s_long;
    stock_attr_saved(c, "num_lines_patching", long_type, offsetof(t_live_tab, rows_patching), nullptr,
                     "Number of Lines in Patching Mode");
    stock_attr_saved(c, "num_lines_presentation", long_type, offsetof(t_live_tab, rows_presentation), nullptr,
                     "Number of Lines in Presentation Mode");
    stock_attr_saved(c, "mode", long_type, offsetof(t_live_tab, mode), nullptr, "Spacing Mode");
    stock_attr_saved(c, "button", long_type, offsetof(t_live_tab, button), nullptr, "Button Mode");
    stock_class_register(c);
    tab_class = c;
}
