#include "commands/commands.h"
#include "commands/select_view.h"
#include "layer/module_state.h"
#include "relay/relay_forms.h"
#include "target/binding.h"

namespace {

enum class t_send_form { pointer, wheel, focus, key };

// One injectable event. Positions count from the event name at 0.
struct t_send_row {
    t_symbol* t_common_symbols_table::*common;  // null: the layer's own keyup
    t_send_form form;
    long min_argc;
    const char* error;  // when fewer than min_argc
    double absent_xy;   // x and y when not given
};

// In the order the names are compared.
const t_send_row send_rows[] = {
    {&t_common_symbols_table::s_mousedown, t_send_form::pointer, 1, nullptr, 0},
    {&t_common_symbols_table::s_mouseup, t_send_form::pointer, 1, nullptr, 0},
    {&t_common_symbols_table::s_mousedrag, t_send_form::pointer, 3, "missing args (drag pos)", 0},
    {&t_common_symbols_table::s_mouseenter, t_send_form::pointer, 1, nullptr, 0},
    // A leave at (0, 0) would land inside most targets.
    {&t_common_symbols_table::s_mouseleave, t_send_form::pointer, 1, nullptr, -1},
    {&t_common_symbols_table::s_mousemove, t_send_form::pointer, 3, "missing args (move pos)", 0},
    {&t_common_symbols_table::s_mousewheel, t_send_form::wheel, 6,
     "missing args (mousewheel pos_x pos_y mod inc_x inc_y)", 0},
    {&t_common_symbols_table::s_mousedoubleclick, t_send_form::pointer, 1, nullptr, 0},
    {&t_common_symbols_table::s_focusgained, t_send_form::focus, 1, nullptr, 0},
    {&t_common_symbols_table::s_focuslost, t_send_form::focus, 1, nullptr, 0},
    {&t_common_symbols_table::s_mousedragdelta, t_send_form::pointer, 3, "missing args (drag delta)", 0},
    {&t_common_symbols_table::s_key, t_send_form::key, 2, "missing args", 0},
    {nullptr, t_send_form::key, 2, "missing args", 0},
};

t_symbol* send_row_symbol(const t_send_row& row) {
    return row.common ? zelvane_common->*row.common : zelvane_sym.keyup;
}

const t_send_row* send_find_row(t_symbol* event) {
    for (const t_send_row& row : send_rows) {
        if (send_row_symbol(row) == event) {
            return &row;
        }
    }
    return nullptr;
}

double float_at(long argc, const t_atom* argv, long i, double absent) {
    return i < argc ? atom_getfloat(argv + i) : absent;
}

int32_t int_at(long argc, const t_atom* argv, long i) {
    return i < argc ? (int32_t)atom_getlong(argv + i) : 0;
}

void send_event(t_zelvane* x, t_object* target, t_symbol* event, const t_send_row& row, long argc,
                const t_atom* argv) {
    if (argc < row.min_argc) {
        object_error((t_object*)x, "%s", row.error);
        return;
    }
    t_object* view = select_view(x, nullptr);
    // A target handed a null view would have nowhere to draw or ask.
    if (!view) {
        object_error((t_object*)x, "problem getting the patcherview");
        return;
    }
    switch (row.form) {
    case t_send_form::pointer: {
        t_pt pt = {float_at(argc, argv, 1, row.absent_xy), float_at(argc, argv, 2, row.absent_xy)};
        relay_direct(target, event, view, pt, int_at(argc, argv, 3));
        break;
    }
    case t_send_form::wheel: {
        t_pt pt = {atom_getfloat(argv + 1), atom_getfloat(argv + 2)};
        relay_direct_wheel(target, event, view, pt, (int32_t)atom_getlong(argv + 3), atom_getfloat(argv + 4),
                           atom_getfloat(argv + 5));
        break;
    }
    case t_send_form::focus:
        relay_focus(target, event, view);
        break;
    case t_send_form::key:
        // The host's key order, not the positions' order.
        relay_key(target, event, view, int_at(argc, argv, 1), int_at(argc, argv, 3), int_at(argc, argv, 2));
        break;
    }
}

}  // namespace

void zelvane_send(t_zelvane* x, t_symbol*, long argc, t_atom* argv) {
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
    if (!resolve_lazily(x, 1)) {
        return;
    }
    t_object* target = x->target_object;
    if (!target) {
        object_error((t_object*)x, "there's no target object specified");
        return;
    }
    if (const t_send_row* row = send_find_row(event)) {
        send_event(x, target, event, *row, argc, argv);
        return;
    }
    object_method_typed(target, event, argc - 1, argc > 1 ? argv + 1 : nullptr, nullptr);
}
