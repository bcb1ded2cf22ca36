// Cursor and pointer: cursors per view and per box, the pointer's screen
// position, the system cursor's display counter, and popup menus.
#include "host_impl.h"

namespace headless {
namespace {

// Where a cursor goes: the box when one is given, else the view.
void apply_cursor(Host::Impl* h, t_object* patcherview, t_object* box, const Cursor& c, const char* call) {
    Box* b = nullptr;
    View* v = nullptr;
    if (box) {
        if (!h->object(box, call)) {
            return;
        }
        b = h->box_of(box);
        if (!b) {
            return;
        }
    } else {
        if (!h->object(patcherview, call)) {
            return;
        }
        v = h->view_of(patcherview);
        if (!v) {
            return;
        }
    }
    std::string detail;
    if (c.kind == Cursor::Kind::Standard) {
        detail = "standard " + std::to_string(c.type);
    } else {
        detail = "image " + std::to_string(c.image_width) + "x" + std::to_string(c.image_height) + " hot spot " +
                 std::to_string(c.hot_x) + " " + std::to_string(c.hot_y);
    }
    if (b) {
        b->impl().cursor = c;
    } else {
        v->impl().cursor = c;
    }
    h->log_state({StateChange::Kind::cursor_set, b, v, detail});
}

}  // namespace

int Host::show_cursor_counter() const {
#if defined(_WIN32)
    return system_display_counter();
#else
    return impl_->show_counter;
#endif
}

bool Host::drag_cursor_hidden() const {
    return impl_->drag_hidden;
}

bool Host::cursor_visible() const {
    return show_cursor_counter() >= 0;
}

Point Host::pointer_position() const {
    return impl_->pointer;
}

int Host::open_menus() const {
    return impl_->menus;
}

void Host::open_menu() {
    ++impl_->menus;
}

}  // namespace headless

using namespace headless;

extern "C" {

void jmouse_setcursor(t_object* patcherview, t_object* box, t_jmouse_cursortype type) {
    Host::Impl* h = current_impl();
    if (!h) {
        return;
    }
    h->ui_call("jmouse_setcursor");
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
    h->ui_call("jmouse_setcursor_surface");
    if (surface && h->surfaces.destroyed(surface)) {
        h->violate("freed-object-use", "jmouse_setcursor_surface with a destroyed surface");
        return;
    }
    if (!surface || !h->surfaces.live(surface)) {
        return;  // no picture, no cursor
    }
    Cursor c;
    c.kind = Cursor::Kind::Image;
    c.hot_x = xHotSpot;
    c.hot_y = yHotSpot;
    c.image_width = surface->width;
    c.image_height = surface->height;
    c.pixels = std::make_shared<const std::vector<unsigned char>>(surface->pixels);
    apply_cursor(h, patcherview, box, c, "jmouse_setcursor_surface");
}

void jmouse_setposition_view(t_object* patcherview, double cx, double cy) {
    Host::Impl* h = current_impl();
    if (!h) {
        return;
    }
    h->ui_call("jmouse_setposition_view");
    if (!h->object(patcherview, "jmouse_setposition_view")) {
        return;
    }
    View* v = h->view_of(patcherview);
    if (!v) {
        return;
    }
    Point o = h->view_origin(v);
    h->move_pointer({o.x + cx, o.y + cy}, v, nullptr, true);
}

void jmouse_setposition_box(t_object* patcherview, t_object* box, double bx, double by) {
    Host::Impl* h = current_impl();
    if (!h) {
        return;
    }
    h->ui_call("jmouse_setposition_box");
    if (!h->object(patcherview, "jmouse_setposition_box (view)") || !h->object(box, "jmouse_setposition_box")) {
        return;
    }
    View* v = h->view_of(patcherview);
    Box* b = h->box_of(box);
    if (!v || !b) {
        return;
    }
    Point o = h->view_origin(v);
    Rect r = b->impl().get_rect();
    h->move_pointer({o.x + r.x + bx, o.y + r.y + by}, v, b, true);
}

void jmouse_setposition_global(int x, int y) {
    Host::Impl* h = current_impl();
    if (!h) {
        return;
    }
    h->ui_call("jmouse_setposition_global");
    h->move_pointer({(double)x, (double)y}, nullptr, nullptr, true);
}

void jpopupmenu_closeall(void) {
    Host::Impl* h = current_impl();
    if (!h) {
        return;
    }
    h->ui_call("jpopupmenu_closeall");
    int closed = h->menus;
    h->menus = 0;
    h->log_state({StateChange::Kind::menus_closed, nullptr, nullptr, std::to_string(closed)});
}

#if !defined(_WIN32)
int ShowCursor(int bShow) {
    Host::Impl* h = current_impl();
    if (!h) {
        return 0;
    }
    h->ui_call("ShowCursor");
    h->show_counter += bShow ? 1 : -1;
    h->log_state({StateChange::Kind::cursor_visibility, nullptr, nullptr, std::to_string(h->show_counter)});
    return h->show_counter;
}
#endif

}  // extern "C"

namespace headless {

// On Windows a module calls the system's own ShowCursor, which this host
// does not see: it reads the counter after each step instead (one call up
// and one down return it and leave it as it was) and logs a change as the
// other build logs each call.
int system_display_counter() {
#if defined(_WIN32)
    ShowCursor(1);
    return ShowCursor(0);
#else
    return 0;
#endif
}

void Host::Impl::start_display_counter() {
    initial_display_counter = system_display_counter();
    show_counter = initial_display_counter;
}

void Host::Impl::move_pointer(Point at, const View* v, const Box* b, bool log) {
    pointer = at;
    if (log) {
        log_state({StateChange::Kind::pointer_moved, b, v, format_point(at.x, at.y)});
    }
}

// The host hides the cursor for a drag the way the system does, through the
// display counter, so it nests with hidecursor and showcursor.
void Host::Impl::set_drag_hidden(bool hidden, const View* v, const Box* b) {
    if (drag_hidden == hidden) {
        return;
    }
    drag_hidden = hidden;
#if defined(_WIN32)
    show_counter = ShowCursor(hidden ? 0 : 1);
#else
    show_counter += hidden ? -1 : 1;
#endif
    log_state({StateChange::Kind::cursor_visibility, b, v, std::to_string(show_counter)});
}

void Host::Impl::restore_display_counter() {
#if defined(_WIN32)
    // The system's counter outlives this host: leave it as it was found.
    for (int now = system_display_counter(); now != initial_display_counter;) {
        now = ShowCursor(now < initial_display_counter ? 1 : 0);
    }
#endif
}

void Host::Impl::poll_display_counter() {
#if defined(_WIN32)
    const int now = system_display_counter();
    if (now != show_counter) {
        show_counter = now;
        log_state({StateChange::Kind::cursor_visibility, nullptr, nullptr, std::to_string(show_counter)});
    }
#endif
}

}  // namespace headless
