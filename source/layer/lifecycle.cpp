#include "layer/lifecycle.h"

#include <cstddef>
#include <cstring>

#include "layer/deferral.h"
#include "layer/events.h"
#include "layer/module_state.h"
#include "target/binding.h"

namespace {

// Mode 1 leaves out JBOX_HILITE: such a layer never takes the keyboard focus.
constexpr t_host_long flags_mode_1 = JBOX_DRAWFIRSTIN | JBOX_NODRAWBOX | JBOX_DRAWINLAST | JBOX_TRANSPARENT | JBOX_GROWBOTH;
constexpr t_host_long flags_other_modes = flags_mode_1 | JBOX_HILITE;

void clear_fields(t_zelvane* x) {
    // The host hands out poisoned memory. Some fields are read before any
    // path writes them (target_atom through its getter, drag_pos after a
    // press whose look-up failed), so everything after the box starts at zero.
    const size_t start = offsetof(t_zelvane, outlet_event);
    std::memset(reinterpret_cast<char*>(x) + start, 0, sizeof(t_zelvane) - start);
}

void write_defaults(t_zelvane* x) {
    x->target_object = nullptr;
    x->target_name = zelvane_common->s_nothing;
    for (const t_event_row& row : zelvane_events) {
        switch_set(x, row.pass, 1);
        switch_set(x, row.out, 1);
    }
    x->last_hover = {-32000.0, -32000.0};
    x->ignorewheel = 0;
    x->force_shift_drag = 0;
    x->dragdelta = 0;
    x->wheel_delta_clip = 0;
    x->draghide = 0;
    x->target_multitouch = 0;
    x->ready = 0;
}

void make_outlets(t_zelvane* x) {
    // Each new outlet goes to the left of the others: make them right to left.
    x->outlet_wheel_y = floatout(x);
    x->outlet_wheel_x = floatout(x);
    x->outlet_modifiers = intout(x);
    x->outlet_y = floatout(x);
    x->outlet_x = floatout(x);
    x->outlet_event = intout(x);
}

// A half-built layer is released whole: object_free runs our destructor,
// which ends the guard, so nothing queued during creation runs on it.
void* abandon(t_zelvane* x, const char* why) {
    object_error((t_object*)x, "%s", why);
    object_free(x);
    return nullptr;
}

}  // namespace

void* zelvane_new(t_symbol* s, t_host_long argc, t_atom* argv) {
    t_dictionary* d = object_dictionaryarg(argc, argv);
    if (!d) {
        return nullptr;
    }

    auto* x = (t_zelvane*)object_alloc(zelvane_class);
    clear_fields(x);
    x->guard = deferral_guard_new(x);
    write_defaults(x);

    // The wheel handler belongs to the instance and only the ignorewheel
    // setter adds it; make sure the attribute pass below calls that setter.
    if (!dictionary_hasentry(d, zelvane_sym.ignorewheel)) {
        dictionary_appendlong(d, zelvane_sym.ignorewheel, 0);
    }

    t_atom_long mode = 0;
    dictionary_getlong(d, zelvane_common->s_mode, &mode);
    x->mode = (char)mode;

    jbox_new(&x->box, (unsigned char)x->mode == 1 ? flags_mode_1 : flags_other_modes, argc, argv);
    x->box.b_firstin = (t_object*)x;
    make_outlets(x);
    jbox_ready(&x->box);

    attr_dictionary_process(x, d);
    // Nothing reads mode after the box is made.
    object_attr_setdisabled((t_object*)x, zelvane_common->s_mode, 1);

    if (object_obex_lookup(x, zelvane_sym.patcher_key, &x->patcher) != MAX_ERR_NONE) {
        return abandon(x, "failed to get the patcher containing this object");
    }
    if (object_obex_lookup(x, zelvane_sym.box_key, &x->own_box) != MAX_ERR_NONE) {
        return abandon(x, "failed to get the box containing this object");
    }

    // Queued behind whatever the attribute setters queued above.
    defer_low_guarded<mark_ready>(x, s, 0, nullptr);
    return x;
}

void mark_ready(t_zelvane* x, t_symbol*, short, t_atom*) {
    x->ready = 1;
}

void zelvane_free(t_zelvane* x) {
    // A target that announced its end was let go in notify already.
    unbind_target(x);
    deferral_guard_release(x->guard);
    x->guard = nullptr;
    jbox_free(&x->box);
}

void zelvane_assist(t_zelvane*, void*, t_host_long kind, t_host_long index, char* text) {
    static const char* const outlet_texts[] = {
        "event type", "pos x / keycode", "pos y / textcharacter", "modifiers", "wheel delta x", "wheel delta y",
    };
    const t_host_long size = 256;  // what the host guarantees
    if (kind == ASSIST_INLET) {
        strncpy_zero(text, "In 1", size);
    } else if (index >= 0 && index < (t_host_long)(sizeof(outlet_texts) / sizeof(outlet_texts[0]))) {
        strncpy_zero(text, outlet_texts[index], size);
    }
}
