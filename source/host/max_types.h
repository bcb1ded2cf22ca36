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

// The platform's C `long` in the host's declarations (argument counts, inlet
// and outlet numbers, flags, offsets): 32 bits on 64-bit Windows, so fixed
// here for the native build to pass the same bytes.
typedef int32_t t_host_long;
static_assert(sizeof(t_host_long) == 4);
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
    void* b_firstin;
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
enum : int32_t {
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

// The record a target's multitouch methods receive.
struct t_pointer_event {
    int32_t pointer_kind;
    int64_t pointer_id;
    t_pt position;
    int32_t modifiers;
    double pressure;
    double orientation;
    double rotation;
    double tilt_x;
    double tilt_y;
};

enum : int32_t {
    POINTER_KIND_MOUSE = 1,
    POINTER_KIND_TOUCH = 2,
    POINTER_KIND_PEN = 3,
};

// Standard cursor numbers of `jmouse_setcursor`.
typedef int32_t t_jmouse_cursortype;

enum : int32_t {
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
};

// Signatures with which the host calls methods of each kind. A method
// registered with A_CANT under an event name is called with that event's
// signature; through object_method every method gets pointer-sized arguments.
typedef void* (*t_new_method)(t_symbol* s, t_host_long argc, t_atom* argv);
typedef void (*t_free_method)(t_object* x);
typedef void (*t_bang_method)(t_object* x);
typedef void (*t_gimme_method)(t_object* x, t_symbol* s, t_host_long argc, t_atom* argv);
typedef void (*t_deferred_method)(t_object* x, t_symbol* s, short argc, t_atom* argv);
typedef t_max_err (*t_attr_getter)(t_object* x, t_object* attr, t_host_long* argc, t_atom** argv);
typedef t_max_err (*t_attr_setter)(t_object* x, t_object* attr, t_host_long argc, t_atom* argv);
typedef void (*t_notify_method)(t_object* x, t_symbol* s, t_symbol* msg, void* sender, void* data);
typedef void (*t_assist_method)(t_object* x, void* box, t_host_long kind, t_host_long index, char* text);
typedef void (*t_mouse_method)(t_object* x, t_object* patcherview, t_pt pt, int32_t modifiers);
typedef void (*t_wheel_method)(t_object* x, t_object* patcherview, t_pt pt, int32_t modifiers, double x_inc,
                               double y_inc);
// Returns non-zero when the key was used.
typedef t_host_long (*t_key_method)(t_object* x, t_object* patcherview, int32_t keycode, int32_t modifiers,
                             int32_t textcharacter);
typedef void (*t_focus_method)(t_object* x, t_object* patcherview);
typedef void (*t_pointer_method)(t_object* x, t_object* patcherview, t_pointer_event* event);
typedef t_max_err (*t_getvalueof_method)(t_object* x, t_host_long* argc, t_atom** argv);
typedef t_max_err (*t_setvalueof_method)(t_object* x, t_host_long argc, t_atom* argv);

// The host's layout, byte for byte, in every build.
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
static_assert(offsetof(t_jbox, b_firstin) == 128);
static_assert(offsetof(t_jbox, b_hidden) == 221);
static_assert(offsetof(t_jbox, b_background) == 223);
static_assert(offsetof(t_jbox, b_ignoreclick) == 224);
static_assert(offsetof(t_jbox, b_presentation) == 234);
static_assert(sizeof(t_pointer_event) == 80 && alignof(t_pointer_event) == 8);
static_assert(offsetof(t_pointer_event, pointer_kind) == 0 && sizeof(t_pointer_event::pointer_kind) == 4);
static_assert(offsetof(t_pointer_event, pointer_id) == 8 && sizeof(t_pointer_event::pointer_id) == 8);
static_assert(offsetof(t_pointer_event, position) == 16);
static_assert(offsetof(t_pointer_event, modifiers) == 32 && sizeof(t_pointer_event::modifiers) == 4);
static_assert(offsetof(t_pointer_event, pressure) == 40);
static_assert(offsetof(t_pointer_event, orientation) == 48);
static_assert(offsetof(t_pointer_event, rotation) == 56);
static_assert(offsetof(t_pointer_event, tilt_x) == 64);
static_assert(offsetof(t_pointer_event, tilt_y) == 72);
static_assert(sizeof(t_atom_long) == 8 && sizeof(t_ptr_int) == 8 && sizeof(t_max_err) == 8 && sizeof(t_ptr_size) == 8);
static_assert(sizeof(t_jmouse_cursortype) == 4);
