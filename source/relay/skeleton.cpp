#include "relay/skeleton.h"

namespace {

constexpr int report_outlets = 6;

void send_value(const t_zelvane* x, const t_outlet_value& v) {
    if (v.is_float) {
        outlet_float(x->*v.outlet, v.f);
    } else {
        outlet_int(x->*v.outlet, v.l);
    }
}

}  // namespace

// The report's values leave rightmost outlet first, so the code on outlet 0
// leaves last.
bool send_report(t_zelvane* x, const t_event_pin& pin, const t_event& e, const t_report& r, const t_event_row& row) {
    t_outlet_value values[report_outlets];
    int n = event_forms[(int)row.form].report_values(e, r.pt, values);
    values[n++] = {&t_zelvane::outlet_event, false, 0.0, row.code};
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
