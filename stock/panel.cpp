// A panel: a filled rectangle behind other boxes, its corners cut by ovals
// `rounded` units wide, its edge `border` units wide in `bordercolor`. A
// gradient (`mode` 1, `angle`, `proportion`) is kept and saved and drawn as
// the plain fill. No outlets, no value; it takes a click and sends nothing,
// so a box under it hears none unless `ignoreclick` is set.
#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"
#include "ui_helpers.h"

namespace {

struct t_panel {
    t_jbox box;
    t_jrgba bgcolor;
    t_jrgba bordercolor;
    t_atom_long border;
    t_atom_long rounded;
    t_atom_long mode;
    double angle;
    double proportion;
};

t_class* panel_class = nullptr;

t_object* panel_ob(t_panel* x) { return &x->box.b_ob; }

void panel_mousedown(t_panel* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(panel_ob(x), "mousedown", view, pt, modifiers);
}

// Its corners cut by ovals `oval` units wide and high; none below 0.
void panel_outline(t_jgraphics* g, double x, double y, double w, double h, double oval) {
    if (oval <= 0) {
        jgraphics_rectangle(g, x, y, w, h);
        return;
    }
    jgraphics_rectangle_rounded(g, x, y, w, h, oval, oval);
}

void panel_paint(t_panel* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    const double edge = double(x->border > 0 ? x->border : 0);
    const double oval = double(x->rounded > 0 ? x->rounded : 0);
    if (edge > 0) {
        jgraphics_set_source_jrgba(g, &x->bordercolor);
        panel_outline(g, 0, 0, r.width, r.height, oval);
        jgraphics_fill(g);
    }
    const double w = r.width - 2 * edge;
    const double h = r.height - 2 * edge;
    if (w > 0 && h > 0) {
        jgraphics_set_source_jrgba(g, &x->bgcolor);
        panel_outline(g, edge, edge, w, h, oval - 2 * edge);
        jgraphics_fill(g);
    }
}

void* panel_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_panel* x = stock_box_alloc<t_panel>(panel_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->bgcolor = {0.33, 0.33, 0.33, 1};
    x->bordercolor = {0.6, 0.6, 0.6, 1};
    x->border = 0;
    x->rounded = 8;
    x->mode = 0;
    x->angle = 270;
    x->proportion = 0.39;
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void panel_free(t_panel* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("panel", stock_method(panel_new), stock_method(panel_free), sizeof(t_panel));

    class_addmethod(c, stock_method(panel_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(panel_paint), "paint", A_CANT, 0);

    const t_common_symbols_table* cs = common_symbols_gettable();
    stock_attr_colour<t_panel, &t_panel::bgcolor>(c, "bgcolor", offsetof(t_panel, bgcolor), "fill colour");
    stock_attr_colour<t_panel, &t_panel::bordercolor>(c, "bordercolor", offsetof(t_panel, bordercolor),
                                                      "border colour");
    stock_attr_saved(c, "border", cs->s_long, offsetof(t_panel, border), nullptr, "border");
    stock_attr_saved(c, "rounded", cs->s_long, offsetof(t_panel, rounded), nullptr, "rounded corners");
    stock_attr_saved(c, "mode", cs->s_long, offsetof(t_panel, mode), nullptr, "colour mode");
    stock_attr_saved(c, "angle", cs->s_float64, offsetof(t_panel, angle), nullptr, "gradient angle");
    stock_attr_saved(c, "proportion", cs->s_float64, offsetof(t_panel, proportion), nullptr, "gradient proportion");

    stock_class_register(c);
    panel_class = c;
}
