// Posts what reaches its inlet to the console, atoms as the host writes
// them, the selector first for anything but int, float and list. A name
// (the saved "name", else the first creation argument) goes in front as
// "name: ...".
#include "box_helpers.h"
#include "report_helpers.h"

namespace {

// Handles a message in two steps: it is first reported to the host as atoms, then print_post turns
// it into one console line. The handlers differ mainly in whether they give print_post a selector;
// a null one means only the atoms are shown. The name in front is read anew for each line, so a
// change to the attribute shows from the next message on.
struct t_print {
    t_jbox box;
    t_symbol* name;
};

t_class* print_class = nullptr;

t_object* print_ob(t_print* x) { return &x->box.b_ob; }

// With the name "a", the message foo 1 2 posts "a: foo 1 2" and the list 1 2 posts "a: 1 2".
void print_post(t_print* x, t_symbol* selector, t_host_long argc, t_atom* argv) {
    char* text = nullptr;
    t_host_long size = 0;
    if (argc > 0) {
        // Starting from a null text and size 0 makes atom_gettext allocate the string, which is
        // then ours to free.
        atom_gettext(argc, argv, &size, &text, 0);
    }
    const char* head = selector ? selector->s_name : "";
    // A space only when there is something on both sides of it, so a lone selector has none
    // trailing.
    const char* gap = (selector && text) ? " " : "";
    const char* body = text ? text : "";
    // What arrived is data, never a format.
    if (x->name && x->name->s_name[0]) {
        object_post(print_ob(x), "%s: %s%s%s", x->name->s_name, head, gap, body);
    } else {
        object_post(print_ob(x), "%s%s%s", head, gap, body);
    }
    // Freed only after the post, since body points into it.
    if (text) {
        sysmem_freeptr(text);
    }
}

void print_bang(t_print* x) {
    headless_report(print_ob(x), "bang", 0, nullptr);
    print_post(x, common_symbols_gettable()->s_bang, 0, nullptr);
}

void print_int(t_print* x, t_atom_long n) {
    stock_report_long(print_ob(x), "int", n);
    t_atom a;
    atom_setlong(&a, n);
    print_post(x, nullptr, 1, &a);
}

void print_float(t_print* x, double f) {
    stock_report_float(print_ob(x), "float", f);
    t_atom a;
    atom_setfloat(&a, f);
    print_post(x, nullptr, 1, &a);
}

void print_list(t_print* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(print_ob(x), s, argc, argv);
    print_post(x, nullptr, argc, argv);
}

void print_anything(t_print* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(print_ob(x), s, argc, argv);
    print_post(x, s, argc, argv);
}

void* print_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_print* x = stock_box_alloc<t_print>(print_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    // The fallback when no symbol is found; print_post then leaves out the "name: " part.
    x->name = common_symbols_gettable()->s_nothing;
    // Numbers are skipped and the first symbol wins: for the arguments 1 foo bar the name is foo.
    for (t_host_long i = 0; i < argc; ++i) {
        if (atom_gettype(argv + i) == A_SYM) {
            x->name = atom_getsym(argv + i);
            break;
        }
    }
    // After the name is taken from the arguments, so that a saved "name" can replace it.
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void print_free(t_print* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("print", stock_method(print_new), stock_method(print_free), sizeof(t_print));

    class_addmethod(c, stock_method(print_bang), "bang", 0);
    class_addmethod(c, stock_method(print_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(print_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(print_list), "list", A_GIMME, 0);
    class_addmethod(c, stock_method(print_anything), "anything", A_GIMME, 0);

    stock_attr_saved(c, "name", common_symbols_gettable()->s_symbol, offsetof(t_print, name), nullptr,
                     "name in front of each line");

    stock_class_register(c);
    print_class = c;
}
