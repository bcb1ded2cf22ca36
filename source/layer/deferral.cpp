#include "layer/deferral.h"

#include "layer/module_state.h"

namespace {

t_class* guard_class = nullptr;

std::atomic_ref<int32_t> pending_of(t_deferral_guard* guard) {
    return std::atomic_ref<int32_t>(guard->pending);
}

}  // namespace

void deferral_guard_initclass() {
    guard_class = class_new("zelvane.deferral", nullptr, nullptr, (t_host_long)sizeof(t_deferral_guard), nullptr, 0, 0);
    class_register(zelvane_common->s_nobox, guard_class);
}

t_deferral_guard* deferral_guard_new(t_zelvane* owner) {
    auto* guard = (t_deferral_guard*)object_alloc(guard_class);
    if (guard) {
        guard->owner = owner;
        guard->pending = 0;
    }
    return guard;
}

void deferral_guard_release(t_deferral_guard* guard) {
    if (!guard) {
        return;
    }
    // The owner's events still under way hold the guard from now on.
    if (guard->owner && guard->owner->event_pins > 0) {
        pending_of(guard).fetch_add(guard->owner->event_pins);
    }
    std::atomic_ref<t_zelvane*>(guard->owner).store(nullptr);
    // The owner is gone, so nothing adds work any more; the last pending
    // call, or this call when none is pending, frees the guard.
    if (pending_of(guard).load() == 0) {
        object_free(guard);
    }
}

void deferral_guard_leave(t_deferral_guard* guard) {
    int32_t left = pending_of(guard).fetch_sub(1) - 1;
    if (left == 0 && !std::atomic_ref<t_zelvane*>(guard->owner).load()) {
        object_free(guard);
    }
}

void deferral_guard_add_pending(t_deferral_guard* guard) {
    pending_of(guard).fetch_add(1);
}
