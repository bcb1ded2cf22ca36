#include "relay/skeleton.h"

#include "relay/relay_forms.h"
#include "target/binding.h"

namespace {

constexpr int outlet_count = 6;

// One value on its way out of the layer.
struct t_outlet_value {
    void* t_zelvane::*outlet;
    bool is_float;
    double f;
    t_atom_long l;
};

t_outlet_value int_value(void* t_zelvane::*outlet, t_atom_long l) {
    return {outlet, false, 0.0, l};
}

t_outlet_value float_value(void* t_zelvane::*outlet, double f) {
    return {outlet, true, f, 0};
}

// The report's values, rightmost outlet first, so the code on outlet 0
// leaves last. Returns their count.
int report_values(const t_event& r, t_outlet_value* v) {
    const t_event_row& row = event_row(r.kind);
    int n = 0;
    switch (row.form) {
    case t_event_form::wheel:
        v[n++] = float_value(&t_zelvane::outlet_wheel_y, r.dy);
        v[n++] = float_value(&t_zelvane::outlet_wheel_x, r.dx);
        [[fallthrough]];
    case t_event_form::pointer:
        v[n++] = int_value(&t_zelvane::outlet_modifiers, r.modifiers);
        v[n++] = float_value(&t_zelvane::outlet_y, r.pt.y);
        v[n++] = float_value(&t_zelvane::outlet_x, r.pt.x);
        break;
    case t_event_form::key:
        // Not the order in which the host hands the key values over.
        v[n++] = int_value(&t_zelvane::outlet_modifiers, r.modifiers);
        v[n++] = float_value(&t_zelvane::outlet_y, (double)r.textcharacter);
        v[n++] = float_value(&t_zelvane::outlet_x, (double)r.keycode);
        break;
    case t_event_form::focus:
        break;
    }
    v[n++] = int_value(&t_zelvane::outlet_event, row.code);
    return n;
}

void send_value(const t_zelvane* x, const t_outlet_value& v) {
    if (v.is_float) {
        outlet_float(x->*v.outlet, v.f);
    } else {
        outlet_int(x->*v.outlet, v.l);
    }
}

}  // namespace

bool relay_to_target(t_zelvane* x, const t_deferral_pin& pin, t_object* target, const t_event& r) {
    const bool multitouch = x->target_multitouch != 0;
    x->relaying = 1;
    if (!layer_survives(pin, [&] { relay_in_form(target, r, multitouch); })) {
        return false;
    }
    x->relaying = 0;
    return true;
}

bool run_event(t_zelvane* x, const t_event_steps& steps, const t_event& given) {
    // Our own relay has come back to us round a ring of layers.
    if (x->relaying) {
        return false;
    }
    const t_event_row& row = event_row(given.kind);
    t_deferral_pin pin(x);
    if (steps.lazy && !resolve_lazily(x, switch_on(x, row.pass))) {
        return false;
    }

    t_event e = given;
    t_event reports[max_reports];
    int count = 1;
    if (steps.before) {
        count = steps.before(x, e, reports);
    } else {
        reports[0] = e;
    }

    bool heard = false;
    for (int i = 0; i < count; ++i) {
        // Read at its turn: the report before it has run the patch.
        if (!switch_on(x, event_row(reports[i].kind).out)) {
            continue;
        }
        heard = true;
        t_outlet_value values[outlet_count];
        const int n = report_values(reports[i], values);
        for (int j = 0; j < n; ++j) {
            if (!layer_survives(pin, [&] { send_value(x, values[j]); })) {
                return true;
            }
        }
    }

    // The reports ran the patch, which may have re-targeted the layer or
    // switched the relay off.
    t_object* target = switch_on(x, row.pass) ? x->target_object : nullptr;
    if (target) {
        heard = true;
        const t_event r = steps.relayed ? steps.relayed(x, e) : e;
        if (!relay_to_target(x, pin, target, r)) {
            return true;
        }
        if (steps.after_relay && !layer_survives(pin, [&] { steps.after_relay(x, e); })) {
            return true;
        }
    }
    if (steps.after) {
        steps.after(x, e, target != nullptr);
    }
    return heard;
}

t_event drag_relayed(const t_zelvane* x, const t_event& e, t_pt position) {
    t_event r = e;
    if (x->force_shift_drag) {
        r.modifiers |= eShiftKey;
    }
    if (x->dragdelta) {
        r.kind = EVENT_KIND_MOUSEDRAGDELTA;
        r.pt = e.movement;
    } else {
        r.kind = EVENT_KIND_MOUSEDRAG;
        r.pt = position;
    }
    return r;
}
