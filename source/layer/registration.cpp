// Loading the module: the class, its messages and attributes, and the
// symbols the handlers compare against.
#include <cstddef>
#include <cstdio>
#include <iterator>

#include "commands/commands.h"
#include "layer/deferral.h"
#include "layer/events.h"
#include "layer/host_method.h"
#include "layer/lifecycle.h"
#include "layer/module_state.h"
#include "layer/zelvane.h"
#include "relay/handlers.h"
#include "target/binding.h"

t_common_symbols_table* zelvane_common = nullptr;
t_class* zelvane_class = nullptr;
t_zelvane_symbols zelvane_sym = {};

namespace {

struct MessageRow {
    const char* name;
    // as_method erases the signature, so nothing checks at compile time that the handler fits the
    // form beside it.
    method handler;
    short form;  // A_NOTHING: the handler takes the record alone
};

// The host dispatches in this order of addition; keep it. The event
// handlers come between these two lists, from the event table.
const MessageRow messages_before_events[] = {
    {"notify", as_method(zelvane_notify), A_CANT},
    {"bang", as_method(zelvane_bang), A_NOTHING},
    {"assist", as_method(zelvane_assist), A_CANT},
};

// Seven cursor names share one handler and four setcursorpos names share another. With A_GIMME the
// host passes the message name as the first argument after the record, so the handler can tell
// them apart.
const MessageRow messages_after_events[] = {
    {"addtovalue", as_method(zelvane_addtovalue), A_GIMME},
    {"setvalue", as_method(zelvane_setvalue), A_GIMME},
    {"send", as_method(zelvane_send), A_GIMME},
    {"cursor", as_method(zelvane_cursor), A_GIMME},
    {"cursor_patcher", as_method(zelvane_cursor), A_GIMME},
    {"cursor_all", as_method(zelvane_cursor), A_GIMME},
    {"cursor_objects", as_method(zelvane_cursor), A_GIMME},
    {"cursor_target", as_method(zelvane_cursor), A_GIMME},
    {"hidecursor", as_method(zelvane_cursor), A_GIMME},
    {"showcursor", as_method(zelvane_cursor), A_GIMME},
    {"setcursorpos_targetbox", as_method(zelvane_setcursorpos), A_GIMME},
    {"setcursorpos_box", as_method(zelvane_setcursorpos), A_GIMME},
    {"setcursorpos_patcher", as_method(zelvane_setcursorpos), A_GIMME},
    {"setcursorpos_screen", as_method(zelvane_setcursorpos), A_GIMME},
    {"closemenu", as_method(zelvane_closemenu), A_NOTHING},
    {"putontop", as_method(zelvane_putontop), A_GIMME},
    {"targetinfo", as_method(zelvane_targetinfo), A_GIMME},
};

// Rows of one group must stay next to each other in the list: ends_group takes a change of group
// as the sign that the group is complete.
enum class Group { none, pass, output, options };

struct AttrRow {
    const char* name;
    // Must agree with the field at the offset, since the host reads and writes that many bytes
    // there: an atom for target_atom, one byte for the others.
    bool is_atom;  // "atom" rather than "char"
    t_host_long offset;
    const char* style;  // null: no style
    const char* label;
    Group group;
    int order;     // 0: no order number
    method setter; // null: the host's default setter
};

#define FIELD(f) (t_host_long)offsetof(t_zelvane, f)

// Added before the event switches.
const AttrRow head_attributes[] = {
    {"mode", false, FIELD(mode), nullptr, "operation mode, set at object creation", Group::none, 0, nullptr},
    {"target", true, FIELD(target_atom), "text", "scripting name of target object", Group::none, 0,
     as_method(zelvane_target_set)},
};

// Added after them.
const AttrRow option_attributes[] = {
    {"ignorewheel", false, FIELD(ignorewheel), "onoff", "ignore mousewheel input", Group::options, 34,
     as_method(zelvane_ignorewheel_set)},
    {"draghide", false, FIELD(draghide), "onoff", "hide and freeze cursor while dragging", Group::options, 31,
     as_method(zelvane_draghide_set)},
    {"dragdelta", false, FIELD(dragdelta), "onoff", "pass mousedragdelta instead of mousedrag", Group::options, 32,
     nullptr},
    {"wheel_delta_clip", false, FIELD(wheel_delta_clip), "onoff", "mouse wheel delta output reduced to -1 and 1",
     Group::options, 35, nullptr},
    {"force_shift_drag", false, FIELD(force_shift_drag), "onoff", "simulate pressed shift key when dragging",
     Group::options, 33, nullptr},
};

#undef FIELD

const char* group_name(Group group) {
    switch (group) {
        case Group::pass:
            return "Pass";
        case Group::output:
            return "Output";
        case Group::options:
            return "Options";
        case Group::none:
            break;
    }
    // Reached for Group::none, which has no category; set_category is not called for it, because
    // ends_group rejects it first.
    return nullptr;
}

void add_message(t_class* c, const MessageRow& row) {
    // The argument types are a variadic list closed by 0, so a handler without arguments passes
    // the closing 0 alone.
    if (row.form == A_NOTHING) {
        class_addmethod(c, row.handler, row.name, 0);
    } else {
        class_addmethod(c, row.handler, row.name, (int)row.form, 0);
    }
}

void add_messages(t_class* c) {
    for (const MessageRow& row : messages_before_events) {
        add_message(c, row);
    }
    for (const t_event_row& row : zelvane_events) {
        // mousewheel is the one row skipped: its handler is added to single instances, so a
        // class-wide one would answer even on layers that ignore the wheel.
        if (!row.on_instance) {
            add_message(c, {row.name, row.handler, A_CANT});
        }
    }
    for (const MessageRow& row : messages_after_events) {
        add_message(c, row);
    }
}

// Every attribute in order of addition, written once at load.
constexpr size_t attribute_capacity =
    std::size(head_attributes) + 2 * EVENT_KIND_COUNT + std::size(option_attributes);
// Room for 33 rows: 2 head, 2 for each of 13 kinds, 5 options. 32 are filled, because
// mousedragdelta has no pass attribute of its own. The capacity follows the tables, so a new row
// there needs no change here.
AttrRow attributes[attribute_capacity];
size_t attribute_count = 0;

void list_attribute(const AttrRow& row) {
    attributes[attribute_count++] = row;
}

// A group of switches is added by inspector order; a kind that follows
// another kind's switch adds none.
void list_switches(t_event_switch t_event_row::*which, Group group) {
    // Below every valid order number, so the first pass can pick the lowest one.
    int last = 0;
    for (;;) {
        const t_event_switch* next = nullptr;
        for (const t_event_row& row : zelvane_events) {
            const t_event_switch& s = row.*which;
            // Picks the smallest order number above the last one listed. For the pass switches
            // that gives 3 (mouseup), 4 (mousedown), 5 and so on to 12, then 14 and 15; the gap at
            // 13 does no more than get stepped over.
            if (s.attribute && s.order > last && (!next || s.order < next->order)) {
                next = &s;
            }
        }
        if (!next) {
            return;
        }
        list_attribute({next->attribute, false, (t_host_long)next->offset, "onoff", next->label, group, next->order, nullptr});
        // Strictly higher on each round, which is what makes the loop end.
        last = next->order;
    }
}

void list_attributes() {
    // Starting from zero keeps a repeated call from appending a second copy past the array's end.
    attribute_count = 0;
    for (const AttrRow& row : head_attributes) {
        list_attribute(row);
    }
    list_switches(&t_event_row::pass, Group::pass);
    list_switches(&t_event_row::out, Group::output);
    for (const AttrRow& row : option_attributes) {
        list_attribute(row);
    }
}

void add_attribute(t_class* c, const AttrRow& row) {
    const t_common_symbols_table* cs = zelvane_common;
    class_addattr(c, attr_offset_new(row.name, row.is_atom ? cs->s_atom : cs->s_char, 0, nullptr, nullptr, row.offset));
    if (row.setter) {
        auto* attr = (t_object*)class_attr_get(c, gensym(row.name));
        object_method(attr, cs->s_setmethod, cs->s_get, nullptr);  // the default getter stays
        object_method(attr, cs->s_setmethod, cs->s_set, row.setter);
    }
    if (row.style) {
        class_attr_addattr_parse(c, row.name, "style", cs->s_symbol, 0, row.style);
    }
    class_attr_addattr_format(c, row.name, "label", cs->s_symbol, 0, "s", gensym_tr(row.label));
    class_attr_addattr_parse(c, row.name, "save", cs->s_long, 0, "1");
}

// A group's category is set once its last member exists.
void set_category(t_class* c, Group group) {
    // Walks the whole list, so every member of the group must already be on the class when this
    // runs.
    for (size_t i = 0; i < attribute_count; ++i) {
        const AttrRow& row = attributes[i];
        if (row.group == group) {
            class_attr_addattr_parse(c, row.name, "category", zelvane_common->s_symbol, 0, str_tr(group_name(group)));
        }
    }
}

bool ends_group(size_t i) {
    // The end of the list is tested first, so the row after the last one is not read. Index 13
    // (pass_keyup) ends the pass group because 14 is an output row; index 31 ends the options
    // because the count is 32.
    return attributes[i].group != Group::none &&
           (i + 1 == attribute_count || attributes[i + 1].group != attributes[i].group);
}

void add_attributes(t_class* c) {
    list_attributes();
    for (size_t i = 0; i < attribute_count; ++i) {
        add_attribute(c, attributes[i]);
        // True once per group, right after its last member was added.
        if (ends_group(i)) {
            set_category(c, attributes[i].group);
        }
    }
}

void set_order_numbers(t_class* c) {
    for (size_t i = 0; i < attribute_count; ++i) {
        const AttrRow& row = attributes[i];
        // Skips mode and target, which carry 0 and so get no order number.
        if (row.order > 0) {
            char text[16];
            snprintf(text, sizeof text, "%d", row.order);
            class_attr_addattr_parse(c, row.name, "order", zelvane_common->s_long, 0, text);
        }
    }
}

void set_default_size(t_class* c) {
    const t_common_symbols_table* cs = zelvane_common;
    auto* rect = (t_object*)class_attr_get(c, cs->s_patching_rect);
    // The text is parsed as the attribute's own type, whatever the host made it.
    auto* type = (t_symbol*)object_method(rect, cs->s_gettype);
    class_attr_addattr_parse(c, "patching_rect", "default", type, 0, "0. 0. 50. 30.");
}

// Each name must match the message or attribute text exactly, because a misspelt one is interned
// as a different symbol and its comparison then fails without any error.
void intern_symbols() {
    zelvane_sym.keyup = gensym("keyup");
    zelvane_sym.mt_mousedrag = gensym("mt_mousedrag");
    zelvane_sym.mt_mousedragdelta = gensym("mt_mousedragdelta");
    zelvane_sym.mt_mousedown = gensym("mt_mousedown");
    zelvane_sym.mt_mouseup = gensym("mt_mouseup");
    zelvane_sym.mt_mouseenter = gensym("mt_mouseenter");
    zelvane_sym.mt_mouseleave = gensym("mt_mouseleave");
    zelvane_sym.setcursorpos_patcher = gensym("setcursorpos_patcher");
    zelvane_sym.setcursorpos_box = gensym("setcursorpos_box");
    zelvane_sym.setcursorpos_screen = gensym("setcursorpos_screen");
    zelvane_sym.setcursorpos_targetbox = gensym("setcursorpos_targetbox");
    zelvane_sym.hidecursor = gensym("hidecursor");
    zelvane_sym.showcursor = gensym("showcursor");
    zelvane_sym.cursor_patcher = gensym("cursor_patcher");
    zelvane_sym.cursor_all = gensym("cursor_all");
    zelvane_sym.cursor_objects = gensym("cursor_objects");
    zelvane_sym.cursor_target = gensym("cursor_target");
    zelvane_sym.ignorewheel = gensym("ignorewheel");
    zelvane_sym.isinlive = gensym("isinlive");
    zelvane_sym.boxcontextmenu = gensym("boxcontextmenu");
    zelvane_sym.patcher_key = gensym("#P");
    zelvane_sym.box_key = gensym("#B");
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    zelvane_common = common_symbols_gettable();

    t_class* c = class_new("zelvane", as_method(zelvane_new), as_method(zelvane_free), (t_host_long)sizeof(t_zelvane),
                           nullptr, A_GIMME, 0);
    // Before anything else touches the class: the constructor needs the box's dictionary.
    c->c_flags |= CLASS_FLAG_NEWDICTIONARY;
    jbox_initclass(c, 0);

    add_messages(c);
    add_attributes(c);
    set_order_numbers(c);
    set_default_size(c);

    class_register(zelvane_common->s_box, c);
    deferral_guard_initclass();
    zelvane_class = c;

    intern_symbols();
    event_symbols_find();
    object_post(nullptr, "%s %s %s", "zelvane", "2023/09/23", "https://zelvane.example");
}
