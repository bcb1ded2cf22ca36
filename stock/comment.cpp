// A comment: text in the patch, as written, newlines kept. `set` replaces
// it, `append` and `prepend` add words at its end or its front, a space
// between; it has no outlets and no value. The text is one symbol, saved
// as "text", so a comment saves as the file had it. Made with the host's
// box flag for boxes that take no click in a locked patcher: every view of
// this host is a person's, locked, so a click falls to the box below.
#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"
#include "ui_helpers.h"

namespace {

struct t_comment {
    t_jbox box;
    t_symbol* text;
    t_jrgba textcolor;
    t_atom_long justification;  // kept and saved; drawn flush left
    t_atom_long bubble;         // kept and saved; drawn as a plain comment
    t_atom_long bubbleside;
    t_atom_long presentation_lines;  // how many lines it shows in presentation, as the file says
};

t_class* comment_class = nullptr;

// Text changes on the thread of the message that brings it, while the
// main thread paints.
std::mutex text_lock;

t_object* comment_ob(t_comment* x) { return &x->box.b_ob; }

void comment_store(t_comment* x, const std::string& text) {
    t_symbol* s = gensym(text.c_str());
    std::lock_guard hold(text_lock);
    x->text = s;
}

std::string comment_read(t_comment* x) {
    std::lock_guard hold(text_lock);
    return x->text->s_name;
}

void comment_set(t_comment* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(comment_ob(x), s, argc, argv);
    comment_store(x, stock_atoms_text(argc, argv));
}

void comment_extend(t_comment* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(comment_ob(x), s, argc, argv);
    const std::string words = stock_atoms_text(argc, argv);
    if (words.empty()) {
        return;
    }
    const std::string now = comment_read(x);
    if (now.empty()) {
        comment_store(x, words);
    } else if (s == gensym("prepend")) {
        comment_store(x, words + " " + now);
    } else {
        comment_store(x, now + " " + words);
    }
}

// A comment of several words in a dictionary made by hand is one text.
t_max_err comment_text_set(t_comment* x, t_object*, t_host_long argc, t_atom* argv) {
    if (argc == 1 && argv && atom_gettype(argv) == A_SYM) {
        std::lock_guard hold(text_lock);
        x->text = atom_getsym(argv);
        return MAX_ERR_NONE;
    }
    comment_store(x, stock_atoms_text(argv ? argc : 0, argv));
    return MAX_ERR_NONE;
}

t_max_err comment_text_get(t_comment* x, t_object*, t_host_long* argc, t_atom** argv) {
    t_atom a;
    {
        std::lock_guard hold(text_lock);
        atom_setsym(&a, x->text);
    }
    return stock_hand_back(argc, argv, 1, &a);
}

// No background and no frame: the text alone, wrapped at the box's width.
void comment_paint(t_comment* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    const std::string text = comment_read(x);
    stock_paint_text(g, r, text.c_str(), x->textcolor, true);
}

void* comment_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_comment* x = stock_box_alloc<t_comment>(comment_class, JBOX_IGNORELOCKCLICK, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->text = common_symbols_gettable()->s_nothing;
    x->textcolor = stock_ink;
    x->justification = 0;
    x->bubble = 0;
    x->bubbleside = 1;
    x->presentation_lines = 0;
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void comment_free(t_comment* x) { jbox_free(&x->box); }

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("comment", stock_method(comment_new), stock_method(comment_free),
                                 sizeof(t_comment), JBOX_IGNORELOCKCLICK);

    class_addmethod(c, stock_method(comment_paint), "paint", A_CANT, 0);
    class_addmethod(c, stock_method(comment_set), "set", A_GIMME, 0);
    class_addmethod(c, stock_method(comment_extend), "append", A_GIMME, 0);
    class_addmethod(c, stock_method(comment_extend), "prepend", A_GIMME, 0);

    const t_common_symbols_table* cs = common_symbols_gettable();
    stock_attr_saved(c, "text", cs->s_symbol, offsetof(t_comment, text), nullptr, "text");
    stock_attr_getter(c, "text", stock_method(comment_text_get));
    stock_attr_setter(c, "text", stock_method(comment_text_set));
    stock_attr_colour<t_comment, &t_comment::textcolor>(c, "textcolor", offsetof(t_comment, textcolor), "text colour");
    stock_attr_saved(c, "textjustification", cs->s_long, offsetof(t_comment, justification), nullptr,
                     "justification");
    stock_attr_saved(c, "bubble", cs->s_long, offsetof(t_comment, bubble), nullptr, "bubble");
    stock_attr_saved(c, "bubbleside", cs->s_long, offsetof(t_comment, bubbleside), nullptr, "bubble side");
    stock_attr_saved(c, "presentation_linecount", cs->s_long, offsetof(t_comment, presentation_lines), nullptr,
                     "lines in presentation");

    stock_class_register(c);
    comment_class = c;
}
