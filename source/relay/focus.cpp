/*
 * Sends focus gains and losses down the shared event road with no steps of their own, only the
 * target look-up on first need.
 */
#include "relay/handlers.h"
#include "relay/skeleton.h"

namespace {

constexpr t_event_steps focus_steps = {true, nullptr, nullptr, nullptr, nullptr};

}  // namespace

void zelvane_focusgained(t_zelvane* x, t_object* patcherview) {
    run_event<focus_steps>(x, {.kind = EVENT_KIND_FOCUSGAINED, .view = patcherview});
}

void zelvane_focuslost(t_zelvane* x, t_object* patcherview) {
    run_event<focus_steps>(x, {.kind = EVENT_KIND_FOCUSLOST, .view = patcherview});
}
