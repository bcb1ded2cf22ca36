// Cursors and surfaces: the cursor set on each box and each view, the
// pointer's screen position, the system cursor's display counter with the
// drag's hiding, popup menus, and the image surfaces handed to modules.
#pragma once

#include <unordered_map>

#include "common.h"
#include "surfaces.h"

namespace headless {

class Cursors {
public:
    explicit Cursors(Host::Impl& host) : host_(host) {}

    // Where a cursor was set last; unset when never.
    void set_cursor(const Box* b, const View* v, const Cursor& c);
    Cursor cursor_of(const Box* b) const { return find(box_cursors_, b); }
    Cursor cursor_of(const View* v) const { return find(view_cursors_, v); }

    // Inline: every pointer event of a person moves it.
    void move_pointer(Point screen, const View* v, const Box* b, bool log) {
        pointer_ = screen;
        if (log) {
            log_pointer(v, b);
        }
    }
    Point pointer() const { return pointer_; }
    void set_drag_hidden(bool hidden, const View* v, const Box* b);
    bool drag_hidden() const { return drag_hidden_; }

    // The display counter: ShowCursor's work where the host keeps it, the
    // system's as the host finds it, read back and left as it was.
    int show(bool shown);
    int show_counter() const { return show_counter_; }
    void start_display_counter();
    void poll_display_counter();
    void restore_display_counter();

    int menus() const { return menus_; }
    void open_menu() { ++menus_; }
    int close_menus();  // how many were open
    // A module's menu: open while it was opened after the last closing of all.
    struct Menu {
        bool open = false;
        uint64_t closings = 0;
    };
    bool menu_open(const Menu& m) const { return m.open && m.closings == closings_; }
    void pop_up(Menu& m);
    void put_away(Menu& m);

    Surfaces& surfaces() { return surfaces_; }

private:
    void log_pointer(const View* v, const Box* b);

    template <typename K>
    static Cursor find(const std::unordered_map<const K*, Cursor>& m, const K* k) {
        auto it = m.find(k);
        return it == m.end() ? Cursor{} : it->second;
    }

    Host::Impl& host_;
    // Handles are kept until the host goes, so an address names one box or view.
    std::unordered_map<const Box*, Cursor> box_cursors_;
    std::unordered_map<const View*, Cursor> view_cursors_;
    int show_counter_ = 0;
    int initial_display_counter_ = 0;
    bool drag_hidden_ = false;
    Point pointer_{0, 0};
    int menus_ = 0;
    uint64_t closings_ = 0;  // of every menu at once
    Surfaces surfaces_;
};

// The system cursor's display counter where the system keeps one (Windows),
// read without changing it; else 0.
int system_display_counter();

}  // namespace headless
