/*
 * Posts a report on the bound target to the console: its names, then which drag messages it
 * answers, then its value. Without a target it says so and stops. The value comes last, since
 * asking for it runs the target's code, after which x may be gone.
 */
#include "commands/commands.h"
#include "layer/module_state.h"
#include "relay/skeleton.h"

namespace {

const char* name_text(const t_symbol* s) {
    // A null symbol or a null s_name becomes empty text, so the %s in the posts below never gets a
    // null pointer.
    return s && s->s_name ? s->s_name : "";
}

const char* yes_no(bool yes) {
    return yes ? "YES" : "NO";
}

void targetinfo_value(t_zelvane* x, t_object* target) {
    t_host_long count = 0;
    t_atom* value = nullptr;
    // The target's own code answers, and may free us.
    t_deferral_pin pin(x);
    if (!layer_survives(pin, [&] { object_getvalueof(target, &count, &value); })) {
        if (value) {
            sysmem_freeptr(value);
        }
        // x may be freed by now, so only the local array is released and nothing is posted.
        return;
    }
    if (count <= 0 || !value) {
        if (value) {
            sysmem_freeptr(value);
        }
        object_error((t_object*)x, "getvalue: not supported");
        return;
    }
    t_host_long size = 0;
    char* text = nullptr;
    atom_gettext(count, value, &size, &text, 0);
    object_post((t_object*)x, "getvalue: %s", text ? text : "");
    if (text) {
        sysmem_freeptr(text);
    }
    sysmem_freeptr(value);
}

}  // namespace

// Describes the binding as it stands: looking the name up here would
// change what is being described.
void zelvane_targetinfo(t_zelvane* x, t_symbol*, t_host_long, t_atom*) {
    t_object* self = (t_object*)x;
    object_post(self, "Target Info:");
    t_object* target = x->target_object;
    if (!target) {
        object_post(self, "currently not connected to a target object");
        return;
    }
    object_post(self, "varname: %s", name_text(jbox_get_varname(target)));
    object_post(self, "maxclass: %s", name_text(object_classname(target)));

    // These look-ups only ask whether the target has a method; none is called. A target with
    // mt_mousedrag alone gets YES for multitouch and default drag, NO for delta drag.
    bool mt_down = zgetfn(target, zelvane_sym.mt_mousedown) != nullptr;
    bool mt_drag = zgetfn(target, zelvane_sym.mt_mousedrag) != nullptr;
    bool drag = zgetfn(target, zelvane_common->s_mousedrag) != nullptr;
    bool delta = zgetfn(target, zelvane_common->s_mousedragdelta) != nullptr;
    bool mt_delta = zgetfn(target, zelvane_sym.mt_mousedragdelta) != nullptr;
    object_post(self, "multitouch: %s", yes_no(mt_down || mt_drag));
    object_post(self, "default drag: %s", yes_no(drag || mt_drag));
    object_post(self, "delta drag: %s", yes_no(delta || mt_delta));

    targetinfo_value(x, target);
}
