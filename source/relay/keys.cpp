#include "layer/module_state.h"
#include "relay/handlers.h"
#include "relay/relay_forms.h"
#include "relay/report.h"
#include "target/binding.h"

namespace {

// key and keyup differ only in their symbol, code and switches. The
// switches are named, not passed by value: the report runs the patch, which
// may change them before the relay reads them.
long key_event(t_zelvane* x, t_symbol* event, e_event_code code, char t_zelvane::*pass, char t_zelvane::*out,
               t_object* patcherview, int32_t keycode, int32_t modifiers, int32_t textcharacter) {
    if (relay_in_progress(x) || !resolve_lazily(x, x->*pass)) {
        return 0;
    }
    // The host asks whether the key was used: it was when the patch heard
    // it or the target was handed it.
    long used = 0;
    if (x->*out) {
        report_key(x, code, keycode, modifiers, textcharacter);
        used = 1;
    }
    if (t_object* target = relay_target(x, x->*pass)) {
        t_relay_scope relaying(x);
        relay_key(target, event, patcherview, keycode, modifiers, textcharacter);
        used = 1;
    }
    return used;
}

}  // namespace

long zelvane_key(t_zelvane* x, t_object* patcherview, int32_t keycode, int32_t modifiers, int32_t textcharacter) {
    return key_event(x, zelvane_common->s_key, EVENT_KEY, &t_zelvane::pass_key, &t_zelvane::out_key, patcherview,
                     keycode, modifiers, textcharacter);
}

long zelvane_keyup(t_zelvane* x, t_object* patcherview, int32_t keycode, int32_t modifiers, int32_t textcharacter) {
    return key_event(x, zelvane_sym.keyup, EVENT_KEYUP, &t_zelvane::pass_keyup, &t_zelvane::out_keyup, patcherview,
                     keycode, modifiers, textcharacter);
}
