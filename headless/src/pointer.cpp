// The cursor and pointer calls that name a view or a box: the view module
// finds them, and the cursors module keeps what was set.
#include <memory>
#include <string>
#include <vector>

#include "console.h"
#include "cursors.h"
#include "host_impl.h"
#include "objects.h"
#include "patchers.h"
#include "views.h"

namespace headless {
namespace {

// Where a cursor goes: the box when one is given, else the view.
void apply_cursor(Host::Impl* h, t_object* patcherview, t_object* box, const Cursor& c, const char* call) {
    // One of these stays null: with a box given, patcherview is neither checked nor looked up, and
    // v remains null through to the log entry. A failed check or look-up returns before anything
    // is set or logged.
    Box* b = nullptr;
    View* v = nullptr;
    if (box) {
        if (!h->objects.object(box, call)) {
            return;
        }
        b = h->patchers.box_of(box);
        if (!b) {
            return;
        }
    } else {
        if (!h->objects.object(patcherview, call)) {
            return;
        }
        v = h->views.view_of(patcherview);
        if (!v) {
            return;
        }
    }
    std::string detail;
    if (c.kind == Cursor::Kind::Standard) {
        detail = "standard " + std::to_string(c.type);
    } else {
        // A 16 by 16 picture with its hot spot at 3, 4 gives "image 16x16 hot spot 3 4".
        detail = "image " + std::to_string(c.image_width) + "x" + std::to_string(c.image_height) + " hot spot " +
                 std::to_string(c.hot_x) + " " + std::to_string(c.hot_y);
    }
    h->cursors.set_cursor(b, v, c);
    h->console.log_state({StateChange::Kind::cursor_set, b, v, detail});
}

}  // namespace

Cursor View::cursor() const {
    return impl_->host->cursors.cursor_of(this);
}

}  // namespace headless

using namespace headless;

extern "C" {

void jmouse_setcursor(t_object* patcherview, t_object* box, t_jmouse_cursortype type) {
    Host::Impl* h = current_impl();
    if (!h) {
        return;
    }
    h->console.ui_call("jmouse_setcursor");
    Cursor c;
    c.kind = Cursor::Kind::Standard;
    c.type = type;
    apply_cursor(h, patcherview, box, c, "jmouse_setcursor");
}

void jmouse_setcursor_surface(t_object* patcherview, t_object* box, t_jsurface* surface, int xHotSpot,
                              int yHotSpot) {
    Host::Impl* h = current_impl();
    if (!h) {
        return;
    }
    h->console.ui_call("jmouse_setcursor_surface");
    // Asked before the live test below, which returns without a word: a destroyed surface has to
    // be reported as a violation, while a null one just leaves the cursor as it was.
    if (surface && h->cursors.surfaces().destroyed(surface)) {
        h->console.violate("freed-object-use", "jmouse_setcursor_surface with a destroyed surface");
        return;
    }
    if (!surface || !h->cursors.surfaces().live(surface)) {
        return;  // no picture, no cursor
    }
    Cursor c;
    c.kind = Cursor::Kind::Image;
    c.hot_x = xHotSpot;
    c.hot_y = yHotSpot;
    c.image_width = surface->width;
    c.image_height = surface->height;
    // The cursor gets its own copy of the pixels, so drawing on the surface or destroying it later
    // does not change a cursor already set. Copies of the Cursor share this one block.
    c.pixels = std::make_shared<const std::vector<unsigned char>>(surface->pixels);
    apply_cursor(h, patcherview, box, c, "jmouse_setcursor_surface");
}

void jmouse_setposition_view(t_object* patcherview, double cx, double cy) {
    Host::Impl* h = current_impl();
    if (!h) {
        return;
    }
    h->console.ui_call("jmouse_setposition_view");
    if (!h->objects.object(patcherview, "jmouse_setposition_view")) {
        return;
    }
    View* v = h->views.view_of(patcherview);
    if (!v) {
        return;
    }
    Point o = h->views.view_origin(v);
    // cx and cy count from the view's origin: with the origin at 100, 50, a call with 10, 20 moves
    // the pointer to 110, 70. No box is named here, hence the null.
    h->cursors.move_pointer({o.x + cx, o.y + cy}, v, nullptr, true);
}

void jmouse_setposition_box(t_object* patcherview, t_object* box, double bx, double by) {
    Host::Impl* h = current_impl();
    if (!h) {
        return;
    }
    h->console.ui_call("jmouse_setposition_box");
    // The view is checked first, and when it fails the box is not checked at all, so one call
    // fails on at most one of them here.
    if (!h->objects.object(patcherview, "jmouse_setposition_box (view)") ||
        !h->objects.object(box, "jmouse_setposition_box")) {
        return;
    }
    View* v = h->views.view_of(patcherview);
    Box* b = h->patchers.box_of(box);
    if (!v || !b) {
        return;
    }
    Point o = h->views.view_origin(v);
    // The offset counts from the box's corner as this view shows it, so three parts add up: origin
    // 100, 50, box at 30, 40 and offset 5, 6 give 135, 96.
    Rect r = rect_in_view(b, v);
    h->cursors.move_pointer({o.x + r.x + bx, o.y + r.y + by}, v, b, true);
}

}  // extern "C"
