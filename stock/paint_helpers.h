// What the stock boxes share when they paint: the picture's colours, the
// box's size in the view it paints in, a framed box and text in the box.
#pragma once

#include "headless/graphics_api.h"
#include "host/host.h"

inline constexpr t_jrgba stock_box_fill{0.88, 0.89, 0.90, 1};
inline constexpr t_jrgba stock_faint_fill{0.93, 0.93, 0.93, 1};
inline constexpr t_jrgba stock_message_fill{0.80, 0.82, 0.84, 1};
inline constexpr t_jrgba stock_ink{0.20, 0.20, 0.22, 1};
inline constexpr t_jrgba stock_faint{0.55, 0.55, 0.57, 1};
inline constexpr t_jrgba stock_value_fill{0.23, 0.56, 0.90, 0.8};

// The box's rectangle in the view a paint or mouse call came with; without
// a view (a call that came with none), as it stands in its patcher.
inline t_rect stock_paint_rect(t_jbox* box, t_object* view) {
    t_rect r;
    if (view && jbox_get_rect_for_view(&box->b_ob, view, &r) == MAX_ERR_NONE) {
        return r;
    }
    return box->b_patching_rect;
}

// Filled, with a one-unit edge just inside the box.
inline void stock_paint_frame(t_jgraphics* g, const t_rect& r, const t_jrgba& fill, const t_jrgba& edge) {
    jgraphics_set_source_jrgba(g, &fill);
    jgraphics_rectangle(g, 0, 0, r.width, r.height);
    jgraphics_fill(g);
    jgraphics_set_source_jrgba(g, &edge);
    jgraphics_set_line_width(g, 1);
    jgraphics_rectangle(g, 0.5, 0.5, r.width - 1, r.height - 1);
    jgraphics_stroke(g);
}

// The box's text, inset a little from its edges.
inline void stock_paint_text(t_jgraphics* g, const t_rect& r, const char* text, const t_jrgba& colour, bool wrap) {
    t_jtextlayout* layout = jtextlayout_create();
    jtextlayout_set(layout, text, 3, 2, r.width - 6, r.height - 2, wrap ? 0 : JGRAPHICS_TEXTLAYOUT_NOWRAP);
    jtextlayout_settextcolor(layout, &colour);
    jtextlayout_draw(layout, g);
    jtextlayout_destroy(layout);
}

// A box that shows no more than its class's name.
template <typename T>
void stock_paint_named(T* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    stock_paint_frame(g, r, stock_box_fill, stock_ink);
    stock_paint_text(g, r, object_classname(x)->s_name, stock_ink, false);
}
