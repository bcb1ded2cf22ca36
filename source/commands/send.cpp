#include "commands/commands.h"
#include "commands/select_view.h"
#include "layer/deferral.h"
#include "layer/events.h"
#include "relay/relay_forms.h"
#include "relay/skeleton.h"

namespace {

// How many atoms, from the event name on, a kind's injection reads.
short atoms_read(t_event_form form) {
    switch (form) {
    case t_event_form::pointer:
    case t_event_form::key:
        return 4;
    case t_event_form::wheel:
        return 6;
    case t_event_form::focus:
        break;
    }
    return 1;
}

double float_at(t_host_long argc, const t_atom* argv, t_host_long i, double absent) {
    return i < argc ? atom_getfloat(argv + i) : absent;
}

int32_t int_at(t_host_long argc, const t_atom* argv, t_host_long i) {
    return i < argc ? (int32_t)atom_getlong(argv + i) : 0;
}

// The event as the values after its name give it, absent ones defaulted.
// Positions follow the outlets of a report: 1 is x or the key code, 2 is y
// or the text character, 3 the modifiers.
t_event injected(e_event_kind kind, t_object* view, t_host_long argc, const t_atom* argv) {
    const t_event_row& row = event_row(kind);
    t_event e = {.kind = kind, .view = view};
    switch (row.form) {
    case t_event_form::pointer:
        e.pt = {float_at(argc, argv, 1, row.send.absent_xy), float_at(argc, argv, 2, row.send.absent_xy)};
        e.modifiers = int_at(argc, argv, 3);
        break;
    case t_event_form::wheel:
        e.pt = {atom_getfloat(argv + 1), atom_getfloat(argv + 2)};
        e.modifiers = (int32_t)atom_getlong(argv + 3);
        e.dx = atom_getfloat(argv + 4);
        e.dy = atom_getfloat(argv + 5);
        break;
    case t_event_form::key:
        e.keycode = int_at(argc, argv, 1);
        e.textcharacter = int_at(argc, argv, 2);
        e.modifiers = int_at(argc, argv, 3);
        break;
    case t_event_form::focus:
        break;
    }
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
    const t_event_row* row = event_row_named(s);
    if (!row) {
        return;
    }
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
    const t_event e = injected((e_event_kind)(row - zelvane_events), view, argc, argv);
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
    const t_event_row* row = event_row_named(event);
    if (row && row->send.min_argc > 0) {
        // A target's UI handler belongs to the main thread: there it runs at
        // once, from any other it waits in the queue with what it reads.
        const short kept = (short)(argc < atoms_read(row->form) ? argc : atoms_read(row->form));
        defer_guarded<send_injected>(x, event, kept, argv);
        return;
    }
    t_object* target = send_target(x);
    if (!target) {
        return;
    }
    object_method_typed(target, event, argc - 1, argc > 1 ? argv + 1 : nullptr, nullptr);
}
