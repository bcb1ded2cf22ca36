// An attribute's control: set to an attribute's name (`attr NAME`, saved
// as "attr"), a number, a list or a word into it is kept as the value and
// sent out as `NAME value...`, to the object its outlet leads to. It draws
// "NAME  value".
//
// As this host reads it: it does not look at the object below, so it lists
// no attributes in a menu of its own and shows the value it last sent, not
// the object's; a `bang`, which asks the object again in the host, changes
// nothing here; without a name nothing is sent. No value interface.
#include <mutex>
#include <string>

#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"
#include "ui_helpers.h"

namespace {

struct t_attrui {
    t_jbox box;
    void* outlet;
    t_symbol* attr;
    t_stock_list value;
};

t_class* attrui_class = nullptr;

// The value changes on the thread of the message that brings it, while the
// main thread paints.
std::mutex value_lock;

t_object* attrui_ob(t_attrui* x) { return &x->box.b_ob; }

void attrui_send(t_attrui* x, t_host_long argc, t_atom* argv) {
    t_symbol* name = nullptr;
    {
        std::lock_guard hold(value_lock);
        stock_list_set(&x->value, argc, argv);
        name = x->attr;
    }
    if (name->s_name[0] == 0) {
        return;
    }
    outlet_anything(x->outlet, name, static_cast<short>(argc), argv);
}

void attrui_int(t_attrui* x, t_atom_long n) {
    stock_report_long(attrui_ob(x), "int", n);
    t_atom a;
    atom_setlong(&a, n);
    attrui_send(x, 1, &a);
}

void attrui_float(t_attrui* x, double f) {
    stock_report_float(attrui_ob(x), "float", f);
    t_atom a;
    atom_setfloat(&a, f);
    attrui_send(x, 1, &a);
}

void attrui_list(t_attrui* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(attrui_ob(x), s, argc, argv);
    if (argc > 0 && argv) {
        attrui_send(x, argc, argv);
    }
}

void attrui_bang(t_attrui* x) { headless_report(attrui_ob(x), "bang", 0, nullptr); }

// attr NAME, or the saved key: another attribute; the value shown goes
// with the old one.
t_max_err attrui_attr_set(t_attrui* x, t_object*, t_host_long argc, t_atom* argv) {
    t_symbol* name = argc > 0 && argv && atom_gettype(argv) == A_SYM ? atom_getsym(argv)
                                                                      : common_symbols_gettable()->s_nothing;
    std::lock_guard hold(value_lock);
    x->attr = name;
    stock_list_set(&x->value, 0, nullptr);
    return MAX_ERR_NONE;
}

void attrui_paint(t_attrui* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    stock_paint_frame(g, r, stock_box_fill, stock_ink);
    std::string text;
    {
        std::lock_guard hold(value_lock);
        text = x->attr->s_name;
        if (x->value.count > 0) {
            text += (text.empty() ? "" : "  ") + stock_atoms_text(x->value.count, x->value.atoms);
        }
    }
    stock_paint_text(g, r, text.c_str(), stock_ink, false);
}

void* attrui_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_attrui* x = stock_box_alloc<t_attrui>(attrui_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->attr = common_symbols_gettable()->s_nothing;
    stock_list_init(&x->value);
    x->outlet = outlet_new(x, nullptr);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void attrui_free(t_attrui* x) {
    jbox_free(&x->box);
    stock_list_free(&x->value);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("attrui", stock_method(attrui_new), stock_method(attrui_free), sizeof(t_attrui));

    class_addmethod(c, stock_method(attrui_paint), "paint", A_CANT, 0);
    class_addmethod(c, stock_method(attrui_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(attrui_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(attrui_list), "list", A_GIMME, 0);
    class_addmethod(c, stock_method(attrui_list), "symbol", A_GIMME, 0);
    class_addmethod(c, stock_method(attrui_bang), "bang", 0);

    stock_attr_saved(c, "attr", common_symbols_gettable()->s_symbol, offsetof(t_attrui, attr), nullptr, "attribute");
    stock_attr_setter(c, "attr", stock_method(attrui_attr_set));

    stock_class_register(c);
    attrui_class = c;
}
