#include "commands/commands.h"
#include "commands/select_view.h"
#include "layer/deferral.h"
#include "layer/module_state.h"
#include "relay/skeleton.h"

namespace {

void apply_setcursorpos(t_zelvane* x, t_symbol* s, short argc, t_atom* argv) {
    if (argc < 2) {
        object_error((t_object*)x, "setcursor: missing args (x,y)");
        return;
    }
    // Checked for the screen too, which has no use for the view: a wrong
    // view number is refused the same way by all four.
    t_object* view = select_view(x, argc >= 3 ? argv + 2 : nullptr);
    if (!view) {
        object_error((t_object*)x, "problem getting the patcherview");
        return;
    }
    if (s == zelvane_sym.setcursorpos_screen) {
        jmouse_setposition_global((int)atom_getlong(argv), (int)atom_getlong(argv + 1));
        return;
    }
    double px = atom_getfloat(argv);
    double py = atom_getfloat(argv + 1);
    if (s == zelvane_sym.setcursorpos_patcher) {
        jmouse_setposition_view(view, px, py);
    } else if (s == zelvane_sym.setcursorpos_box) {
        jmouse_setposition_box(view, x->own_box, px, py);
    } else if (s == zelvane_sym.setcursorpos_targetbox) {
        if (!x->target_object && x->target_name == zelvane_common->s_nothing) {
            object_error((t_object*)x, "there's no target object available");
            return;
        }
        if (t_object* target = target_on_need(x, true).target) {
            jmouse_setposition_box(view, target, px, py);
        }
    }
}

}  // namespace

// Moving the pointer is UI work, so it runs on the main thread; nothing
// beyond x, y and the view number is read, so nothing more is copied.
void zelvane_setcursorpos(t_zelvane* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    short kept = (short)(argc < 0 ? 0 : argc > 3 ? 3 : argc);
    defer_guarded<apply_setcursorpos>(x, s, kept, kept ? argv : nullptr);
}
