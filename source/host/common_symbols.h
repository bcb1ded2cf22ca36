// The host's table of predefined symbols, fetched once with
// common_symbols_gettable and compared by identity.
#pragma once

#include "max_types.h"

struct t_common_symbols_table {
    t_symbol* s_nothing;            // the empty symbol
    t_symbol* s_bang;
    t_symbol* s_int;
    t_symbol* s_float;
    t_symbol* s_list;
    t_symbol* s_anything;
    t_symbol* s_set;
    t_symbol* s_get;
    t_symbol* s_box;                // the box class name space
    t_symbol* s_nobox;              // the name space of classes without a box
    t_symbol* s_mode;

    // event names
    t_symbol* s_mousedown;
    t_symbol* s_mouseup;
    t_symbol* s_mousedrag;
    t_symbol* s_mousedragdelta;
    t_symbol* s_mouseenter;
    t_symbol* s_mouseleave;
    t_symbol* s_mousemove;
    t_symbol* s_mousewheel;
    t_symbol* s_mousedoubleclick;
    t_symbol* s_focusgained;
    t_symbol* s_focuslost;
    t_symbol* s_key;

    // patchers and boxes
    t_symbol* s_getnamedbox;        // patcher: box by scripting name, or null
    t_symbol* s_getview;            // patcher: view by number, or null
    t_symbol* s_bringtofront;       // box: move to the front of the drawing order
    t_symbol* s_varname;            // box attribute holding the scripting name
    t_symbol* s_patching_rect;

    // notifications and attachment
    t_symbol* s_free;               // the sender is being freed
    t_symbol* s_attr_modified;      // an attribute of the sender changed; data: the attribute
    t_symbol* s_getname;            // attribute: its name symbol
    t_symbol* s_attach;             // a name space for attachments by pointer

    // attribute building
    t_symbol* s_char;
    t_symbol* s_long;
    t_symbol* s_float32;
    t_symbol* s_float64;
    t_symbol* s_symbol;
    t_symbol* s_atom;
    t_symbol* s_object;
    t_symbol* s_rect;
    t_symbol* s_setmethod;
    t_symbol* s_gettype;
    t_symbol* s_style;
    t_symbol* s_label;
    t_symbol* s_save;
    t_symbol* s_category;
    t_symbol* s_order;
    t_symbol* s_default;
};
