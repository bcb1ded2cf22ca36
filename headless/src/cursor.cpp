// Cursor and pointer: cursors per view and per box, the pointer's screen
// position, the system cursor's display counter, and popup menus.
#include "console.h"
#include "cursors.h"
#include "headless/menu_api.h"
#include "host_impl.h"
#include "objects.h"
#include "patchers.h"
#include "symbols.h"
#include "system_cursor.h"

namespace headless {
// Each box or view keeps one entry, so a new cursor replaces the earlier one. The view counts only
// when b is null.
void Cursors::set_cursor(const Box* b, const View* v, const Cursor& c) {
    if (b) {
        box_cursors_[b] = c;
    } else {
        view_cursors_[v] = c;
    }
}

Cursor Box::cursor() const {
    return impl_->host->cursors.cursor_of(this);
}

// On Windows the system's counter is read afresh, so calls a module made directly to the system
// are included; elsewhere the host's own count is the answer.
int Host::show_cursor_counter() const {
#if defined(_WIN32)
    return system_display_counter();
#else
    return impl_->cursors.show_counter();
#endif
}

bool Host::drag_cursor_hidden() const {
    return impl_->cursors.drag_hidden();
}

// The cursor shows while the counter is zero or more. From 0, two hides lead to -2, and a single
// show brings it only to -1, still hidden.
bool Host::cursor_visible() const {
    return show_cursor_counter() >= 0;
}

Point Host::pointer_position() const {
    return impl_->cursors.pointer();
}

int Host::open_menus() const {
    return impl_->cursors.menus();
}

void Host::open_menu() {
    impl_->cursors.open_menu();
}

}  // namespace headless

using namespace headless;

struct t_jpopupmenu {
    Cursors::Menu state;
};

extern "C" {

void jmouse_setposition_global(int x, int y) {
    Host::Impl* h = current_impl();
    if (!h) {
        return;
    }
    h->console.ui_call("jmouse_setposition_global");
    // These are screen coordinates already, so no origin is added and the log entry names no view
    // or box.
    h->cursors.move_pointer({(double)x, (double)y}, nullptr, nullptr, true);
}

void jpopupmenu_closeall(void) {
    Host::Impl* h = current_impl();
    if (!h) {
        return;
    }
    h->console.ui_call("jpopupmenu_closeall");
    int closed = h->cursors.close_menus();
    h->console.log_state({StateChange::Kind::menus_closed, nullptr, nullptr, std::to_string(closed)});
}

t_jpopupmenu* jpopupmenu_create(void) {
    Host::Impl* h = current_impl();
    if (!h) {
        return nullptr;
    }
    h->console.ui_call("jpopupmenu_create");
    return new t_jpopupmenu;
}

void jpopupmenu_destroy(t_jpopupmenu* menu) {
    Host::Impl* h = current_impl();
    if (!menu) {
        return;
    }
    if (h) {
        h->console.ui_call("jpopupmenu_destroy");
        h->cursors.put_away(menu->state);
    }
    delete menu;
}

int jpopupmenu_popup(t_jpopupmenu* menu, t_pt, int) {
    Host::Impl* h = current_impl();
    if (!h || !menu) {
        return 0;
    }
    h->console.ui_call("jpopupmenu_popup");
    h->cursors.pop_up(menu->state);
    return 0;
}

int jpopupmenu_isopen(t_jpopupmenu* menu) {
    Host::Impl* h = current_impl();
    if (!h || !menu) {
        return 0;
    }
    return h->cursors.menu_open(menu->state) ? 1 : 0;
}

#if !defined(_WIN32)
int ShowCursor(int bShow) {
    Host::Impl* h = current_impl();
    if (!h) {
        return 0;
    }
    h->console.ui_call("ShowCursor");
    return h->cursors.show(bShow != 0);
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
    // The step up comes first, so a counter at 0 goes to 1 and back and does not dip below zero,
    // which would hide the cursor. The second call returns the value found at the start.
    ShowCursor(1);
    return ShowCursor(0);
#else
    return 0;
#endif
}

#if !defined(_WIN32)
// Each call moves the counter by one without a limit in either direction, and is logged with the
// value it leads to.
int Cursors::show(bool shown) {
    show_counter_ += shown ? 1 : -1;
    host_.console.log_state({StateChange::Kind::cursor_visibility, nullptr, nullptr, std::to_string(show_counter_)});
    return show_counter_;
}
#endif

int Cursors::close_menus() {
    int closed = menus_;
    menus_ = 0;
    ++closings_;
    return closed;
}

void Cursors::pop_up(Menu& m) {
    if (!menu_open(m)) {
        m.open = true;
        m.closings = closings_;
        ++menus_;
    }
}

void Cursors::put_away(Menu& m) {
    if (menu_open(m)) {
        --menus_;
    }
    m.open = false;
}

// Has to run before anything moves the counter: restore_display_counter steps back to the value
// kept here, and poll_display_counter compares against the running one.
void Cursors::start_display_counter() {
    initial_display_counter_ = system_display_counter();
    show_counter_ = initial_display_counter_;
}

// Logs the stored position, so move_pointer sets pointer_ before it calls this.
void Cursors::log_pointer(const View* v, const Box* b) {
    host_.console.log_state({StateChange::Kind::pointer_moved, b, v, format_point(pointer_.x, pointer_.y)});
}

// The host hides the cursor for a drag the way the system does, through the
// display counter, so it nests with hidecursor and showcursor.
void Cursors::set_drag_hidden(bool hidden, const View* v, const Box* b) {
    // Asking for the state already in force does nothing. Otherwise two hides in a row would lower
    // the counter twice, and the single show after them would leave the cursor hidden.
    if (drag_hidden_ == hidden) {
        return;
    }
    drag_hidden_ = hidden;
#if defined(_WIN32)
    // Keeping the returned value stops the next poll from taking the host's own step for a
    // module's and logging it again.
    show_counter_ = ShowCursor(hidden ? 0 : 1);
#else
    show_counter_ += hidden ? -1 : 1;
#endif
    host_.console.log_state({StateChange::Kind::cursor_visibility, b, v, std::to_string(show_counter_)});
}

void Cursors::restore_display_counter() {
#if defined(_WIN32)
    // The system's counter outlives this host: leave it as it was found.
    for (int now = system_display_counter(); now != initial_display_counter_;) {
        // ShowCursor moves the counter by one, so this repeats until the first value is back: from
        // -2 to 0 takes two calls.
        now = ShowCursor(now < initial_display_counter_ ? 1 : 0);
    }
#endif
}

void Cursors::poll_display_counter() {
#if defined(_WIN32)
    // Only the net change since the last known value is seen: two hides between polls give one
    // entry, and a hide followed by a show gives none.
    const int now = system_display_counter();
    if (now != show_counter_) {
        show_counter_ = now;
        host_.console.log_state(
            {StateChange::Kind::cursor_visibility, nullptr, nullptr, std::to_string(show_counter_)});
    }
#endif
}

}  // namespace headless
