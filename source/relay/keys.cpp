#include "relay/handlers.h"
#include "relay/skeleton.h"

namespace {

constexpr t_event_steps key_steps = {true, nullptr, nullptr, nullptr, nullptr};

// The host asks whether the key was used: it was when the patch heard it or
// the target was handed it.
t_host_long key_event(t_zelvane* x, e_event_kind kind, t_object* patcherview, int32_t keycode, int32_t modifiers,
               int32_t textcharacter) {
    const t_event e = {
        .kind = kind, .view = patcherview, .modifiers = modifiers, .keycode = keycode, .textcharacter = textcharacter};
    return run_event<key_steps>(x, e) ? 1 : 0;
}

}  // namespace

t_host_long zelvane_key(t_zelvane* x, t_object* patcherview, int32_t keycode, int32_t modifiers, int32_t textcharacter) {
    return key_event(x, EVENT_KIND_KEY, patcherview, keycode, modifiers, textcharacter);
}

t_host_long zelvane_keyup(t_zelvane* x, t_object* patcherview, int32_t keycode, int32_t modifiers, int32_t textcharacter) {
    return key_event(x, EVENT_KIND_KEYUP, patcherview, keycode, modifiers, textcharacter);
}
