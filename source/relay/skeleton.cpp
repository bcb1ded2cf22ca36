#include "relay/skeleton.h"


namespace {

constexpr int report_outlets = 6;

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
int report_values(const t_event& e, const t_report& r, const t_event_row& row, t_outlet_value* v) {
    int n = 0;
    switch (row.form) {
    case t_event_form::wheel:
        v[n++] = float_value(&t_zelvane::outlet_wheel_y, e.dy);
        v[n++] = float_value(&t_zelvane::outlet_wheel_x, e.dx);
        [[fallthrough]];
    case t_event_form::pointer:
        v[n++] = int_value(&t_zelvane::outlet_modifiers, e.modifiers);
        v[n++] = float_value(&t_zelvane::outlet_y, r.pt.y);
        v[n++] = float_value(&t_zelvane::outlet_x, r.pt.x);
        break;
    case t_event_form::key:
        // Not the order in which the host hands the key values over.
        v[n++] = int_value(&t_zelvane::outlet_modifiers, e.modifiers);
        v[n++] = float_value(&t_zelvane::outlet_y, (double)e.textcharacter);
        v[n++] = float_value(&t_zelvane::outlet_x, (double)e.keycode);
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

bool send_report(t_zelvane* x, const t_event_pin& pin, const t_event& e, const t_report& r, const t_event_row& row) {
    t_outlet_value values[report_outlets];
    const int n = report_values(e, r, row, values);
    for (int j = 0; j < n; ++j) {
        if (!layer_survives(pin, [&] { send_value(x, values[j]); })) {
            return false;
        }
    }
    return true;
}

void refuse_deep_relay(t_zelvane* x) {
    t_symbol* name = jbox_get_varname((t_object*)x);
    const char* own = name && name->s_name[0] ? name->s_name : "(no name)";
    object_error((t_object*)x, "layer %s: relay to %s not made: more than %d relays nested through layers", own,
                 x->target_name->s_name, max_relay_depth);
}
