// The stand-in for a box whose class the host does not have: it keeps the
// saved outlets so that the patch's lines still connect, and each message
// or call of a box's handler that reaches it is reported as dropped there
// rather than lost unseen. It shows the text it is given (the box's text or
// its class), faint on grey.
#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"

namespace {

// As many as a line end may name.
constexpr t_atom_long most_outlets = 1024;

struct t_placeholder {
    t_jbox box;
    t_symbol* text;
};

t_class* placeholder_class = nullptr;

t_object* placeholder_ob(t_placeholder* x) { return &x->box.b_ob; }

void placeholder_drop(t_placeholder* x, t_symbol* s, t_host_long argc, const t_atom* argv) {
    // The selector first, then what came with it; a long message is cut short.
    t_atom said[33];
    atom_setsym(said, s);
    const t_host_long n = argc < 32 ? argc : 32;
    for (t_host_long i = 0; i < n; ++i) {
        said[i + 1] = argv[i];
    }
    headless_report(placeholder_ob(x), "dropped", n + 1, said);
}

void placeholder_bang(t_placeholder* x) { placeholder_drop(x, common_symbols_gettable()->s_bang, 0, nullptr); }

void placeholder_int(t_placeholder* x, t_atom_long n) {
    t_atom a;
    atom_setlong(&a, n);
    placeholder_drop(x, gensym("int"), 1, &a);
}

void placeholder_float(t_placeholder* x, double f) {
    t_atom a;
    atom_setfloat(&a, f);
    placeholder_drop(x, gensym("float"), 1, &a);
}

void placeholder_anything(t_placeholder* x, t_symbol* s, t_host_long argc, t_atom* argv) { placeholder_drop(x, s, argc, argv); }

void placeholder_paint(t_placeholder* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    stock_paint_frame(g, r, stock_faint_fill, stock_faint);
    stock_paint_text(g, r, x->text->s_name, stock_faint, true);
}

// A box's own handlers, reached by a person's input or by a relay: dropped
// there too, with what came. No wheel handler: the wheel passes a box
// without one, as it would the box whose class is missing.
template <const char* Name>
void placeholder_mouse(t_placeholder* x, t_object* view, t_pt pt, int32_t modifiers) {
    t_atom av[4];
    atom_setobj(av + 0, view);
    atom_setfloat(av + 1, pt.x);
    atom_setfloat(av + 2, pt.y);
    atom_setlong(av + 3, modifiers);
    placeholder_drop(x, gensym(Name), 4, av);
}

template <const char* Name>
void placeholder_focus(t_placeholder* x, t_object* view) {
    t_atom av[1];
    atom_setobj(av, view);
    placeholder_drop(x, gensym(Name), 1, av);
}

template <const char* Name>
t_host_long placeholder_key(t_placeholder* x, t_object* view, int32_t keycode, int32_t modifiers, int32_t textchar) {
    t_atom av[4];
    atom_setobj(av + 0, view);
    atom_setlong(av + 1, keycode);
    atom_setlong(av + 2, modifiers);
    atom_setlong(av + 3, textchar);
    placeholder_drop(x, gensym(Name), 4, av);
    return 0;  // not taken
}

constexpr char s_mousedown[] = "mousedown";
constexpr char s_mousedrag[] = "mousedrag";
constexpr char s_mousedragdelta[] = "mousedragdelta";
constexpr char s_mouseup[] = "mouseup";
constexpr char s_mouseenter[] = "mouseenter";
constexpr char s_mousemove[] = "mousemove";
constexpr char s_mouseleave[] = "mouseleave";
constexpr char s_mousedoubleclick[] = "mousedoubleclick";
constexpr char s_focusgained[] = "focusgained";
constexpr char s_focuslost[] = "focuslost";
constexpr char s_key[] = "key";
constexpr char s_keyup[] = "keyup";

void* placeholder_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_placeholder* x = stock_box_alloc<t_placeholder>(placeholder_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->text = common_symbols_gettable()->s_nothing;
    t_atom_long outlets = 0;
    dictionary_getlong(object_dictionaryarg(argc, argv), gensym("numoutlets"), &outlets);
    outlets = outlets < 0 ? 0 : outlets > most_outlets ? most_outlets : outlets;
    for (t_atom_long i = 0; i < outlets; ++i) {
        outlet_new(x, nullptr);
    }
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void placeholder_free(t_placeholder* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("placeholder", stock_method(placeholder_new), stock_method(placeholder_free),
                                 sizeof(t_placeholder));
    class_addmethod(c, stock_method(placeholder_bang), "bang", 0);
    class_addmethod(c, stock_method(placeholder_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(placeholder_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(placeholder_anything), "list", A_GIMME, 0);
    class_addmethod(c, stock_method(placeholder_anything), "anything", A_GIMME, 0);
    class_addmethod(c, stock_method(placeholder_paint), "paint", A_CANT, 0);
    // Shown, never saved: the patch keeps the box's own text.
    class_addattr(c, attr_offset_new("text", gensym("symbol"), 0, nullptr, nullptr, offsetof(t_placeholder, text)));
    class_addmethod(c, stock_method(placeholder_mouse<s_mousedown>), s_mousedown, A_CANT, 0);
    class_addmethod(c, stock_method(placeholder_mouse<s_mousedrag>), s_mousedrag, A_CANT, 0);
    class_addmethod(c, stock_method(placeholder_mouse<s_mousedragdelta>), s_mousedragdelta, A_CANT, 0);
    class_addmethod(c, stock_method(placeholder_mouse<s_mouseup>), s_mouseup, A_CANT, 0);
    class_addmethod(c, stock_method(placeholder_mouse<s_mouseenter>), s_mouseenter, A_CANT, 0);
    class_addmethod(c, stock_method(placeholder_mouse<s_mousemove>), s_mousemove, A_CANT, 0);
    class_addmethod(c, stock_method(placeholder_mouse<s_mouseleave>), s_mouseleave, A_CANT, 0);
    class_addmethod(c, stock_method(placeholder_mouse<s_mousedoubleclick>), s_mousedoubleclick, A_CANT, 0);
    class_addmethod(c, stock_method(placeholder_focus<s_focusgained>), s_focusgained, A_CANT, 0);
    class_addmethod(c, stock_method(placeholder_focus<s_focuslost>), s_focuslost, A_CANT, 0);
    class_addmethod(c, stock_method(placeholder_key<s_key>), s_key, A_CANT, 0);
    class_addmethod(c, stock_method(placeholder_key<s_keyup>), s_keyup, A_CANT, 0);
    stock_class_register(c);
    placeholder_class = c;
}
