// The host's C API as its own headers spell it, written from the binary
// interface sheet alone: the records at the sheet's offsets, the functions
// the object calls with the host's parameter types (plain `long` where the
// platform's long is meant), and the names the host declares that a module
// must not take for its own. The object is compiled against this set in CI,
// so a declaration of source/host that drifts from the host's spelling
// shows as a compile error here. Never linked: declarations only.
#pragma once

#include <cstddef>
#include <cstdint>

// Declares the part of the host's C API that the object uses, so that code built against it is
// checked for types and layout at compile time. Fixed-width types and flag values come first, then
// the records, whose sizes and offsets are pinned by static assertions, then the imported
// functions. At the end a small template turns the arguments of a message into pointer-sized words
// and hands them to object_method_imp. Some functions take plain long and others t_atom_long, and
// the two are not interchangeable: long is 32 bits on 64-bit Windows and 64 bits on macOS.
typedef int64_t t_atom_long;
typedef double t_atom_float;
typedef int64_t t_ptr_int;
typedef uint64_t t_ptr_uint;
typedef uint64_t t_ptr_size;
typedef t_atom_long t_max_err;
typedef uint32_t t_fourcc;

enum {
    MAX_ERR_NONE = 0,
    MAX_ERR_GENERIC = -1,
    MAX_ERR_INVALID_PTR = -2,
};

// The names count up from 0, giving A_LONG 1, A_FLOAT 2, A_SYM 3 and so on to A_GIMMEBACK 14. A
// name put in between would shift those after it, and atoms would then be read as the wrong type.
enum e_max_atomtypes {
    A_NOTHING = 0,
    A_LONG,
    A_FLOAT,
    A_SYM,
    A_OBJ,
    A_DEFLONG,
    A_DEFFLOAT,
    A_DEFSYM,
    A_GIMME,
    A_CANT,
    A_SEMI,
    A_COMMA,
    A_DOLLAR,
    A_DOLLSYM,
    A_GIMMEBACK,
};

// Single bits, to be joined with |. They are tested against c_flags, which is why that field is 32
// bits wide and has its offset pinned below.
enum {
    CLASS_FLAG_BOX = 1,
    CLASS_FLAG_NEWDICTIONARY = 4,
    CLASS_FLAG_REGISTERED = 8,
    CLASS_FLAG_UIOBJECT = 16,
};

// Bits 0 to 9 and then bit 26. The last does not fit in 16 bits, so a set of these flags must be
// carried in at least 32.
enum {
    JBOX_DRAWFIRSTIN = 1 << 0,
    JBOX_NODRAWBOX = 1 << 1,
    JBOX_DRAWINLAST = 1 << 2,
    JBOX_TRANSPARENT = 1 << 3,
    JBOX_NOGROW = 1 << 4,
    JBOX_GROWY = 1 << 5,
    JBOX_GROWBOTH = 1 << 6,
    JBOX_IGNORELOCKCLICK = 1 << 7,
    JBOX_HILITE = 1 << 8,
    JBOX_BACKGROUND = 1 << 9,
    JBOX_MULTITOUCH = 1 << 26,
};

// An event holds several of these at once: shift with the left button is 2 + 16 = 18, which is no
// name in the list. Test with & rather than ==. In C++ joining two of them gives an int, which
// needs a cast to become t_modifiers again.
typedef enum {
    eCommandKey = 1,
    eShiftKey = 2,
    eControlKey = 4,
    eAltKey = 8,
    eLeftButton = 16,
    eRightButton = 32,
    eMiddleButton = 64,
    ePopupMenu = 128,
    eCapsLock = 256,
    eAutoRepeat = 512,
} t_modifiers;

// Negative codes keep these keys apart from character codes, which are positive.
enum {
    JKEY_NONE = -1,
    JKEY_SPACEBAR = -2,
    JKEY_ESC = -3,
};

enum {
    ASSIST_INLET = 1,
    ASSIST_OUTLET = 2,
};

// t_object and t_class are filled in further down, but t_dictionary and t_jsurface stay incomplete
// here. The module can pass pointers to them and nothing else; taking their size or reading a
// field does not compile.
struct t_object;
struct t_class;
struct t_dictionary;
struct t_jsurface;

// The common type for handing functions to the host. A function cast to it must be cast back to
// its true type before it is called. This matters most on Apple's arm64, where variadic arguments
// go on the stack and a function with fixed parameters looks for them in registers.
typedef void* (*method)(void*, ...);

// gensym gives the same symbol for the same name, so symbols are compared by pointer and not by
// their text.
struct t_symbol {
    char* s_name;
    t_object* s_thing;
};

// The members share the same 8 bytes and nothing here says which one is valid; that is told by
// a_type in the atom around it. Reading w_sym from an atom that holds a long would use the number
// as an address.
union word {
    t_atom_long w_long;
    t_atom_float w_float;
    t_symbol* w_sym;
    t_object* w_obj;
};

// The type takes 2 bytes and the union starts at 8, with 6 bytes of padding between, for 16 in
// all. The host walks arrays of atoms in steps of that size.
struct t_atom {
    short a_type;
    union word a_w;
};

struct t_pt {
    double x, y;
};

struct t_rect {
    double x, y, width, height;
};

struct t_jrgba {
    double red, green, blue, alpha;
};

struct t_object {
    t_object* o_messlist;
    t_atom_long o_magic;
    t_object* o_inlet;
    t_object* o_outlet;
};

// Nothing of a class but its name and its flag word is the module's.
struct t_class {
    t_symbol* c_sym;
    // Fills the gap from the end of the 8-byte pointer to the flag word: 8 + 56 = 64, the offset
    // asserted below.
    char c_host_0[56];
    int32_t c_flags;
    char c_host_1[76];
};

// The b_host_ arrays only keep the named fields at their offsets. The first ends at 32 + 16 = 48,
// where the patching rectangle starts; the second runs from 136 for 85 bytes, to b_hidden at 221.
// Changing a length or adding a field moves what follows, and the module would then read and write
// other fields of the host's box.
struct t_jbox {
    t_object b_ob;
    char b_host_0[16];
    t_rect b_patching_rect;
    t_rect b_presentation_rect;
    t_symbol* b_varname;
    t_symbol* b_id;
    t_object* b_firstin;
    char b_host_1[85];
    char b_hidden;
    char b_host_2;
    char b_background;
    char b_ignoreclick;
    char b_host_3[9];
    char b_presentation;
    // Pads the record from 235 to its full 280 bytes. The size counts as much as the offsets,
    // since fields a module puts after this record begin where it ends.
    char b_host_4[45];
};

typedef enum {
    eMouseEvent = 1,
    eTouchEvent = 2,
    ePenEvent = 3,
} t_inputeventtype;

// type and modifiers are 4-byte enums, each followed by 4 bytes of padding because the next field
// needs 8-byte alignment. That puts index at 8 and pressure at 40.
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

// The values are implied by position, from 0 to 18. The assertion below pins the last one, so a
// name added or dropped in the middle is caught, but two names swapped are not.
typedef enum {
    JMOUSE_CURSOR_NONE,
    JMOUSE_CURSOR_ARROW,
    JMOUSE_CURSOR_WAIT,
    JMOUSE_CURSOR_IBEAM,
    JMOUSE_CURSOR_CROSSHAIR,
    JMOUSE_CURSOR_COPYING,
    JMOUSE_CURSOR_POINTINGHAND,
    JMOUSE_CURSOR_DRAGGINGHAND,
    JMOUSE_CURSOR_RESIZE_LEFTRIGHT,
    JMOUSE_CURSOR_RESIZE_UPDOWN,
    JMOUSE_CURSOR_RESIZE_FOURWAY,
    JMOUSE_CURSOR_RESIZE_TOPEDGE,
    JMOUSE_CURSOR_RESIZE_BOTTOMEDGE,
    JMOUSE_CURSOR_RESIZE_LEFTEDGE,
    JMOUSE_CURSOR_RESIZE_RIGHTEDGE,
    JMOUSE_CURSOR_RESIZE_TOPLEFTCORNER,
    JMOUSE_CURSOR_RESIZE_TOPRIGHTCORNER,
    JMOUSE_CURSOR_RESIZE_BOTTOMLEFTCORNER,
    JMOUSE_CURSOR_RESIZE_BOTTOMRIGHTCORNER,
} t_jmouse_cursortype;

// From here on the build stops if the compiler lays a record out differently. The numbers assume
// 8-byte pointers, so a 32-bit build fails at this line.
static_assert(sizeof(t_symbol) == 16 && offsetof(t_symbol, s_thing) == 8);
static_assert(sizeof(t_atom) == 16 && offsetof(t_atom, a_w) == 8 && sizeof(t_atom::a_type) == 2);
static_assert(sizeof(t_pt) == 16 && sizeof(t_rect) == 32 && sizeof(t_jrgba) == 32);
static_assert(sizeof(t_object) == 32 && offsetof(t_object, o_magic) == 8 && offsetof(t_object, o_outlet) == 24);
static_assert(sizeof(t_class) == 144 && offsetof(t_class, c_flags) == 64 && sizeof(t_class::c_flags) == 4);
static_assert(sizeof(t_jbox) == 280 && offsetof(t_jbox, b_patching_rect) == 48);
static_assert(offsetof(t_jbox, b_presentation_rect) == 80 && offsetof(t_jbox, b_varname) == 112);
static_assert(offsetof(t_jbox, b_id) == 120 && offsetof(t_jbox, b_firstin) == 128);
static_assert(offsetof(t_jbox, b_hidden) == 221 && offsetof(t_jbox, b_background) == 223);
static_assert(offsetof(t_jbox, b_ignoreclick) == 224 && offsetof(t_jbox, b_presentation) == 234);
static_assert(sizeof(t_mouseevent) == 80 && offsetof(t_mouseevent, index) == 8);
static_assert(offsetof(t_mouseevent, position) == 16 && offsetof(t_mouseevent, modifiers) == 32);
static_assert(offsetof(t_mouseevent, pressure) == 40 && offsetof(t_mouseevent, tiltY) == 72);
static_assert(sizeof(t_jmouse_cursortype) == 4 && JMOUSE_CURSOR_RESIZE_BOTTOMRIGHTCORNER == 18);

struct t_common_symbols_table;

extern "C" {

t_symbol* gensym(const char* s);
t_symbol* gensym_tr(const char* s);
const char* str_tr(const char* s);
t_common_symbols_table* common_symbols_gettable(void);

t_atom_long atom_getlong(const t_atom* a);
t_atom_float atom_getfloat(const t_atom* a);
t_symbol* atom_getsym(const t_atom* a);
void* atom_getobj(const t_atom* a);
long atom_gettype(const t_atom* a);
t_max_err atom_setlong(t_atom* a, t_atom_long b);
t_max_err atom_setfloat(t_atom* a, double b);
t_max_err atom_setsym(t_atom* a, t_symbol* b);
t_max_err atom_setobj(t_atom* a, void* b);
// textsize points to a plain long. A t_atom_long cannot stand in for it even on macOS, where both
// are 64 bits, because there int64_t is long long and the pointer types differ.
t_max_err atom_gettext(long ac, t_atom* av, long* textsize, char** text, long flags);

void* sysmem_newptr(t_ptr_size size);
void* sysmem_newptrclear(t_ptr_size size);
void sysmem_freeptr(void* ptr);
char* strncpy_zero(char* dst, const char* src, long size);

// The compiler checks only the named parameters. What is passed in place of the dots goes through
// unchecked here, as in the other variadic functions below, so a wrong type there gives no error.
t_class* class_new(const char* name, const method mnew, const method mfree, long size, const method mmenu, short type,
                   ...);
t_max_err class_addmethod(t_class* c, const method m, const char* name, ...);
t_object* attr_offset_new(const char* name, const t_symbol* type, long flags, const method mget, const method mset,
                          long offset);
t_max_err class_addattr(t_class* c, t_object* attr);
void* class_attr_get(t_class* c, t_symbol* attrname);
t_max_err class_attr_addattr_parse(t_class* c, const char* attrname, const char* attrname2, const t_symbol* type,
                                   long flags, const char* parsestr);
t_max_err class_attr_addattr_format(t_class* c, const char* attrname, const char* attrname2, const t_symbol* type,
                                    long flags, const char* fmt, ...);
t_max_err class_register(t_symbol* name_space, t_class* c);
void jbox_initclass(t_class* c, long flags);

t_dictionary* object_dictionaryarg(long ac, t_atom* av);
void* object_alloc(t_class* c);
t_max_err object_free(void* x);
long dictionary_hasentry(t_dictionary* d, t_symbol* key);
t_max_err dictionary_getlong(const t_dictionary* d, t_symbol* key, t_atom_long* value);
t_max_err dictionary_appendlong(t_dictionary* d, t_symbol* key, t_atom_long value);
t_max_err jbox_new(t_jbox* b, long flags, long argc, t_atom* argv);
void jbox_ready(t_jbox* b);
void jbox_free(t_jbox* b);
void* intout(void* x);
void* floatout(void* x);
void* outlet_new(void* x, const char* type);
void* outlet_int(void* o, t_atom_long n);
void* outlet_float(void* o, double f);
long outlet_count(t_object* x);
void attr_dictionary_process(void* x, t_dictionary* d);
t_max_err object_attr_setdisabled(t_object* o, t_symbol* attrname, long way);
t_max_err object_obex_lookup(void* x, t_symbol* key, t_object** val);
t_max_err object_addmethod(t_object* x, method m, const char* name, ...);
t_max_err object_deletemethod(t_object* x, t_symbol* s);

// The import takes exactly ten pointers, with no count of those in use. Call it through
// object_method below, which fills the unused places.
void* object_method_imp(void* x, void* sym, void* p1, void* p2, void* p3, void* p4, void* p5, void* p6, void* p7,
                        void* p8);
t_max_err object_method_typed(void* x, t_symbol* s, long ac, t_atom* av, t_atom* rv);
method object_method_direct_getmethod(t_object* x, t_symbol* sym);
void* object_method_direct_getobject(t_object* x, t_symbol* sym);
method zgetfn(t_object* x, t_symbol* s);
t_max_err object_getvalueof(void* x, long* ac, t_atom** av);
t_max_err object_setvalueof(void* x, long ac, t_atom* av);
t_symbol* object_classname(void* x);

t_max_err object_attach_byptr_register(void* x, void* registeredobject, t_symbol* name_space);
t_max_err object_detach_byptr(void* x, void* registeredobject);

// The count is a short here, while most of the other calls take a long. One above 32767 would not
// survive the conversion.
void* defer(void* ob, method fn, t_symbol* sym, short argc, t_atom* argv);
void* defer_low(void* ob, method fn, t_symbol* sym, short argc, t_atom* argv);

t_object* jpatcher_get_firstview(t_object* p);
t_object* patcherview_get_nextview(t_object* pv);
t_object* jpatcher_get_firstobject(t_object* p);
t_object* jbox_get_nextobject(t_object* b);
t_symbol* jbox_get_varname(t_object* b);
t_max_err jbox_get_rect_for_view(t_object* box, t_object* patcherview, t_rect* rect);
t_max_err jbox_set_rect_for_view(t_object* box, t_object* patcherview, t_rect* rect);
t_max_err jbox_set_mousedragdelta(t_object* box, char way);

void jmouse_setcursor(t_object* patcherview, t_object* box, t_jmouse_cursortype type);
void jmouse_setcursor_surface(t_object* patcherview, t_object* box, t_jsurface* surface, int xHotSpot, int yHotSpot);
void jmouse_setposition_view(t_object* patcherview, double cx, double cy);
void jmouse_setposition_box(t_object* patcherview, t_object* box, double bx, double by);
void jmouse_setposition_global(int x, int y);
short locatefile_extended(char* name, short* outvol, t_fourcc* outtype, const t_fourcc* filetypelist, short numtypes);
// path is the short that locatefile_extended writes to outvol, so the file has to be located
// first. The surface is given back with jgraphics_surface_destroy.
t_jsurface* jgraphics_image_surface_create_from_file(const char* filename, short path);
void jgraphics_surface_destroy(t_jsurface* s);
void jpopupmenu_closeall(void);

void object_post(t_object* x, const char* s, ...);
void object_warn(t_object* x, const char* s, ...);
void object_error(t_object* x, const char* s, ...);

}  // extern "C"

// A message with up to eight word-sized arguments, the rest passed as zero:
// the import is object_method_imp.
namespace strict_host {

inline void* as_word(void* p) { return p; }
// The import takes plain void*, so const is cast away here. It says nothing about whether the
// receiver will write through the pointer.
inline void* as_word(const void* p) { return const_cast<void*>(p); }
// Without this overload a bare nullptr would fit void*, const void* and method equally well, and
// the call would be ambiguous.
inline void* as_word(std::nullptr_t) { return nullptr; }
inline void* as_word(method m) { return reinterpret_cast<void*>(m); }
template <typename T>
inline void* as_word(T* p) {
    // The C cast does what static_cast would refuse: it drops const from the pointed-to type and
    // accepts function pointers of types other than method.
    return (void*)p;
}
// Going through t_ptr_int widens with the sign, so an int of -1 becomes a word with all 64 bits
// set. long long, long and int are distinct types even where two share a width, so each has its
// overload. A double matches none of them better than another and does not compile, which keeps a
// float from being cut to an integer unnoticed.
inline void* as_word(long long n) { return (void*)(t_ptr_int)n; }
inline void* as_word(long n) { return (void*)(t_ptr_int)n; }
inline void* as_word(int n) { return (void*)(t_ptr_int)n; }

}  // namespace strict_host

template <typename... A>
inline void* object_method(void* x, t_symbol* s, A... args) {
    static_assert(sizeof...(A) <= 8);
    // Elements without an initializer become null. A call with the one argument 5 gives w[0] the
    // value 5 and leaves w[1] to w[7] null, so the eight reads in the next line are defined
    // whatever the number of arguments.
    void* w[8] = {strict_host::as_word(args)...};
    return object_method_imp(x, s, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
}
