// The host operations the object calls, with the argument forms the host
// defines. The module links against the host's API library, which provides
// them all.
#pragma once

#include <type_traits>

#include "common_symbols.h"
#include "max_types.h"
#include "own_names.h"

#if defined(HOST_API_BUILD) && !defined(_WIN32)
// Marks the functions for export when the API library itself is built outside Windows, so they
// stay visible even if that build hides symbols by default. In other builds the macro is empty and
// the lines below are plain declarations.
#define HOST_API __attribute__((visibility("default")))
#else
#define HOST_API
#endif

extern "C" {

// symbols and atoms
HOST_API t_symbol* gensym(const char* s);
HOST_API t_symbol* gensym_tr(const char* s);
HOST_API const char* str_tr(const char* s);
// The result is read through the layout in common_symbols.h, so a slot is only as right as the
// offsets asserted there.
HOST_API t_common_symbols_table* common_symbols_gettable(void);
HOST_API t_atom_long atom_getlong(const t_atom* a);
HOST_API t_atom_float atom_getfloat(const t_atom* a);
HOST_API t_symbol* atom_getsym(const t_atom* a);
HOST_API void* atom_getobj(const t_atom* a);
// Returns one of the e_max_atomtypes tags widened to 64 bits, so it compares directly with A_LONG,
// A_FLOAT or A_SYM.
HOST_API t_host_long atom_gettype(const t_atom* a);
HOST_API t_max_err atom_setlong(t_atom* a, t_atom_long b);
HOST_API t_max_err atom_setfloat(t_atom* a, double b);
HOST_API t_max_err atom_setsym(t_atom* a, t_symbol* b);
HOST_API t_max_err atom_setobj(t_atom* a, void* b);
// With *textsize 0 and *text null the host allocates the text; the caller
// frees it with sysmem_freeptr.
HOST_API t_max_err atom_gettext(t_host_long ac, t_atom* av, t_host_long* textsize, char** text, t_host_long flags);
HOST_API void* sysmem_newptr(t_ptr_size size);
HOST_API void* sysmem_newptrclear(t_ptr_size size);
HOST_API void sysmem_freeptr(void* ptr);
// The size is that of the whole destination, terminator included: with size 4, "abcdef" is stored
// as "abc".
HOST_API char* strncpy_zero(char* dst, const char* src, t_host_long size);

// class building
HOST_API t_class* class_new(const char* name, method mnew, method mfree, t_host_long size, method mmenu, short type, ...);
// The trailing arguments are argument-form tags closed by a 0. They decide the signature the host
// casts the method back to, so a tag that doesn't match the function corrupts its arguments
// without a compile error.
HOST_API t_max_err class_addmethod(t_class* c, method m, const char* name, ...);
HOST_API t_object* attr_offset_new(const char* name, t_symbol* type, t_host_long flags, method mget, method mset, t_host_long offset);
HOST_API t_max_err class_addattr(t_class* c, t_object* attr);
HOST_API void* class_attr_get(t_class* c, t_symbol* attrname);
HOST_API t_max_err class_attr_addattr_parse(t_class* c, const char* attrname, const char* attrname2, t_symbol* type,
                                            t_host_long flags, const char* parsestr);
HOST_API t_max_err class_attr_addattr_format(t_class* c, const char* attrname, const char* attrname2, t_symbol* type,
                                             t_host_long flags, const char* fmt, ...);
HOST_API t_max_err class_register(t_symbol* name_space, t_class* c);
HOST_API void jbox_initclass(t_class* c, t_host_long flags);

// instances
HOST_API t_dictionary* object_dictionaryarg(t_host_long ac, t_atom* av);
HOST_API void* object_alloc(t_class* c);
HOST_API t_max_err object_free(void* x);
HOST_API t_host_long dictionary_hasentry(t_dictionary* d, t_symbol* key);
HOST_API t_max_err dictionary_getlong(t_dictionary* d, t_symbol* key, t_atom_long* value);
HOST_API t_max_err dictionary_appendlong(t_dictionary* d, t_symbol* key, t_atom_long value);
// Sets up the box header inside a record that object_alloc has already made. jbox_ready comes
// last, once the object's own fields are set, and jbox_free undoes the header when the object is
// freed.
HOST_API t_max_err jbox_new(t_jbox* b, t_host_long flags, t_host_long argc, t_atom* argv);
HOST_API void jbox_ready(t_jbox* b);
HOST_API void jbox_free(t_jbox* b);
// Outlets are made from right to left: the first one created ends up rightmost.
HOST_API void* intout(void* x);
HOST_API void* floatout(void* x);
HOST_API void* outlet_int(void* o, t_atom_long n);
HOST_API void* outlet_float(void* o, double f);
// A general outlet; type null or "anything" carries any message.
HOST_API void* outlet_new(void* x, const char* type);
HOST_API void* outlet_bang(void* o);
// The count is a short here, while command handlers receive a 64-bit argc, so a longer list must
// be limited to 32767 atoms before the call.
HOST_API void* outlet_list(void* o, t_symbol* s, short ac, t_atom* av);
HOST_API void* outlet_anything(void* o, t_symbol* s, short ac, t_atom* av);
HOST_API void attr_dictionary_process(void* x, t_dictionary* d);
HOST_API t_max_err object_attr_setdisabled(t_object* o, t_symbol* attrname, t_host_long way);
HOST_API t_max_err object_obex_lookup(void* x, t_symbol* key, t_object** val);
HOST_API t_max_err object_addmethod(t_object* x, method m, const char* name, ...);
HOST_API t_max_err object_deletemethod(t_object* x, t_symbol* s);

// messaging
// Passes up to eight pointer-sized arguments straight to the method.
HOST_API void* object_method_imp(void* x, void* s, void* p1, void* p2, void* p3, void* p4, void* p5, void* p6,
                                 void* p7, void* p8);
// Takes the arguments as atoms, unlike object_method_imp. zelvane_send drops the message name
// first: three atoms in become argc 2 and argv + 1.
HOST_API t_max_err object_method_typed(void* x, t_symbol* s, t_host_long ac, t_atom* av, t_atom* rv);
HOST_API method object_method_direct_getmethod(t_object* x, t_symbol* sym);
HOST_API void* object_method_direct_getobject(t_object* x, t_symbol* sym);
HOST_API method zgetfn(t_object* x, t_symbol* s);
// Called with the count 0 and the array null, it leaves an array that the caller frees with
// sysmem_freeptr, as zelvane_addtovalue does on each of its paths.
HOST_API t_max_err object_getvalueof(void* x, t_host_long* ac, t_atom** av);
// Runs the target's own code before it returns, and that may free the caller; zelvane_setvalue
// therefore pins the layer around it.
HOST_API t_max_err object_setvalueof(void* x, t_host_long ac, t_atom* av);
HOST_API t_symbol* object_classname(void* x);

// watching other objects
HOST_API t_max_err object_attach_byptr_register(void* x, void* registeredobject, t_symbol* name_space);
HOST_API t_max_err object_detach_byptr(void* x, void* registeredobject);

// deferral: the queued function gets (ob, s, argc, argv) on the main thread
HOST_API void* defer(void* ob, method fn, t_symbol* sym, short argc, t_atom* argv);
// Always queues, even from the main thread, whereas defer runs the function at once when it is
// already there.
HOST_API void* defer_low(void* ob, method fn, t_symbol* sym, short argc, t_atom* argv);

// patchers, boxes, views
HOST_API t_object* jpatcher_get_firstview(t_object* p);
HOST_API t_object* patcherview_get_nextview(t_object* pv);
HOST_API t_object* jpatcher_get_firstobject(t_object* p);
HOST_API t_object* jbox_get_nextobject(t_object* b);
HOST_API t_symbol* jbox_get_varname(t_object* b);
// Check the result before using the rectangle: apply_putontop leaves the layer where it is when
// this fails.
HOST_API t_max_err jbox_get_rect_for_view(t_object* box, t_object* patcherview, t_rect* rect);
HOST_API t_max_err jbox_set_rect_for_view(t_object* box, t_object* patcherview, t_rect* rect);
HOST_API t_max_err jbox_set_mousedragdelta(t_object* box, char way);

// pointer and cursor
HOST_API void jmouse_setcursor(t_object* patcherview, t_object* box, t_jmouse_cursortype type);
HOST_API void jmouse_setcursor_surface(t_object* patcherview, t_object* box, t_jsurface* surface, int xHotSpot,
                                       int yHotSpot);
HOST_API void jmouse_setposition_view(t_object* patcherview, double cx, double cy);
HOST_API void jmouse_setposition_box(t_object* patcherview, t_object* box, double bx, double by);
// Whole screen coordinates, unlike the two calls above, which take doubles relative to a view or a
// box.
HOST_API void jmouse_setposition_global(int x, int y);
// The name buffer is both input and output, so it must be writable. A result of 0 means found, and
// the path stored in outvol is what jgraphics_image_surface_create_from_file expects.
HOST_API short locatefile_extended(char* name, short* outvol, t_fourcc* outtype, const t_fourcc* filetypelist,
                                   short numtypes);
HOST_API t_jsurface* jgraphics_image_surface_create_from_file(const char* filename, short path);
HOST_API void jgraphics_surface_destroy(t_jsurface* s);
HOST_API void jpopupmenu_closeall(void);

// console
HOST_API void object_post(t_object* x, const char* s, ...);
HOST_API void object_warn(t_object* x, const char* s, ...);
// The text is a printf format. Callers holding a ready message pass it through "%s", so a percent
// sign in it isn't read as a conversion.
HOST_API void object_error(t_object* x, const char* s, ...);

}  // extern "C"

namespace host_detail {

// Turns one argument into the pointer-sized form that object_method_imp takes, choosing the
// conversion at compile time from the argument's type.
template <typename T>
inline void* method_arg(T value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return (void*)value;
    } else {
        // A double is refused here because a cast would turn it into an integer, while the
        // receiving method would look for it as a floating-point argument.
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "object_method passes pointer-sized values only");
        // Widening to t_ptr_int first keeps the sign of narrower types: an int of -1 arrives as a
        // 64-bit -1, not as 4294967295.
        return (void*)(t_ptr_int)value;
    }
}

}  // namespace host_detail

// The host's variadic message call: unused trailing arguments are zero.
template <typename... Args>
inline void* object_method(void* x, t_symbol* s, Args... args) {
    static_assert(sizeof...(Args) <= 8, "object_method takes at most eight arguments");
    // Elements without an initialiser become null, so a view number of 2 gives p[0] = (void*)2 and
    // seven nulls.
    void* p[8] = {host_detail::method_arg(args)...};
    // The result comes back untyped; the caller casts it to what the message is known to return,
    // as select_view does for a view.
    return object_method_imp(x, s, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}
