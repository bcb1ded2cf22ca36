// The patcher's scripting: what a patch does to its own patcher while it
// runs (delete, create, message, connect, reorder, hide and show boxes),
// through the patcher's "script" message. What went wrong comes back in
// the reply atom as text, for the sender to post under its own name.
#include "classes.h"
#include "console.h"
#include "host_impl.h"
#include "objects.h"
#include "patchers.h"
#include "symbols.h"

namespace headless {
namespace {

// `symbol`, `number` and `text` check the upper end themselves, but `at` does not, so a word is
// tested with one of them before `at` reads it.
struct Words {
    t_host_long argc;
    t_atom* argv;
    t_host_long size() const { return argc; }
    const t_atom* at(t_host_long i) const { return argv + i; }
    bool symbol(t_host_long i) const { return i < argc && argv[i].a_type == A_SYM; }
    bool number(t_host_long i) const { return i < argc && (argv[i].a_type == A_LONG || argv[i].a_type == A_FLOAT); }
    std::string text(t_host_long i) const { return i < argc ? host_atom_text(argv[i]) : std::string(); }
};

Patcher* patcher_of(Host::Impl* h, t_object* p) {
    ObjectRec* rec = h->objects.object(p, "script");
    // The class is checked before the cast, because only the patcher class is known here to keep a
    // `Patcher::Impl` in `impl`.
    if (!rec || rec->cls != h->patchers.patcher_class()) {
        return nullptr;
    }
    return ((Patcher::Impl*)((HostObject*)p)->impl)->self;
}

// Null when the word is no symbol or names no box; `why` is written only then.
Box* named(Patcher* patcher, const Words& w, t_host_long i, std::string* why) {
    if (!w.symbol(i)) {
        *why = "needs a box's scripting name";
        return nullptr;
    }
    Box* b = patcher->find(atom_getsym(w.at(i))->s_name);
    if (!b) {
        *why = "no box named \"" + w.text(i) + "\"";
    }
    return b;
}

// "@key value..." pairs from word i on, into the dictionary.
void keys(const Words& w, t_host_long i, Dict* dict, Rect* rect, bool* placed) {
    // The inner loop first steps past the key, then takes values up to the next symbol that begins
    // with "@" and has more behind it. "@text cycle~ 440 @varname a" gives `text` two values and
    // `varname` one; a lone "@" counts as a value.
    while (i < w.size()) {
        const std::string key = w.text(i);
        Atoms values;
        for (++i; i < w.size() && !(w.symbol(i) && w.text(i).size() > 1 && w.text(i)[0] == '@'); ++i) {
            values.push_back(from_host_atom(*w.at(i)));
        }
        // Only the first word can fail this test, since later rounds begin at a key; it is dropped
        // along with the values after it.
        if (key.size() < 2 || key[0] != '@') {
            continue;
        }
        const std::string name = key.substr(1);
        // Two numbers move the box and leave its size alone, four set both. With any other count
        // the key goes into the dictionary like the rest.
        if ((name == "patching_position" && values.size() == 2) || (name == "patching_rect" && values.size() == 4)) {
            const auto n = [&](size_t k) { return values[k].kind == Atom::Kind::Float ? values[k].f : (double)values[k].l; };
            rect->x = n(0);
            rect->y = n(1);
            if (values.size() == 4) {
                rect->width = n(2);
                rect->height = n(3);
            }
            *placed = true;
        } else {
            dict->push_back({name, values});
        }
    }
}

// A box of class `cls` from its words: an object box's text is its class
// and arguments, a message box's its contents.
std::string create(Patcher* patcher, const std::string& cls, Dict dict, Rect rect) {
    // The rectangle is written here for both ways of making a box, which is why `keys` holds it
    // apart from the dictionary.
    dict.push_back({"patching_rect", {rect.x, rect.y, rect.width, rect.height}});
    return patcher->new_box(cls, dict) ? std::string() : "cannot make a \"" + cls + "\" box";
}

// Returns an empty string on success and otherwise the reason, which `patcher_script` turns into
// the reply and the error code. Each branch checks its words before it changes the patch.
std::string run_script(Host::Impl* h, Patcher* patcher, const Words& w) {
    const std::string what = w.text(0);
    std::string why;
    if (what == "delete" || what == "bringtofront" || what == "hide" || what == "show") {
        Box* b = named(patcher, w, 1, &why);
        if (!b) {
            return why;
        }
        if (what == "delete") {
            // At once, even when the box's own method is running below us.
            h->patchers.delete_box(b);
        } else if (what == "bringtofront") {
            h->patchers.bring_to_front(b);
        } else if (t_jbox* jb = b->impl().jbox) {
            // A box without a `jbox` is left as it is, and the call still succeeds.
            jb->b_hidden = what == "hide" ? 1 : 0;
        }
        return {};
    }
    if (what == "sendbox") {
        Box* b = named(patcher, w, 1, &why);
        if (!b) {
            return why;
        }
        if (w.symbol(2)) {
            // The message name is word 2 and its arguments begin at word 3: "sendbox a set 5"
            // delivers `set` with one atom, "sendbox a bang" delivers `bang` with none.
            h->classes.deliver(b->impl().obj, atom_getsym(w.at(2)), w.size() - 3, w.argv + 3, nullptr);
        } else if (w.number(2)) {
            // Numbers first: the message they spell, as a message box sends it.
            const t_common_symbols_table& c = common();
            // The number is itself an argument, so the atoms begin at word 2: "sendbox a 5"
            // delivers an int with one atom, "sendbox a 1 2" a list with two.
            t_symbol* s = w.size() > 3 ? c.s_list : w.at(2)->a_type == A_LONG ? c.s_int : c.s_float;
            h->classes.deliver(b->impl().obj, s, w.size() - 2, w.argv + 2, nullptr);
        } else {
            return "needs a message after the box's name";
        }
        return {};
    }
    if (what == "connect") {
        Box* from = named(patcher, w, 1, &why);
        // Not looked up when the first name fails, so `why` keeps the first reason.
        Box* to = from ? named(patcher, w, 3, &why) : nullptr;
        if (!from || !to) {
            return why;
        }
        if (!w.number(2) || !w.number(4)) {
            return "takes NAME OUTLET NAME INLET";
        }
        const auto outlet = atom_getlong(w.at(2));
        const auto inlet = atom_getlong(w.at(4));
        // Outlets count from 0: on a box with two, 1 passes and 2 is refused. The check comes
        // before the casts to `int` below.
        if (outlet < 0 || (size_t)outlet >= from->outlet_count() || inlet < 0) {
            return "no outlet " + std::to_string(outlet) + " on \"" + w.text(1) + "\"";
        }
        patcher->connect(*from, (int)outlet, *to, (int)inlet);
        return {};
    }
    if (what == "newdefault") {
        // newdefault NAME X Y CLASS ARGS...
        if (!w.symbol(1) || !w.number(2) || !w.number(3) || !w.symbol(4)) {
            return "takes NAME X Y CLASS [ARGS...]";
        }
        const std::string cls = w.text(4);
        Dict dict{{"varname", {w.text(1)}}};
        Atoms text;
        // An object box's text includes its class, a message box's does not: "newdefault a 10 20
        // cycle~ 440" gives the text "cycle~ 440", while "newdefault m 10 20 message hello" gives
        // just "hello".
        for (t_host_long i = cls == "message" ? 5 : 4; i < w.size(); ++i) {
            text.push_back(from_host_atom(*w.at(i)));
        }
        if (!text.empty()) {
            dict.push_back({"text", text});
        }
        // The words give only a position, so the size is fixed at 100 by 22, the same as
        // `newobject` starts from.
        return create(patcher, cls, dict, {atom_getfloat(w.at(2)), atom_getfloat(w.at(3)), 100, 22});
    }
    if (what == "newobject") {
        // newobject MAXCLASS @key value...; an object box names its class in @text.
        if (!w.symbol(1)) {
            return "takes MAXCLASS [@KEY VALUE...]";
        }
        Dict dict;
        Rect rect{0, 0, 100, 22};
        bool placed = false;
        keys(w, 2, &dict, &rect, &placed);
        std::string cls = w.text(1);
        // For an object box the class to make is the first word of its text, not "newobj" itself.
        if (cls == "newobj") {
            auto text = std::find_if(dict.begin(), dict.end(), [](const auto& kv) { return kv.first == "text"; });
            if (text == dict.end() || text->second.empty()) {
                return "an object box needs @text";
            }
            // Text may come as one symbol holding the whole line, or already as separate atoms. A
            // single symbol "cycle~ 440" is parsed into its words, so both forms end up alike.
            Atoms words = text->second.size() == 1 && text->second[0].kind == Atom::Kind::Symbol
                              ? parse_atoms(text->second[0].s)
                              : text->second;
            if (words.empty() || words[0].kind != Atom::Kind::Symbol) {
                return "an object box's @text begins with its class";
            }
            cls = words[0].s;
            // The parsed words go back into the dictionary, so the new box gets its arguments as
            // separate atoms.
            text->second = words;
        }
        return create(patcher, cls, dict, rect);
    }
    return "unknown scripting message \"" + what + "\"";
}

// The reason for a failure goes into `rv`, when the sender gave one; the return value tells only
// success or failure.
t_max_err patcher_script(t_object* p, t_symbol*, t_host_long argc, t_atom* argv, t_atom* rv) {
    Host::Impl* h = current_impl();
    Patcher* patcher = h ? patcher_of(h, p) : nullptr;
    // The order matters: `argc` and `argv` are tested before `argv[0]` is read.
    if (!patcher || argc < 1 || !argv || argv[0].a_type != A_SYM) {
        if (rv) {
            atom_setsym(rv, gensym("needs a scripting message"));
        }
        return MAX_ERR_GENERIC;
    }
    // Records a violation when called off the main thread, but does not stop the script.
    h->console.edit_call("patcher scripting");
    // Held until the reply is written, so the whole script runs as one edit of the patch.
    auto editing = h->editing_patch();
    const std::string why = run_script(h, patcher, Words{argc, argv});
    if (rv) {
        // Success replies with the empty symbol's entry in the common table, so a sender can tell
        // it from a reason.
        atom_setsym(rv, why.empty() ? common().s_nothing : gensym(why.c_str()));
    }
    return why.empty() ? MAX_ERR_NONE : MAX_ERR_GENERIC;
}

}  // namespace

void register_patcher_scripting(ClassRec* patcher_class) {
    // `A_GIMMEBACK` marks a method that takes any atoms and has a reply atom, matching the
    // parameters of `patcher_script`.
    patcher_class->methods.add({gensym("script"), as_method(patcher_script), {A_GIMMEBACK}});
}

}  // namespace headless
