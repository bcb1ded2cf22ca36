/*
 * Sets the mouse cursor over a patcher view, its boxes, the target or the layer's own box, from a
 * standard cursor number or an image file. A message is first queued with at most four atoms;
 * apply_cursor later turns them into one choice, and the message's name decides where that choice
 * goes. An image surface is owned by the call that loads it and lives until the choice has been
 * applied.
 */
#include "commands/commands.h"
#include "commands/select_view.h"
#include "layer/deferral.h"
#include "layer/module_state.h"

namespace {

// What one cursor message sets: an image when `surface` is given, else a
// standard cursor by number.
struct t_cursor_choice {
    t_jsurface* surface;
    int hot_x;
    int hot_y;
    t_jmouse_cursortype type;
};

void cursor_set_one(t_object* view, t_object* box, const t_cursor_choice& c) {
    if (c.surface) {
        jmouse_setcursor_surface(view, box, c.surface, c.hot_x, c.hot_y);
    } else {
        jmouse_setcursor(view, box, c.type);
    }
}

void cursor_set_boxes(t_zelvane* x, const t_cursor_choice& c) {
    if (!x->patcher) {
        return;
    }
    for (t_object* box = jpatcher_get_firstobject(x->patcher); box; box = jbox_get_nextobject(box)) {
        cursor_set_one(nullptr, box, c);
    }
}

// The view is settled first, so when it can't be found cursor_all leaves the boxes alone too.
// Names not tested here fall through to the layer's own box.
void cursor_apply(t_zelvane* x, t_symbol* s, const t_atom* view_number, const t_cursor_choice& c) {
    if (s == zelvane_sym.cursor_patcher || s == zelvane_sym.cursor_all) {
        t_object* view = select_view(x, view_number);
        if (!view) {
            object_error((t_object*)x, "problem getting the patcherview");
            return;
        }
        cursor_set_one(view, nullptr, c);
        if (s == zelvane_sym.cursor_all) {
            cursor_set_boxes(x, c);
        }
    } else if (s == zelvane_sym.cursor_objects) {
        cursor_set_boxes(x, c);
    } else if (s == zelvane_sym.cursor_target) {
        if (!x->target_object) {
            object_error((t_object*)x, "there's no target object connected");
            return;
        }
        cursor_set_one(nullptr, x->target_object, c);
    } else {
        cursor_set_one(nullptr, x->own_box, c);
    }
}

void cursor_apply_image(t_zelvane* x, t_symbol* s, short argc, const t_atom* argv, const t_atom* view_number) {
    t_symbol* file = atom_getsym(argv);
    char name[512];
    strncpy_zero(name, file && file->s_name ? file->s_name : "", (t_host_long)sizeof(name));
    short path = 0;
    t_fourcc type = 0;
    // Null and 0 for the type list accept any file type, so success here does not mean the file is
    // an image.
    if (locatefile_extended(name, &path, &type, nullptr, 0) != 0) {
        object_error((t_object*)x, "can't find the image file");
        return;
    }
    t_jsurface* surface = jgraphics_image_surface_create_from_file(name, path);
    // Found but not readable: the host must never see a missing surface.
    if (!surface) {
        object_error((t_object*)x, "can't read the image file");
        return;
    }
    t_cursor_choice c = {surface, 0, 0, JMOUSE_CURSOR_NONE};
    // The hot spot needs both coordinates; a file name with just one number keeps 0, 0.
    if (argc >= 3) {
        c.hot_x = (int)atom_getlong(argv + 1);
        c.hot_y = (int)atom_getlong(argv + 2);
    }
    cursor_apply(x, s, view_number, c);
    // Reached after the error returns inside cursor_apply as well, so the surface is released once
    // on each path.
    jgraphics_surface_destroy(surface);
}

}  // namespace

void apply_cursor(t_zelvane* x, t_symbol* s, short argc, t_atom* argv) {
    if (s == zelvane_sym.hidecursor) {
        ShowCursor(0);
        return;
    }
    if (s == zelvane_sym.showcursor) {
        ShowCursor(1);
        return;
    }
    if (argc <= 0 || !argv) {
        return;
    }
    // The view number is the fourth atom for standard cursors too: `7 0 0 2` picks view 2, while
    // `7 2` gives no view number.
    const t_atom* view_number = argc >= 4 ? argv + 3 : nullptr;
    if (atom_gettype(argv) == A_SYM) {
        cursor_apply_image(x, s, argc, argv, view_number);
        return;
    }
    t_cursor_choice c = {nullptr, 0, 0, (t_jmouse_cursortype)atom_getlong(argv)};
    cursor_apply(x, s, view_number, c);
}

// Cursors are the main thread's; positions 0 to 3 are all that
// apply_cursor reads, so only they are copied into the queue.
void zelvane_cursor(t_zelvane* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    short kept = (short)(argc < 0 ? 0 : argc > 4 ? 4 : argc);
    defer_guarded<apply_cursor>(x, s, kept, kept ? argv : nullptr);
}
