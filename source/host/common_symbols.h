// The host's table of predefined symbols, fetched once with
// common_symbols_gettable and compared by identity. Only the slots named
// here are known; the others belong to the host and are never read.
#pragma once

#include <cstddef>

#include "max_types.h"

// Maps the host's symbol table field by field, so that a known symbol is one load at a fixed
// offset and is compared by pointer, not by text. The s_unnamed_ arrays hold the slots between the
// known ones, and their lengths are what puts each named field in its place. To name another slot,
// split the run that covers it and keep the total: a run of 40 becomes, say, 10, the new field,
// then 29. The asserts below check the result, and the slot list at the end repeats the same
// offsets for code that fills such a table.
struct t_common_symbols_table {
    int32_t version;
    // Written out rather than left to the compiler, so that the pointers start at byte 8 even
    // where a pointer is only 4 bytes wide.
    int32_t version_padding;
    t_symbol* s_unnamed_0[40];
    t_symbol* s_anything;
    t_symbol* s_unnamed_1[18];
    t_symbol* s_atom;
    t_symbol* s_unnamed_2[1];
    t_symbol* s_attach;  // a name space for attachments by pointer
    t_symbol* s_unnamed_3[4];
    t_symbol* s_attr_modified;  // an attribute of the sender changed; data: the attribute
    t_symbol* s_unnamed_4[17];
    t_symbol* s_bang;
    t_symbol* s_unnamed_5[22];
    t_symbol* s_box;  // the box class name space
    t_symbol* s_unnamed_6[22];
    // apply_putontop sends this to the layer itself, with no arguments, once the layer has taken
    // over the target's rectangle.
    t_symbol* s_bringtofront;  // box: move to the front of the drawing order
    t_symbol* s_unnamed_7[21];
    t_symbol* s_category;
    t_symbol* s_unnamed_8[6];
    t_symbol* s_char;
    t_symbol* s_unnamed_9[84];
    t_symbol* s_default;
    t_symbol* s_unnamed_10[172];
    t_symbol* s_float;
    t_symbol* s_float32;
    t_symbol* s_float64;
    t_symbol* s_unnamed_11[3];
    t_symbol* s_focusgained;
    t_symbol* s_focuslost;
    t_symbol* s_unnamed_12[24];
    t_symbol* s_free;  // the sender is being freed
    t_symbol* s_unnamed_13[25];
    t_symbol* s_get;
    t_symbol* s_unnamed_14[52];
    t_symbol* s_getname;  // attribute: its name symbol
    t_symbol* s_unnamed_15[1];
    t_symbol* s_getnamedbox;  // patcher: box by scripting name, or null
    t_symbol* s_unnamed_16[1];
    // select_view sends this with the view number as its only argument and casts the returned
    // pointer to a view.
    t_symbol* s_getnthview;  // patcher: view by number, or null
    t_symbol* s_unnamed_17[25];
    t_symbol* s_gettype;
    t_symbol* s_unnamed_18[107];
    t_symbol* s_int;
    t_symbol* s_unnamed_19[67];
    t_symbol* s_key;
    t_symbol* s_unnamed_20[31];
    t_symbol* s_label;
    t_symbol* s_unnamed_21[15];
    t_symbol* s_list;
    t_symbol* s_unnamed_22[13];
    t_symbol* s_long;
    t_symbol* s_unnamed_23[44];
    t_symbol* s_mode;
    t_symbol* s_unnamed_24[3];
    t_symbol* s_mousedoubleclick;
    t_symbol* s_mousedown;
    t_symbol* s_unnamed_25[1];
    t_symbol* s_mousedrag;
    t_symbol* s_mousedragdelta;
    t_symbol* s_mouseenter;
    t_symbol* s_mouseleave;
    t_symbol* s_mousemove;
    t_symbol* s_unnamed_26[1];
    t_symbol* s_mouseup;
    t_symbol* s_mousewheel;
    t_symbol* s_unnamed_27[46];
    t_symbol* s_nobox;  // the name space of classes without a box
    t_symbol* s_unnamed_28[17];
    // Compared by identity with the layer's target_name to tell "no name given" from "a name that
    // matched nothing"; the two cases report different errors.
    t_symbol* s_nothing;  // the empty symbol
    t_symbol* s_unnamed_29[22];
    t_symbol* s_object;
    t_symbol* s_unnamed_30[29];
    t_symbol* s_order;
    t_symbol* s_unnamed_31[48];
    t_symbol* s_patching_rect;
    t_symbol* s_unnamed_32[74];
    t_symbol* s_rect;
    t_symbol* s_unnamed_33[59];
    t_symbol* s_save;
    t_symbol* s_unnamed_34[42];
    t_symbol* s_set;
    t_symbol* s_unnamed_35[20];
    t_symbol* s_setmethod;
    t_symbol* s_unnamed_36[68];
    t_symbol* s_style;
    t_symbol* s_unnamed_37[6];
    t_symbol* s_symbol;
    t_symbol* s_unnamed_38[111];
    t_symbol* s_varname;  // box attribute holding the scripting name
    // Never read, but it completes the size: s_varname at 11280, its own 8 bytes and 44 slots of 8
    // end at 11640.
    t_symbol* s_unnamed_39[44];
};

#if !defined(ZELVANE_NO_BINARY_INTERFACE)
// 8 bytes of version and padding plus 1454 pointers of 8 bytes. A slot added or lost anywhere
// changes this sum, even in the last run, which no offset check below would notice.
static_assert(sizeof(t_common_symbols_table) == 11640);
static_assert(alignof(t_common_symbols_table) == 8);
static_assert(offsetof(t_common_symbols_table, version) == 0);
// The two version words take 8 bytes and the first run 40 * 8 = 320, hence 328. Each later offset
// follows the same way: the previous one, plus 8 for that field, plus 8 for each slot in between.
static_assert(offsetof(t_common_symbols_table, s_anything) == 328);
static_assert(offsetof(t_common_symbols_table, s_atom) == 480);
static_assert(offsetof(t_common_symbols_table, s_attach) == 496);
static_assert(offsetof(t_common_symbols_table, s_attr_modified) == 536);
static_assert(offsetof(t_common_symbols_table, s_bang) == 680);
static_assert(offsetof(t_common_symbols_table, s_box) == 864);
static_assert(offsetof(t_common_symbols_table, s_bringtofront) == 1048);
static_assert(offsetof(t_common_symbols_table, s_category) == 1224);
static_assert(offsetof(t_common_symbols_table, s_char) == 1280);
static_assert(offsetof(t_common_symbols_table, s_default) == 1960);
// The longest run lies before this slot: 1960 + 8 + 172 * 8 = 3344. A miscount there would shift
// each field after it, and this is the first check to fail.
static_assert(offsetof(t_common_symbols_table, s_float) == 3344);
static_assert(offsetof(t_common_symbols_table, s_float32) == 3352);
static_assert(offsetof(t_common_symbols_table, s_float64) == 3360);
static_assert(offsetof(t_common_symbols_table, s_focusgained) == 3392);
static_assert(offsetof(t_common_symbols_table, s_focuslost) == 3400);
static_assert(offsetof(t_common_symbols_table, s_free) == 3600);
static_assert(offsetof(t_common_symbols_table, s_get) == 3808);
static_assert(offsetof(t_common_symbols_table, s_getname) == 4232);
static_assert(offsetof(t_common_symbols_table, s_getnamedbox) == 4248);
static_assert(offsetof(t_common_symbols_table, s_getnthview) == 4264);
static_assert(offsetof(t_common_symbols_table, s_gettype) == 4472);
static_assert(offsetof(t_common_symbols_table, s_int) == 5336);
static_assert(offsetof(t_common_symbols_table, s_key) == 5880);
static_assert(offsetof(t_common_symbols_table, s_label) == 6136);
static_assert(offsetof(t_common_symbols_table, s_list) == 6264);
static_assert(offsetof(t_common_symbols_table, s_long) == 6376);
static_assert(offsetof(t_common_symbols_table, s_mode) == 6736);
static_assert(offsetof(t_common_symbols_table, s_mousedoubleclick) == 6768);
static_assert(offsetof(t_common_symbols_table, s_mousedown) == 6776);
// 16 bytes past s_mousedown, not 8, because one unnamed slot stands between them. The mouse fields
// are not one unbroken block and can't be indexed as an array.
static_assert(offsetof(t_common_symbols_table, s_mousedrag) == 6792);
static_assert(offsetof(t_common_symbols_table, s_mousedragdelta) == 6800);
static_assert(offsetof(t_common_symbols_table, s_mouseenter) == 6808);
static_assert(offsetof(t_common_symbols_table, s_mouseleave) == 6816);
static_assert(offsetof(t_common_symbols_table, s_mousemove) == 6824);
static_assert(offsetof(t_common_symbols_table, s_mouseup) == 6840);
static_assert(offsetof(t_common_symbols_table, s_mousewheel) == 6848);
static_assert(offsetof(t_common_symbols_table, s_nobox) == 7224);
static_assert(offsetof(t_common_symbols_table, s_nothing) == 7368);
static_assert(offsetof(t_common_symbols_table, s_object) == 7552);
static_assert(offsetof(t_common_symbols_table, s_order) == 7792);
static_assert(offsetof(t_common_symbols_table, s_patching_rect) == 8184);
static_assert(offsetof(t_common_symbols_table, s_rect) == 8784);
static_assert(offsetof(t_common_symbols_table, s_save) == 9264);
static_assert(offsetof(t_common_symbols_table, s_set) == 9608);
static_assert(offsetof(t_common_symbols_table, s_setmethod) == 9776);
static_assert(offsetof(t_common_symbols_table, s_style) == 10328);
static_assert(offsetof(t_common_symbols_table, s_symbol) == 10384);
static_assert(offsetof(t_common_symbols_table, s_varname) == 11280);
#endif

// Each known slot by the symbol's name, for a host that fills the table.
struct t_common_symbol_slot {
    // The text of the symbol that belongs in the slot, which is the field's name without its s_
    // prefix, except for s_nothing, whose entry has empty text.
    const char* name;
    // Counted in bytes from the start of the table, not in slots. The slot index is (offset - 8) /
    // 8, so 328 is index 40.
    size_t offset;
};

// Kept in the order of the struct, with the unnamed slots left out. The offsets are literals for
// 8-byte pointers and no assert here ties them to the struct, so a moved or newly named field has
// to be changed in three places: the struct, its assert and this list.
inline constexpr t_common_symbol_slot common_symbol_slots[] = {
    {"anything", 328},
    {"atom", 480},
    {"attach", 496},
    {"attr_modified", 536},
    {"bang", 680},
    {"box", 864},
    {"bringtofront", 1048},
    {"category", 1224},
    {"char", 1280},
    {"default", 1960},
    {"float", 3344},
    {"float32", 3352},
    {"float64", 3360},
    {"focusgained", 3392},
    {"focuslost", 3400},
    {"free", 3600},
    {"get", 3808},
    {"getname", 4232},
    {"getnamedbox", 4248},
    {"getnthview", 4264},
    {"gettype", 4472},
    {"int", 5336},
    {"key", 5880},
    {"label", 6136},
    {"list", 6264},
    {"long", 6376},
    {"mode", 6736},
    {"mousedoubleclick", 6768},
    {"mousedown", 6776},
    {"mousedrag", 6792},
    {"mousedragdelta", 6800},
    {"mouseenter", 6808},
    {"mouseleave", 6816},
    {"mousemove", 6824},
    {"mouseup", 6840},
    {"mousewheel", 6848},
    {"nobox", 7224},
    {"", 7368},
    {"object", 7552},
    {"order", 7792},
    {"patching_rect", 8184},
    {"rect", 8784},
    {"save", 9264},
    {"set", 9608},
    {"setmethod", 9776},
    {"style", 10328},
    {"symbol", 10384},
    {"varname", 11280},
};

// Counts all pointer slots, named or not; the 8 taken off are the two version words. (11640 - 8) /
// 8 = 1454, and 4-byte pointers give the same number, since both the table and the divisor shrink.
inline constexpr size_t common_symbol_slot_count = (sizeof(t_common_symbols_table) - 8) / sizeof(t_symbol*);
