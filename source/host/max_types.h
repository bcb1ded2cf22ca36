// Host types, as the host lays them out in memory. Everything the object
// knows of the host's data comes from here.
#pragma once

#include <cstddef>
#include <cstdint>

// The host's integers are 64 bits wide on every platform, Windows included,
// where `long` is only 32; its sizes are unsigned 64 bits.
typedef int64_t t_atom_long;
typedef double t_atom_float;
typedef int64_t t_ptr_int;
typedef uint64_t t_ptr_uint;
typedef uint64_t t_ptr_size;
typedef t_atom_long t_max_err;
typedef uint32_t t_fourcc;

static_assert(sizeof(t_atom_long) == 8 && sizeof(t_ptr_size) == 8 && sizeof(t_max_err) == 8);

enum : t_max_err {
    MAX_ERR_NONE = 0,
    MAX_ERR_GENERIC = -1,
    MAX_ERR_INVALID_PTR = -2,
};

struct t_object;
struct t_symbol;
struct t_class;
struct t_dictionary;
struct t_jsurface;

// A method as the host stores it; the host casts it back to the signature
// that the method's argument form implies.
typedef void* (*method)(void*, ...);

struct t_symbol {
    const char* s_name;
    t_object* s_thing;
};

// Argument forms and atom type tags share one numbering.
enum e_max_atomtypes : int16_t {
    A_NOTHING = 0,
    A_LONG = 1,
    A_FLOAT = 2,
    A_SYM = 3,
    A_OBJ = 4,
    A_DEFLONG = 5,
    A_DEFFLOAT = 6,
    A_DEFSYM = 7,
    A_GIMME = 8,
    A_CANT = 9,
    A_SEMI = 10,
    A_COMMA = 11,
    A_DOLLAR = 12,
    A_DOLLSYM = 13,
    A_GIMMEBACK = 14,
};

union word {
    t_atom_long w_long;
    t_atom_float w_float;
    t_symbol* w_sym;
    t_object* w_obj;
};

struct t_atom {
    int16_t a_type;
    union word a_w;
};

// Every host object begins with this header; all of it is the host's.
struct t_object {
    t_class* o_class;
    t_ptr_uint o_magic;
    void* o_inlet;
    void* o_outlet;
};

enum : int32_t {
    CLASS_FLAG_BOX = 0x1,
    CLASS_FLAG_POLYGLOT = 0x2,
    CLASS_FLAG_NEWDICTIONARY = 0x4,
    CLASS_FLAG_REGISTERED = 0x8,
    CLASS_FLAG_UIOBJECT = 0x10,
};

// Of a class, only its name and its flag word are the object's to touch.
struct t_class {
    t_symbol* c_sym;
    unsigned char c_host_a[56];
    int32_t c_flags;
    unsigned char c_host_b[76];
};

struct t_pt {
    double x;
    double y;
};

struct t_rect {
    double x;
    double y;
    double width;
    double height;
};

// The header of every user-interface object: the host handles the record as
// its box, so it must come first in the record. The bytes not named here are
// the host's.
struct t_jbox {
    t_object b_ob;
    unsigned char b_host_a[16];
    t_rect b_patching_rect;
    t_rect b_presentation_rect;
    t_symbol* b_varname;
    t_symbol* b_id;
    t_object* b_firstin;
    unsigned char b_host_b[85];
    char b_hidden;
    unsigned char b_host_c[1];
    char b_background;
    char b_ignoreclick;
    unsigned char b_host_d[9];
    char b_presentation;
    unsigned char b_host_e[45];
};

enum : int32_t {
    JBOX_DRAWFIRSTIN = 0x1,
    JBOX_NODRAWBOX = 0x2,
    JBOX_DRAWINLAST = 0x4,
    JBOX_TRANSPARENT = 0x8,
    JBOX_NOGROW = 0x10,
    JBOX_GROWY = 0x20,
    JBOX_GROWBOTH = 0x40,
    JBOX_IGNORELOCKCLICK = 0x80,
    JBOX_HILITE = 0x100,
    JBOX_BACKGROUND = 0x200,
    JBOX_NOFLOATINSPECTOR = 0x400,
    JBOX_TEXTFIELD = 0x800,
    // A class that wants pointer records (the mt_ messages) says so.
    JBOX_MULTITOUCH = 1 << 26,
};

// Modifier bits of pointer and key events.
enum t_modifiers : int32_t {
    eCommandKey = 0x1,
    eShiftKey = 0x2,
    eControlKey = 0x4,
    eAltKey = 0x8,
    eLeftButton = 0x10,
    eRightButton = 0x20,
    eMiddleButton = 0x40,
    ePopupMenu = 0x80,
    eCapsLock = 0x100,
    eAutoRepeat = 0x200,
};

// Key codes of keys without a character.
enum : int32_t {
    JKEY_NONE = -1,
    JKEY_SPACEBAR = -2,
    JKEY_ESC = -3,
    JKEY_RETURN = -4,
    JKEY_TAB = -5,
    JKEY_DELETE = -6,
    JKEY_BACKSPACE = -7,
    JKEY_INSERT = -8,
    JKEY_UPARROW = -9,
    JKEY_DOWNARROW = -10,
    JKEY_LEFTARROW = -11,
    JKEY_RIGHTARROW = -12,
};

// Message kinds of `assist`.
enum : int32_t {
    ASSIST_INLET = 1,
    ASSIST_OUTLET = 2,
};

// What the host hands to a box's multitouch (mt_) methods.
enum t_inputeventtype : int32_t {
    eMouseEvent = 1,
    eTouchEvent = 2,
    ePenEvent = 3,
};

struct t_mouseevent {
    t_inputeventtype type;
    t_atom_long index;
    t_pt position;
    t_modifiers modifiers;
    t_atom_float pressure;
    t_atom_float orientation;
    t_atom_float rotation;
    t_atom_float tiltX;
    t_atom_float tiltY;
};

// Standard cursors of `jmouse_setcursor`.
enum t_jmouse_cursortype : int32_t {
    JMOUSE_CURSOR_NONE = 0,
    JMOUSE_CURSOR_ARROW = 1,
    JMOUSE_CURSOR_WAIT = 2,
    JMOUSE_CURSOR_IBEAM = 3,
    JMOUSE_CURSOR_CROSSHAIR = 4,
    JMOUSE_CURSOR_COPYING = 5,
    JMOUSE_CURSOR_POINTINGHAND = 6,
    JMOUSE_CURSOR_DRAGGINGHAND = 7,
    JMOUSE_CURSOR_RESIZE_LEFTRIGHT = 8,
    JMOUSE_CURSOR_RESIZE_UPDOWN = 9,
    JMOUSE_CURSOR_RESIZE_FOURWAY = 10,
    JMOUSE_CURSOR_RESIZE_TOPEDGE = 11,
    JMOUSE_CURSOR_RESIZE_BOTTOMEDGE = 12,
    JMOUSE_CURSOR_RESIZE_LEFTEDGE = 13,
    JMOUSE_CURSOR_RESIZE_RIGHTEDGE = 14,
    JMOUSE_CURSOR_RESIZE_TOPLEFTCORNER = 15,
    JMOUSE_CURSOR_RESIZE_TOPRIGHTCORNER = 16,
    JMOUSE_CURSOR_RESIZE_BOTTOMLEFTCORNER = 17,
    JMOUSE_CURSOR_RESIZE_BOTTOMRIGHTCORNER = 18,
};

// The host's layout, byte for byte, in every build that models the host's
// binary interface (Windows and the native builds). The WebAssembly build is
// 32-bit and models none: it alone may say so.
#if defined(ZELVANE_NO_BINARY_INTERFACE) && !defined(__EMSCRIPTEN__)
#error "ZELVANE_NO_BINARY_INTERFACE is the WebAssembly build's alone"
#endif
#if !defined(ZELVANE_NO_BINARY_INTERFACE)
static_assert(sizeof(void*) == 8);
static_assert(sizeof(t_symbol) == 16 && alignof(t_symbol) == 8);
static_assert(offsetof(t_symbol, s_name) == 0 && offsetof(t_symbol, s_thing) == 8);
static_assert(sizeof(t_atom) == 16 && alignof(t_atom) == 8);
static_assert(offsetof(t_atom, a_type) == 0 && offsetof(t_atom, a_w) == 8 && sizeof(t_atom::a_type) == 2);
static_assert(sizeof(word) == 8);
static_assert(sizeof(t_pt) == 16 && offsetof(t_pt, x) == 0 && offsetof(t_pt, y) == 8);
static_assert(sizeof(t_rect) == 32 && offsetof(t_rect, x) == 0 && offsetof(t_rect, y) == 8);
static_assert(offsetof(t_rect, width) == 16 && offsetof(t_rect, height) == 24);
static_assert(sizeof(t_object) == 32 && alignof(t_object) == 8);
static_assert(offsetof(t_object, o_class) == 0 && offsetof(t_object, o_magic) == 8);
static_assert(offsetof(t_object, o_inlet) == 16 && offsetof(t_object, o_outlet) == 24);
static_assert(sizeof(t_object::o_magic) == 8);
static_assert(sizeof(t_class) == 144 && alignof(t_class) == 8);
static_assert(offsetof(t_class, c_sym) == 0 && offsetof(t_class, c_flags) == 64 && sizeof(t_class::c_flags) == 4);
static_assert(sizeof(t_jbox) == 280 && alignof(t_jbox) == 8);
static_assert(offsetof(t_jbox, b_ob) == 0);
static_assert(offsetof(t_jbox, b_patching_rect) == 48);
static_assert(offsetof(t_jbox, b_presentation_rect) == 80);
static_assert(offsetof(t_jbox, b_varname) == 112);
static_assert(offsetof(t_jbox, b_id) == 120);
static_assert(offsetof(t_jbox, b_firstin) == 128 && sizeof(t_jbox::b_firstin) == 8);
static_assert(offsetof(t_jbox, b_hidden) == 221);
static_assert(offsetof(t_jbox, b_background) == 223);
static_assert(offsetof(t_jbox, b_ignoreclick) == 224);
static_assert(offsetof(t_jbox, b_presentation) == 234);
static_assert(sizeof(t_mouseevent) == 80 && alignof(t_mouseevent) == 8);
static_assert(offsetof(t_mouseevent, type) == 0 && sizeof(t_mouseevent::type) == 4);
static_assert(offsetof(t_mouseevent, index) == 8 && sizeof(t_mouseevent::index) == 8);
static_assert(offsetof(t_mouseevent, position) == 16);
static_assert(offsetof(t_mouseevent, modifiers) == 32 && sizeof(t_mouseevent::modifiers) == 4);
static_assert(offsetof(t_mouseevent, pressure) == 40);
static_assert(offsetof(t_mouseevent, orientation) == 48);
static_assert(offsetof(t_mouseevent, rotation) == 56);
static_assert(offsetof(t_mouseevent, tiltX) == 64);
static_assert(offsetof(t_mouseevent, tiltY) == 72);
static_assert(sizeof(t_atom_long) == 8 && sizeof(t_ptr_int) == 8 && sizeof(t_max_err) == 8 && sizeof(t_ptr_size) == 8);
static_assert(sizeof(t_jmouse_cursortype) == 4);
#endif
