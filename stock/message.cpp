// A message box. Its contents are a list of atoms, saved as "text";
// "set" replaces them, "append" and "prepend" add to them, and none of the
// three sends anything. Any other message, a bang or a click sends the
// contents with $1 ... $9 replaced by the elements of what came in (a
// message's selector is $1; one that did not come is 0): a symbol first
// becomes the selector, numbers go out as a list (one number alone as int
// or float). Commas part the contents into messages sent in turn; after a
// semicolon they go to the global name its first word gives.
#include <atomic>
#include <climits>
#include <mutex>
#include <mutex>

#include "box_helpers.h"
#include "headless/names_api.h"
#include "flow_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"

namespace {

struct t_message;

// One output under way, told when its box is freed during it. Every
// output on every thread is in one list: two threads may send into one box
// at once, and either may free it.
struct t_message_sending {
    const t_message* box;
    std::atomic<bool> freed;
    t_message_sending* next;
};

std::mutex message_sendings_lock;
t_message_sending* message_sendings = nullptr;

void message_sending_begin(t_message_sending* s) {
    std::lock_guard lock(message_sendings_lock);
    s->next = message_sendings;
    message_sendings = s;
}

void message_sending_end(t_message_sending* s) {
    std::lock_guard lock(message_sendings_lock);
    for (t_message_sending** at = &message_sendings; *at != nullptr; at = &(*at)->next) {
        if (*at == s) {
            *at = s->next;
            return;
        }
    }
}

void message_sending_freed(const t_message* x) {
    std::lock_guard lock(message_sendings_lock);
    for (t_message_sending* s = message_sendings; s != nullptr; s = s->next) {
        if (s->box == x) {
            s->freed = true;
        }
    }
}

struct t_message {
    t_jbox box;
    void* outlet;
    t_stock_list contents;
    t_atom text_head;  // the field the "text" attribute is declared on: the first atom, or the empty symbol
};

t_class* message_class = nullptr;
// Either thread may set a box's contents while the other sends them.
std::mutex contents_lock;

t_object* message_ob(t_message* x) { return &x->box.b_ob; }

void message_sync_head(t_message* x) {
    if (x->contents.count > 0) {
        x->text_head = x->contents.atoms[0];
    } else {
        atom_setsym(&x->text_head, common_symbols_gettable()->s_nothing);
    }
}

void message_store(t_message* x, t_host_long argc, const t_atom* argv) {
    std::lock_guard hold(contents_lock);
    stock_list_set(&x->contents, argc, argv);
    message_sync_head(x);
}

// The argument number of a "$1" ... "$9" atom, else 0.
int message_dollar(const t_atom* a) {
    if (atom_gettype(a) != A_SYM) {
        return 0;
    }
    const char* name = atom_getsym(a)->s_name;
    if (name[0] == '$' && name[1] >= '1' && name[1] <= '9' && name[2] == 0) {
        return name[1] - '0';
    }
    return 0;
}

// One message of the contents, out of the outlet or to a global name.
void message_send(t_message* x, t_symbol* to, t_host_long n, t_atom* av) {
    const t_common_symbols_table* c = common_symbols_gettable();
    t_symbol* s = c->s_list;
    t_host_long ac = n;
    t_atom* args = av;
    if (atom_gettype(av) == A_SYM) {
        s = atom_getsym(av);
        ac = n - 1;
        args = av + 1;
    } else if (n == 1) {
        s = atom_gettype(av) == A_LONG ? c->s_int : c->s_float;
    }
    if (to != nullptr) {
        headless_name_send(message_ob(x), to, s, ac, args);
    } else if (s == c->s_int) {
        outlet_int(x->outlet, atom_getlong(av));
    } else if (s == c->s_float) {
        outlet_float(x->outlet, atom_getfloat(av));
    } else if (s == c->s_list) {
        outlet_list(x->outlet, s, static_cast<short>(n), av);
    } else {
        outlet_anything(x->outlet, s, static_cast<short>(ac), args);
    }
}

bool message_separator(const t_atom* a) { return atom_gettype(a) == A_COMMA || atom_gettype(a) == A_SEMI; }

// A comma ends one message and begins the next; a semicolon does too, and
// the first word after it names the receiver of what follows, up to the
// next semicolon. Before the first semicolon messages leave by the outlet.
void message_output(t_message* x, t_host_long argc, const t_atom* argv) {
    // The patch below may set new contents while the outlet runs, which
    // would free the atoms under it: send a copy.
    t_atom small[32];
    t_atom* av = small;
    t_host_long n = 0;
    {
        std::lock_guard hold(contents_lock);
        n = x->contents.count;
        if (n <= 0) {
            return;
        }
        if (n > SHRT_MAX) {
            n = SHRT_MAX;
        }
        if (n > 32) {
            av = static_cast<t_atom*>(sysmem_newptr(n * static_cast<t_host_long>(sizeof(t_atom))));
            if (!av) {
                return;
            }
        }
        std::memcpy(av, x->contents.atoms, static_cast<size_t>(n) * sizeof(t_atom));
    }
    for (t_host_long i = 0; i < n; ++i) {
        if (const int k = message_dollar(av + i)) {
            if (k <= argc) {
                av[i] = argv[k - 1];
            } else {
                atom_setlong(av + i, 0);
            }
        }
    }

    // A message may free this box (a "script delete" of it): the rest is not sent then.
    t_message_sending sending{x, false, nullptr};
    message_sending_begin(&sending);
    t_symbol* to = nullptr;
    bool naming = false;    // the next word names the receiver
    bool skipping = false;  // up to the next semicolon: its receiver was no name
    for (t_host_long i = 0; i < n && !sending.freed;) {
        t_host_long end = i;
        while (end < n && !message_separator(av + end)) {
            ++end;
        }
        t_host_long at = i;
        if (naming && at < end) {
            naming = false;
            if (atom_gettype(av + at) == A_SYM) {
                to = atom_getsym(av + at);
            } else {
                object_error(message_ob(x), "a receiver's name must be a word, not a number");
                skipping = true;
            }
            ++at;
        }
        if (at < end && !skipping) {
            message_send(x, to, end - at, av + at);
        }
        if (end < n && atom_gettype(av + end) == A_SEMI) {
            naming = true;
            skipping = false;
            to = nullptr;
        }
        i = end + 1;
    }
    message_sending_end(&sending);

    if (av != small) {
        sysmem_freeptr(av);
    }
}

void message_bang(t_message* x) {
    headless_report(message_ob(x), "bang", 0, nullptr);
    message_output(x, 0, nullptr);
}

void message_mousedown(t_message* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(message_ob(x), "mousedown", view, pt, modifiers);
    message_output(x, 0, nullptr);
}

void message_set(t_message* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(message_ob(x), s, argc, argv);
    message_store(x, argc, argv);
}

// append and prepend: the contents grow by what came, sending nothing.
void message_extend(t_message* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(message_ob(x), s, argc, argv);
    if (argc < 0 || !argv) {
        argc = 0;
    }
    const bool front = s == gensym("prepend");
    t_flow_row row;
    std::lock_guard hold(contents_lock);
    if (!row.reserve(x->contents.count + argc)) {
        return;
    }
    if (front) {
        row.push_all(argc, argv);
    }
    row.push_all(x->contents.count, x->contents.atoms);
    if (!front) {
        row.push_all(argc, argv);
    }
    stock_list_set(&x->contents, row.count, row.atoms);
    message_sync_head(x);
}

void message_int(t_message* x, t_atom_long n) {
    stock_report_long(message_ob(x), "int", n);
    t_atom a;
    atom_setlong(&a, n);
    message_output(x, 1, &a);
}

void message_float(t_message* x, double f) {
    stock_report_float(message_ob(x), "float", f);
    t_atom a;
    atom_setfloat(&a, f);
    message_output(x, 1, &a);
}

void message_list(t_message* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(message_ob(x), s, argc, argv);
    message_output(x, argc, argv);
}

void message_anything(t_message* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(message_ob(x), s, argc, argv);
    t_flow_row row;
    if (!flow_elements(&row, s, argc, argv, true, 0)) {
        return;
    }
    message_output(x, row.count, row.atoms);
}

// The whole list rides on the one-atom attribute through accessors of its own.
t_max_err message_text_get(t_message* x, t_object*, t_host_long* argc, t_atom** argv) {
    std::lock_guard hold(contents_lock);
    return stock_hand_back(argc, argv, x->contents.count, x->contents.atoms);
}

t_max_err message_text_set(t_message* x, t_object*, t_host_long argc, t_atom* argv) {
    message_store(x, argv ? argc : 0, argv);
    return MAX_ERR_NONE;
}

// Its contents as text, wrapped at the box's width.
void message_paint(t_message* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    jgraphics_set_source_jrgba(g, &stock_message_fill);
    jgraphics_rectangle(g, 0, 0, r.width, r.height);
    jgraphics_fill(g);
    // On the stack: painting takes no host memory. Longer contents are cut
    // off, as they would be by the box anyway.
    char text[4096];
    char* at = text;
    t_host_long size = sizeof(text);
    {
        std::lock_guard hold(contents_lock);
        if (atom_gettext(x->contents.count, x->contents.atoms, &size, &at, 0) != MAX_ERR_NONE) {
            text[0] = 0;
        }
    }
    stock_paint_text(g, r, text, stock_ink, true);
}

void* message_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_message* x = stock_box_alloc<t_message>(message_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    stock_list_init(&x->contents);
    message_sync_head(x);
    x->outlet = outlet_new(x, nullptr);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void message_free(t_message* x) {
    message_sending_freed(x);
    jbox_free(&x->box);
    stock_list_free(&x->contents);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c =
        stock_class_new("message", stock_method(message_new), stock_method(message_free), sizeof(t_message));

    class_addmethod(c, stock_method(message_bang), "bang", 0);
    class_addmethod(c, stock_method(message_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(message_paint), "paint", A_CANT, 0);
    class_addmethod(c, stock_method(message_set), "set", A_GIMME, 0);
    class_addmethod(c, stock_method(message_extend), "append", A_GIMME, 0);
    class_addmethod(c, stock_method(message_extend), "prepend", A_GIMME, 0);
    class_addmethod(c, stock_method(message_int), "int", A_LONG, 0);
    class_addmethod(c, stock_method(message_float), "float", A_FLOAT, 0);
    class_addmethod(c, stock_method(message_list), "list", A_GIMME, 0);
    class_addmethod(c, stock_method(message_anything), "anything", A_GIMME, 0);

    stock_attr_saved(c, "text", common_symbols_gettable()->s_atom, offsetof(t_message, text_head), nullptr,
                     "contents");
    stock_attr_getter(c, "text", stock_method(message_text_get));
    stock_attr_setter(c, "text", stock_method(message_text_set));

    stock_class_register(c);
    message_class = c;
}
