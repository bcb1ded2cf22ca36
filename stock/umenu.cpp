// A pop-up menu: a list of items, each a few atoms, one of them chosen.
// Choosing an item sends its text out of the middle outlet, then its index
// out of the left one; replies to `count` leave the right one. The items
// come from the box's "items", parted by "," atoms, and are saved there;
// the index is not saved.
//
// The pointer, as this host reads it: a press opens the pop-up (a menu of
// the host's), its rows below the box, as wide and as high as the box, the
// current item marked; a drag moves the mark to the row under the pointer;
// the release over an enabled row chooses that row and closes the pop-up,
// on the box itself leaves it open (a click opens it), anywhere else
// closes it. A press on the box while it is open closes it. Once the host
// has closed every menu (jpopupmenu_closeall), the release chooses nothing.
//
// Values: the index, clipped to the items; without items nothing is chosen
// and nothing is sent. `int`, `bang`, `symbol`, setvalueof and a choice
// send; `set`, `setsymbol` and the item messages do not.
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "box_helpers.h"
#include "flow_helpers.h"
#include "headless/menu_api.h"
#include "paint_helpers.h"
#include "report_helpers.h"
#include "ui_helpers.h"

namespace {

struct t_umenu_item {
    std::vector<t_atom> atoms;
    bool checked = false;
    bool disabled = false;
};

struct t_umenu {
    t_jbox box;
    void* index_out;
    void* text_out;
    void* reply_out;
    std::vector<t_umenu_item>* items;
    t_atom_long chosen;  // 0 with no items
    t_atom items_head;   // the field the "items" attribute is declared on
    t_atom_long labelclick;
    t_atom_long arrow;
    // The pop-up while the button is down: its menu, the box's rectangle in
    // the view it opened over, and the row marked (-1 none).
    t_jpopupmenu* popup;
    t_rect popup_at;
    t_atom_long marked;
    bool press_closed;  // the press under way closed the pop-up
};

t_class* umenu_class = nullptr;

// The items change on the thread of the message that brings them, while the
// main thread paints or takes a person's choice.
std::mutex items_lock;

t_object* umenu_ob(t_umenu* x) { return &x->box.b_ob; }

bool umenu_separator(const t_atom* a) {
    return atom_gettype(a) == A_COMMA || (atom_gettype(a) == A_SYM && atom_getsym(a) == gensym(","));
}

// Items from atoms parted by commas; a lone "<empty>" is no item, as the
// host writes an empty menu.
void umenu_parse(std::vector<t_umenu_item>& items, t_host_long argc, const t_atom* argv) {
    items.clear();
    if (argc <= 0 || !argv) {
        return;
    }
    if (argc == 1 && atom_gettype(argv) == A_SYM && atom_getsym(argv) == gensym("<empty>")) {
        return;
    }
    t_umenu_item item;
    for (t_host_long i = 0; i < argc; ++i) {
        if (umenu_separator(argv + i)) {
            items.push_back(item);
            item.atoms.clear();
        } else {
            item.atoms.push_back(argv[i]);
        }
    }
    items.push_back(item);
}

std::string umenu_text(const t_umenu_item& item) {
    return stock_atoms_text(t_host_long(item.atoms.size()), const_cast<t_atom*>(item.atoms.data()));
}

t_atom_long umenu_clip(t_atom_long n, size_t count) {
    if (count == 0 || n < 0) {
        return 0;
    }
    return n >= t_atom_long(count) ? t_atom_long(count) - 1 : n;
}

// What a choice sends, copied out under the lock.
struct t_umenu_choice {
    bool any = false;
    t_atom_long index = 0;
    std::vector<t_atom> text;
};

t_umenu_choice umenu_choose(t_umenu* x, t_atom_long n) {
    std::lock_guard hold(items_lock);
    t_umenu_choice c;
    if (x->items->empty()) {
        return c;
    }
    x->chosen = umenu_clip(n, x->items->size());
    c.any = true;
    c.index = x->chosen;
    c.text = (*x->items)[size_t(x->chosen)].atoms;
    return c;
}

t_umenu_choice umenu_current(t_umenu* x) { return umenu_choose(x, x->chosen); }

// Right to left: the text, then the index. An item of no atoms is a bang.
void umenu_send(t_umenu* x, t_umenu_choice& c) {
    if (!c.any) {
        return;
    }
    flow_send_atoms(x->text_out, t_host_long(c.text.size()), c.text.data());
    outlet_int(x->index_out, c.index);
}

void umenu_int(t_umenu* x, t_atom_long n) {
    stock_report_long(umenu_ob(x), "int", n);
    t_umenu_choice c = umenu_choose(x, n);
    umenu_send(x, c);
}

void umenu_float(t_umenu* x, double f) {
    stock_report_float(umenu_ob(x), "float", f);
    if (std::isnan(f)) {
        return;
    }
    // Held before the cut: a float beyond any index has no integer of its own.
    const double held = f < -1 ? -1 : (f > 1e9 ? 1e9 : f);
    t_umenu_choice c = umenu_choose(x, t_atom_long(held));
    umenu_send(x, c);
}

void umenu_bang(t_umenu* x) {
    headless_report(umenu_ob(x), "bang", 0, nullptr);
    t_umenu_choice c = umenu_current(x);
    umenu_send(x, c);
}

void umenu_set(t_umenu* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(umenu_ob(x), s, argc, argv);
    if (argc > 0 && argv) {
        umenu_choose(x, atom_getlong(argv));
    }
}

// The first item whose text is the symbol's; -1 when none is.
t_atom_long umenu_find(t_umenu* x, t_symbol* text) {
    std::lock_guard hold(items_lock);
    for (size_t i = 0; i < x->items->size(); ++i) {
        if (umenu_text((*x->items)[i]) == text->s_name) {
            return t_atom_long(i);
        }
    }
    return -1;
}

// symbol TEXT chooses the item of that text and sends; setsymbol only chooses.
void umenu_symbol(t_umenu* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(umenu_ob(x), s, argc, argv);
    if (argc < 1 || !argv) {
        return;
    }
    t_symbol* text = gensym(stock_atoms_text(argc, argv).c_str());
    const t_atom_long at = umenu_find(x, text);
    if (at < 0) {
        return;
    }
    t_umenu_choice c = umenu_choose(x, at);
    if (s == gensym("symbol")) {
        umenu_send(x, c);
    }
}

// The chosen item stays where it was while it is there.
void umenu_after_edit(t_umenu* x) { x->chosen = umenu_clip(x->chosen, x->items->size()); }

void umenu_append(t_umenu* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(umenu_ob(x), s, argc, argv);
    std::lock_guard hold(items_lock);
    t_umenu_item item;
    item.atoms.assign(argv, argv + (argv ? argc : 0));
    x->items->push_back(item);
    umenu_after_edit(x);
}

// insert I TEXT...: before item I; at the end when I is past the last.
void umenu_insert(t_umenu* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(umenu_ob(x), s, argc, argv);
    if (argc < 1 || !argv) {
        return;
    }
    std::lock_guard hold(items_lock);
    t_atom_long at = atom_getlong(argv);
    at = at < 0 ? 0 : (at > t_atom_long(x->items->size()) ? t_atom_long(x->items->size()) : at);
    t_umenu_item item;
    item.atoms.assign(argv + 1, argv + argc);
    x->items->insert(x->items->begin() + at, item);
    umenu_after_edit(x);
}

bool umenu_has(t_umenu* x, t_atom_long i) { return i >= 0 && i < t_atom_long(x->items->size()); }

void umenu_setitem(t_umenu* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(umenu_ob(x), s, argc, argv);
    if (argc < 1 || !argv) {
        return;
    }
    std::lock_guard hold(items_lock);
    const t_atom_long at = atom_getlong(argv);
    if (umenu_has(x, at)) {
        (*x->items)[size_t(at)].atoms.assign(argv + 1, argv + argc);
    }
}

// delete I J ...: each item named, by its index before any goes.
void umenu_delete(t_umenu* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(umenu_ob(x), s, argc, argv);
    if (argc < 1 || !argv) {
        return;
    }
    std::lock_guard hold(items_lock);
    std::vector<bool> going(x->items->size(), false);
    for (t_host_long i = 0; i < argc; ++i) {
        const t_atom_long at = atom_getlong(argv + i);
        if (umenu_has(x, at)) {
            going[size_t(at)] = true;
        }
    }
    std::vector<t_umenu_item> kept;
    for (size_t i = 0; i < x->items->size(); ++i) {
        if (!going[i]) {
            kept.push_back((*x->items)[i]);
        }
    }
    x->items->swap(kept);
    umenu_after_edit(x);
}

void umenu_clear(t_umenu* x) {
    headless_report(umenu_ob(x), "clear", 0, nullptr);
    std::lock_guard hold(items_lock);
    x->items->clear();
    x->chosen = 0;
}

// checkitem I 0|1 and enableitem I 0|1: the mark beside an item, and
// whether a person may choose it.
void umenu_flag(t_umenu* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(umenu_ob(x), s, argc, argv);
    if (argc < 2 || !argv) {
        return;
    }
    std::lock_guard hold(items_lock);
    const t_atom_long at = atom_getlong(argv);
    if (!umenu_has(x, at)) {
        return;
    }
    const bool on = atom_getlong(argv + 1) != 0;
    t_umenu_item& item = (*x->items)[size_t(at)];
    if (s == gensym("checkitem")) {
        item.checked = on;
    } else {
        item.disabled = !on;
    }
}

void umenu_clearchecks(t_umenu* x) {
    headless_report(umenu_ob(x), "clearchecks", 0, nullptr);
    std::lock_guard hold(items_lock);
    for (t_umenu_item& item : *x->items) {
        item.checked = false;
    }
}

void umenu_count(t_umenu* x) {
    headless_report(umenu_ob(x), "count", 0, nullptr);
    t_atom n;
    {
        std::lock_guard hold(items_lock);
        atom_setlong(&n, t_atom_long(x->items->size()));
    }
    outlet_anything(x->reply_out, gensym("count"), 1, &n);
}

// The value interface: the index.
t_max_err umenu_getvalueof(t_umenu* x, t_host_long* argc, t_atom** argv) {
    headless_report(umenu_ob(x), "getvalueof", 0, nullptr);
    t_atom a;
    {
        std::lock_guard hold(items_lock);
        atom_setlong(&a, x->chosen);
    }
    return stock_hand_back(argc, argv, 1, &a);
}

t_max_err umenu_setvalueof(t_umenu* x, t_host_long argc, t_atom* argv) {
    headless_report(umenu_ob(x), "setvalueof", argc, argv);
    if (argc < 1 || !argv) {
        return MAX_ERR_GENERIC;
    }
    t_umenu_choice c = umenu_choose(x, atom_getlong(argv));
    umenu_send(x, c);
    return MAX_ERR_NONE;
}

// The items in the file's form: each item's atoms, a "," between two.
t_max_err umenu_items_get(t_umenu* x, t_object*, t_host_long* argc, t_atom** argv) {
    std::vector<t_atom> all;
    {
        std::lock_guard hold(items_lock);
        for (size_t i = 0; i < x->items->size(); ++i) {
            if (i > 0) {
                t_atom comma;
                atom_setsym(&comma, gensym(","));
                all.push_back(comma);
            }
            const auto& atoms = (*x->items)[i].atoms;
            all.insert(all.end(), atoms.begin(), atoms.end());
        }
    }
    return stock_hand_back(argc, argv, t_host_long(all.size()), all.data());
}

t_max_err umenu_items_set(t_umenu* x, t_object*, t_host_long argc, t_atom* argv) {
    std::lock_guard hold(items_lock);
    umenu_parse(*x->items, argc, argv);
    umenu_after_edit(x);
    return MAX_ERR_NONE;
}

// The pop-up's row under a point of the view, -1 when the point is on none
// or on a disabled item.
t_atom_long umenu_row_at(t_umenu* x, t_pt pt) {
    const t_rect& r = x->popup_at;
    if (!(r.height > 0) || pt.x < r.x || pt.x > r.x + r.width) {
        return -1;
    }
    const double below = pt.y - (r.y + r.height);
    if (!(below >= 0)) {
        return -1;
    }
    const double row = below / r.height;
    std::lock_guard hold(items_lock);
    if (!(row < double(x->items->size()))) {
        return -1;
    }
    const t_atom_long at = t_atom_long(row);
    return (*x->items)[size_t(at)].disabled ? -1 : at;
}

void umenu_close(t_umenu* x) {
    if (x->popup) {
        jpopupmenu_destroy(x->popup);
        x->popup = nullptr;
    }
    x->marked = -1;
}

bool umenu_open(t_umenu* x) { return x->popup && jpopupmenu_isopen(x->popup); }

// A press on the box closes its pop-up when it is open, else opens it.
void umenu_mousedown(t_umenu* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(umenu_ob(x), "mousedown", view, pt, modifiers);
    const bool was_open = umenu_open(x);
    umenu_close(x);
    x->press_closed = was_open;
    if (was_open) {
        return;
    }
    x->popup = jpopupmenu_create();
    if (!x->popup) {
        return;
    }
    x->popup_at = stock_paint_rect(&x->box, view);
    {
        std::lock_guard hold(items_lock);
        x->marked = x->items->empty() ? -1 : x->chosen;
    }
    // This host places no menu on a screen: the point is the box's corner
    // below its left edge, in the view.
    jpopupmenu_popup(x->popup, t_pt{x->popup_at.x, x->popup_at.y + x->popup_at.height}, int(x->marked + 1));
}

void umenu_mousedrag(t_umenu* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(umenu_ob(x), "mousedrag", view, pt, modifiers);
    if (umenu_open(x)) {
        x->marked = umenu_row_at(x, pt);
    }
}

bool umenu_on_box(const t_umenu* x, t_pt pt) {
    const t_rect& r = x->popup_at;
    return pt.x >= r.x && pt.x <= r.x + r.width && pt.y >= r.y && pt.y <= r.y + r.height;
}

// Over an enabled row the release chooses it; on the box itself it leaves
// the pop-up open, as a click does; anywhere else it closes it.
void umenu_mouseup(t_umenu* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(umenu_ob(x), "mouseup", view, pt, modifiers);
    if (x->press_closed) {
        x->press_closed = false;
        return;
    }
    if (!umenu_open(x)) {
        umenu_close(x);
        return;
    }
    const t_atom_long row = umenu_row_at(x, pt);
    if (row < 0 && umenu_on_box(x, pt)) {
        return;
    }
    umenu_close(x);
    if (row >= 0) {
        t_umenu_choice c = umenu_choose(x, row);
        umenu_send(x, c);
    }
}

// The chosen item's text and the menu's arrow at the right.
void umenu_paint(t_umenu* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    stock_paint_frame(g, r, stock_box_fill, stock_ink);
    std::string text;
    {
        std::lock_guard hold(items_lock);
        if (!x->items->empty()) {
            text = umenu_text((*x->items)[size_t(x->chosen)]);
        }
    }
    const double arrow = x->arrow && r.width > 20 ? 14 : 0;
    t_rect left = r;
    left.width -= arrow;
    stock_paint_text(g, left, text.c_str(), stock_ink, false);
    if (arrow > 0) {
        // A small triangle pointing down, in the middle of the arrow's room.
        const double cx = r.width - arrow / 2 - 2;
        const double cy = r.height / 2;
        jgraphics_set_source_jrgba(g, &stock_ink);
        jgraphics_move_to(g, cx - 4, cy - 2);
        jgraphics_line_to(g, cx + 4, cy - 2);
        jgraphics_line_to(g, cx, cy + 3);
        jgraphics_close_path(g);
        jgraphics_fill(g);
    }
}

void* umenu_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_umenu* x = stock_box_alloc<t_umenu>(umenu_class, JBOX_HILITE, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->items = new std::vector<t_umenu_item>;
    x->chosen = 0;
    atom_setsym(&x->items_head, common_symbols_gettable()->s_nothing);
    x->labelclick = 0;
    x->arrow = 1;
    x->popup = nullptr;
    x->popup_at = {0, 0, 0, 0};
    x->marked = -1;
    x->press_closed = false;
    x->reply_out = outlet_new(x, nullptr);
    x->text_out = outlet_new(x, nullptr);
    x->index_out = intout(x);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void umenu_free(t_umenu* x) {
    umenu_close(x);
    jbox_free(&x->box);
    delete x->items;
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("umenu", stock_method(umenu_new), stock_method(umenu_free), sizeof(t_umenu));

    class_addmethod(c, stock_method(umenu_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(umenu_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, stock_method(umenu_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, stock_method(umenu_paint), "paint", A_CANT, 0);
    class_addmethod(c, stock_method(umenu_getvalueof), "getvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(umenu_setvalueof), "setvalueof", A_CANT, 0);
    class_addmethod(c, stock_method(umenu_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(umenu_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(umenu_bang), "bang", 0);
    class_addmethod(c, stock_method(umenu_set), "set", A_GIMME, 0);
    class_addmethod(c, stock_method(umenu_symbol), "symbol", A_GIMME, 0);
    class_addmethod(c, stock_method(umenu_symbol), "setsymbol", A_GIMME, 0);
    class_addmethod(c, stock_method(umenu_append), "append", A_GIMME, 0);
    class_addmethod(c, stock_method(umenu_insert), "insert", A_GIMME, 0);
    class_addmethod(c, stock_method(umenu_setitem), "setitem", A_GIMME, 0);
    class_addmethod(c, stock_method(umenu_delete), "delete", A_GIMME, 0);
    class_addmethod(c, stock_method(umenu_clear), "clear", 0);
    class_addmethod(c, stock_method(umenu_flag), "checkitem", A_GIMME, 0);
    class_addmethod(c, stock_method(umenu_flag), "enableitem", A_GIMME, 0);
    class_addmethod(c, stock_method(umenu_clearchecks), "clearchecks", 0);
    class_addmethod(c, stock_method(umenu_count), "count", 0);

    const t_common_symbols_table* cs = common_symbols_gettable();
    stock_attr_saved(c, "items", cs->s_atom, offsetof(t_umenu, items_head), nullptr, "menu items");
    stock_attr_getter(c, "items", stock_method(umenu_items_get));
    stock_attr_setter(c, "items", stock_method(umenu_items_set));
    stock_attr_saved(c, "labelclick", cs->s_long, offsetof(t_umenu, labelclick), nullptr, "label click");
    stock_attr_saved(c, "arrow", cs->s_long, offsetof(t_umenu, arrow), nullptr, "arrow");

    stock_class_register(c);
    umenu_class = c;
}
