#include "commands/commands.h"
#include "commands/select_view.h"
#include "layer/deferral.h"
#include "layer/events.h"
#include "relay/relay_forms.h"
#include "relay/skeleton.h"

namespace {

// The event as the values after its name give it, absent ones defaulted.
t_event injected(e_event_kind kind, t_object* view, t_host_long argc, const t_atom* argv) {
    t_event e = {.kind = kind, .view = view};
    form_of(kind).inject(e, argc, argv, event_row(kind).send.absent_xy);
    return e;
}

// The bound target, looked up on need; without a name to look up, says so.
t_object* send_target(t_zelvane* x) {
    t_object* target = target_on_need(x, true).target;
    if (!target && x->target_name == zelvane_common->s_nothing) {
        object_error((t_object*)x, "there's no target object specified");
    }
    return target;
}

// On the main thread: the target's own handler runs here.
void send_injected(t_zelvane* x, t_symbol* s, short argc, t_atom* argv) {
    const e_event_kind kind = event_kind_named(s);
    if (kind == EVENT_KIND_COUNT) {
        return;
    }
    const t_event_row* row = &event_row(kind);
    t_object* target = send_target(x);
    if (!target) {
        return;
    }
    if (argc < row->send.min_argc) {
        object_error((t_object*)x, "%s", row->send.error);
        return;
    }
    t_object* view = select_view(x, nullptr);
    // A target handed a null view would have nowhere to draw or ask.
    if (!view) {
        object_error((t_object*)x, "problem getting the patcherview");
        return;
    }
    // Injection never takes the multitouch form.
    const t_event e = injected(kind, view, argc, argv);
    relay_in_form(target, e, e.kind, e.pt, e.modifiers, false);
}

}  // namespace

void zelvane_send(t_zelvane* x, t_symbol*, t_host_long argc, t_atom* argv) {
    if (argc <= 0 || !argv) {
        object_error((t_object*)x, "missing args");
        return;
    }
    t_symbol* event = atom_gettype(argv) == A_SYM ? atom_getsym(argv) : nullptr;
    // A number or the empty symbol would reach the target as a nameless
    // message; refused before the look-up, so it binds nothing either.
    if (!event || event == zelvane_common->s_nothing) {
        object_error((t_object*)x, "send: the first argument must be a message name");
        return;
    }
    const e_event_kind kind = event_kind_named(event);
    if (kind != EVENT_KIND_COUNT && event_row(kind).send.min_argc > 0) {
        // A target's UI handler belongs to the main thread: there it runs at
        // once, from any other it waits in the queue with what it reads.
        const short atoms = form_of(kind).send_atoms;
        const short kept = (short)(argc < atoms ? argc : atoms);
        defer_guarded<send_injected>(x, event, kept, argv);
        return;
    }
    t_object* target = send_target(x);
    if (!target) {
        return;
    }
    object_method_typed(target, event, argc - 1, argc > 1 ? argv + 1 : nullptr, nullptr);
}
