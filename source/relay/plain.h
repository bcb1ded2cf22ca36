// The handlers of the kinds that add no steps of their own to the road, one
// for each form of event: such a kind's row names the one of its form.
#pragma once

#include "relay/skeleton.h"

inline constexpr t_event_steps plain_steps = {true, nullptr, nullptr, nullptr, nullptr};

template <e_event_kind kind>
void plain_pointer(t_zelvane* x, t_object* patcherview, t_pt pt, int32_t modifiers) {
    run_event<plain_steps>(x, pointer_event(kind, patcherview, pt, modifiers));
}

template <e_event_kind kind>
void plain_focus(t_zelvane* x, t_object* patcherview) {
    run_event<plain_steps>(x, {.kind = kind, .view = patcherview});
}

// The host asks whether the key was used: it was when the patch heard it or
// the target was handed it.
template <e_event_kind kind>
t_host_long plain_key(t_zelvane* x, t_object* patcherview, int32_t keycode, int32_t modifiers,
                      int32_t textcharacter) {
    const t_event e = {
        .kind = kind, .view = patcherview, .modifiers = modifiers, .keycode = keycode, .textcharacter = textcharacter};
    return run_event<plain_steps>(x, e) ? 1 : 0;
}
