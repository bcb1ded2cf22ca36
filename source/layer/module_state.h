// Written once by ext_main, read-only afterwards.
#pragma once

#include "host/host.h"

// All null until intern_symbols runs near the end of ext_main; handlers compare incoming symbols
// with these by pointer.
struct t_zelvane_symbols {
    t_symbol* keyup;
    t_symbol* mt_mousedrag;
    t_symbol* mt_mousedragdelta;
    t_symbol* mt_mousedown;
    t_symbol* mt_mouseup;
    t_symbol* mt_mouseenter;
    t_symbol* mt_mouseleave;
    t_symbol* setcursorpos_patcher;
    t_symbol* setcursorpos_box;
    t_symbol* setcursorpos_screen;
    t_symbol* setcursorpos_targetbox;
    t_symbol* hidecursor;
    t_symbol* showcursor;
    t_symbol* cursor_patcher;
    t_symbol* cursor_all;
    t_symbol* cursor_objects;
    t_symbol* cursor_target;
    t_symbol* ignorewheel;
    t_symbol* isinlive;
    t_symbol* boxcontextmenu;
    // Both keys are looked up in zelvane_new, which gives up the new layer when either look-up
    // fails.
    t_symbol* patcher_key;  // "#P"
    t_symbol* box_key;      // "#B"
};

extern t_common_symbols_table* zelvane_common;
// Set after the class is registered; zelvane_new allocates from it.
extern t_class* zelvane_class;
extern t_zelvane_symbols zelvane_sym;
