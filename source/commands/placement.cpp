#include "commands/commands.h"
#include "commands/select_view.h"
#include "layer/deferral.h"
#include "layer/module_state.h"

namespace {

void apply_putontop(t_zelvane* x, t_symbol*, short argc, t_atom* argv) {
    t_object* target = x->target_object;
    if (!target) {
        object_post((t_object*)x, "currently not connected to a target object");
        return;
    }
    t_object* view = select_view(x, argc >= 1 ? argv : nullptr);
    if (!view) {
        object_error((t_object*)x, "problem getting the patcherview");
        return;
    }
    t_rect rect = {0, 0, 0, 0};
    // Without the target's rectangle there is nothing sound to move to.
    if (jbox_get_rect_for_view(target, view, &rect) != MAX_ERR_NONE) {
        return;
    }
    jbox_set_rect_for_view((t_object*)x, view, &rect);
    object_method(x, zelvane_common->s_bringtofront);
}

}  // namespace

// Moving boxes is UI work, so it runs on the main thread; only the view
// number is worth copying.
void zelvane_putontop(t_zelvane* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    short kept = argc >= 1 ? 1 : 0;
    defer_guarded<apply_putontop>(x, s, kept, kept ? argv : nullptr);
}
