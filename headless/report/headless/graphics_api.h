// Drawing, for the stock objects that draw themselves: the host calls a
// class's "paint" method (A_CANT, with the box's object and the view) and
// the object asks the view for its drawing context and draws in it, in
// the box's own coordinates ((0, 0) its top left corner). The host keeps
// what was drawn as a list of operations; a picture replays them.
#pragma once

#include "host/max_api.h"

extern "C" {
struct t_jgraphics;
struct t_jtextlayout;

struct t_jrgba {
    double red;
    double green;
    double blue;
    double alpha;
};

// The context of the paint under way in that view; null outside one.
HOST_API t_jgraphics* patcherview_get_jgraphics(t_object* patcherview);

HOST_API void jgraphics_set_source_jrgba(t_jgraphics* g, const t_jrgba* colour);
HOST_API void jgraphics_set_source_rgba(t_jgraphics* g, double red, double green, double blue, double alpha);
HOST_API void jgraphics_set_line_width(t_jgraphics* g, double width);

// The path. Each shape below is a closed piece of its own; a line or an
// arc goes on from the current point (an arc with a line to its start).
HOST_API void jgraphics_move_to(t_jgraphics* g, double x, double y);
HOST_API void jgraphics_line_to(t_jgraphics* g, double x, double y);
HOST_API void jgraphics_close_path(t_jgraphics* g);
// Angles in radians from the x axis, growing towards y (clockwise as seen).
HOST_API void jgraphics_arc(t_jgraphics* g, double xc, double yc, double radius, double angle1, double angle2);
HOST_API void jgraphics_rectangle(t_jgraphics* g, double x, double y, double width, double height);
// Corners cut by ovals of the given width and height.
HOST_API void jgraphics_rectangle_rounded(t_jgraphics* g, double x, double y, double width, double height,
                                          double ovalwidth, double ovalheight);
// The ellipse that fills the rectangle.
HOST_API void jgraphics_ellipse(t_jgraphics* g, double x, double y, double width, double height);

// Fill and stroke use up the path; their _preserve forms keep it.
HOST_API void jgraphics_fill(t_jgraphics* g);
HOST_API void jgraphics_fill_preserve(t_jgraphics* g);
HOST_API void jgraphics_stroke(t_jgraphics* g);
HOST_API void jgraphics_stroke_preserve(t_jgraphics* g);

// An image surface (from jgraphics_image_surface_create_from_file): the
// part of it `source` names, in its pixels, drawn into `destination`,
// scaled to fill it. Its size in pixels; 0 for no live surface.
HOST_API void jgraphics_image_surface_draw(t_jgraphics* g, t_jsurface* s, t_rect source, t_rect destination);
HOST_API t_host_long jgraphics_image_surface_get_width(t_jsurface* s);
HOST_API t_host_long jgraphics_image_surface_get_height(t_jsurface* s);

// Text set in a rectangle: wrapped at its width and broken at each newline,
// unless the flags ask for one line; what does not fit is cut off.
enum { JGRAPHICS_TEXTLAYOUT_NOWRAP = 1 };
HOST_API t_jtextlayout* jtextlayout_create();
HOST_API void jtextlayout_set(t_jtextlayout* layout, const char* utf8, double x, double y, double width,
                              double height, t_host_long flags);
HOST_API void jtextlayout_settextcolor(t_jtextlayout* layout, const t_jrgba* colour);
HOST_API void jtextlayout_draw(t_jtextlayout* layout, t_jgraphics* g);
HOST_API void jtextlayout_destroy(t_jtextlayout* layout);
}
