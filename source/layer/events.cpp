/*
 * Builds the constant table that ties each event kind to its symbol, report code, switch bytes,
 * handler and send rules, and finds a row again from a symbol. event_row indexes the table
 * directly by kind, so the rows must stand in the order of e_event_kind; the report codes follow
 * another order (mousedown is row 0 but code 1). Symbols are kept as pointers to members because
 * the host's table is known only once ext_main runs, and event_symbol resolves them at call time.
 * Switches are kept as offsets, so the same row works on every layer's record.
 */
#include "layer/events.h"

#include "layer/host_method.h"
#include "relay/handlers.h"

namespace {

using cs = t_common_symbols_table;
using zs = t_zelvane_symbols;

constexpr const char* to_target = "to target object";

}  // namespace

// The kind is both quoted and pasted: PASS(key, ...) gives the attribute name "pass_key" and the
// offset of the field pass_key, so a kind without that field does not compile. Order numbers must
// be above 0 and differ within a group, because list_switches climbs through them and would leave
// out a repeat.
#define PASS(kind, label, order) {"pass_" #kind, offsetof(t_zelvane, pass_##kind), label, order}
#define OUT(kind, order) {"out_" #kind, offsetof(t_zelvane, out_##kind), "to outlet", order}

// Order numbers 1, 2, 13, 29 and 30 are left free.
const t_event_row zelvane_events[EVENT_KIND_COUNT] = {
    {"mousedown", &cs::s_mousedown, nullptr, &zs::mt_mousedown, EVENT_MOUSEDOWN, t_event_form::pointer,
     PASS(mousedown, to_target, 4), OUT(mousedown, 17), false, as_method(zelvane_mousedown), {1, nullptr, 0}},
    {"mousedrag", &cs::s_mousedrag, nullptr, &zs::mt_mousedrag, EVENT_MOUSEDRAG, t_event_form::pointer,
     PASS(mousedrag, "or mousedragdelta to target object", 5), OUT(mousedrag, 18), false,
     as_method(zelvane_mousedrag), {3, "missing args (drag pos)", 0}},
    {"mouseup", &cs::s_mouseup, nullptr, &zs::mt_mouseup, EVENT_MOUSEUP, t_event_form::pointer,
     PASS(mouseup, to_target, 3), OUT(mouseup, 16), false, as_method(zelvane_mouseup), {1, nullptr, 0}},
    {"mouseenter", &cs::s_mouseenter, nullptr, &zs::mt_mouseenter, EVENT_MOUSEENTER, t_event_form::pointer,
     PASS(mouseenter, to_target, 6), OUT(mouseenter, 19), false, as_method(zelvane_mouseenter), {1, nullptr, 0}},
    // A leave at (0, 0) would land inside most targets.
    {"mouseleave", &cs::s_mouseleave, nullptr, &zs::mt_mouseleave, EVENT_MOUSELEAVE, t_event_form::pointer,
     PASS(mouseleave, to_target, 7), OUT(mouseleave, 20), false, as_method(zelvane_mouseleave), {1, nullptr, -1}},
    {"mousemove", &cs::s_mousemove, nullptr, nullptr, EVENT_MOUSEMOVE, t_event_form::pointer,
     PASS(mousemove, to_target, 8), OUT(mousemove, 21), false, as_method(zelvane_mousemove),
     {3, "missing args (move pos)", 0}},
    {"mousedoubleclick", &cs::s_mousedoubleclick, nullptr, nullptr, EVENT_MOUSEDOUBLECLICK, t_event_form::pointer,
     PASS(mousedoubleclick, to_target, 9), OUT(mousedoubleclick, 22), false, as_method(zelvane_mousedoubleclick),
     {1, nullptr, 0}},
    // Added and removed per instance by the ignorewheel setter.
    {"mousewheel", &cs::s_mousewheel, nullptr, nullptr, EVENT_MOUSEWHEEL, t_event_form::wheel,
     PASS(mousewheel, to_target, 10), OUT(mousewheel, 23), true, as_method(zelvane_mousewheel),
     {6, "missing args (mousewheel pos_x pos_y mod inc_x inc_y)", 0}},
    {"focusgained", &cs::s_focusgained, nullptr, nullptr, EVENT_FOCUSGAINED, t_event_form::focus,
     PASS(focusgained, to_target, 11), OUT(focusgained, 24), false, as_method(zelvane_focusgained), {1, nullptr, 0}},
    {"focuslost", &cs::s_focuslost, nullptr, nullptr, EVENT_FOCUSLOST, t_event_form::focus,
     PASS(focuslost, to_target, 12), OUT(focuslost, 25), false, as_method(zelvane_focuslost), {1, nullptr, 0}},
    // Relayed under pass_mousedrag, which says so in its label.
    {"mousedragdelta", &cs::s_mousedragdelta, nullptr, nullptr, EVENT_MOUSEDRAGDELTA, t_event_form::pointer,
     {nullptr, offsetof(t_zelvane, pass_mousedrag), nullptr, 0}, OUT(mousedragdelta, 26), false,
     as_method(zelvane_mousedragdelta), {3, "missing args (drag delta)", 0}},
    {"key", &cs::s_key, nullptr, nullptr, EVENT_KEY, t_event_form::key, PASS(key, to_target, 14), OUT(key, 27), false,
     as_method(zelvane_key), {2, "missing args", 0}},
    {"keyup", nullptr, &zs::keyup, nullptr, EVENT_KEYUP, t_event_form::key, PASS(keyup, to_target, 15),
     OUT(keyup, 28), false, as_method(zelvane_keyup), {2, "missing args", 0}},
};

#undef PASS
#undef OUT

// Usable only after ext_main has filled the symbol tables, since each row's symbol is read from
// them during the search.
const t_event_row* event_row_named(t_symbol* s) {
    for (const t_event_row& row : zelvane_events) {
        // Interned symbols are unique per name, so comparing pointers is enough and no text is
        // read.
        if (event_symbol(row) == s) {
            return &row;
        }
    }
    // A name outside the 13 kinds ends here, so callers must test for null.
    return nullptr;
}
