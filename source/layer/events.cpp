#include "layer/events.h"

#include "layer/host_method.h"
#include "relay/handlers.h"
#include "relay/plain.h"

namespace {

using cs = t_common_symbols_table;

}  // namespace

#define SEND(atoms, error, absent) {atoms, error, absent}
#define OUT_SWITCH(name, order) {"out_" #name, offsetof(t_zelvane, out_##name), "to outlet", order}
#define EVENT_KIND(KIND, name, symbol, code, form, pass_label, pass_order, out_order, mt, on_instance, handler, \
                   send)                                                                                        \
    {#name, symbol, code, t_event_form::form,                                                                   \
     {"pass_" #name, offsetof(t_zelvane, pass_##name), pass_label, pass_order}, OUT_SWITCH(name, out_order), mt, \
     on_instance, as_method(handler), send},
#define EVENT_KIND_UNDER(KIND, name, symbol, code, form, under, out_order, mt, on_instance, handler, send) \
    {#name, symbol, code, t_event_form::form, {nullptr, offsetof(t_zelvane, pass_##under), nullptr, 0},  \
     OUT_SWITCH(name, out_order), mt, on_instance, as_method(handler), send},

const t_event_row zelvane_events[EVENT_KIND_COUNT] = {
#include "layer/event_kinds.def"
};

#undef OUT_SWITCH
#undef SEND

t_event_symbols zelvane_event_symbols[EVENT_KIND_COUNT] = {};

// A name not in the host's table was interned at load already, or is
// interned now; the host hands back the same symbol for the same name.
void event_symbols_find() {
    for (int k = 0; k < EVENT_KIND_COUNT; ++k) {
        const t_event_row& row = zelvane_events[k];
        zelvane_event_symbols[k] = {row.common ? zelvane_common->*row.common : gensym(row.name),
                                    row.mt ? gensym(row.mt) : nullptr};
    }
}

e_event_kind event_kind_named(t_symbol* s) {
    for (int k = 0; k < EVENT_KIND_COUNT; ++k) {
        if (zelvane_event_symbols[k].event == s) {
            return (e_event_kind)k;
        }
    }
    return EVENT_KIND_COUNT;
}
