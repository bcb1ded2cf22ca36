#include "headless/probe.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using headless::Atoms;

namespace {

struct ProbeClass {
    t_class* cls;
    ProbeOptions options;
};
// Keyed by symbol pointer, which works because gensym gives one pointer per name. Registering a
// name again replaces its entry, so a later test gets its own class.
std::map<t_symbol*, ProbeClass> probe_classes;

std::string name_of(t_probe* x) {
    t_symbol* s = jbox_get_varname(&x->box.b_ob);
    return s ? s->s_name : "?";
}

std::string num(double v) {
    char buf[32];
    // %g drops trailing zeros and keeps six significant digits: 3.0 logs as "3" and 1.5 as "1.5".
    // Expected texts in tests must be written that way.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string text_of(t_host_long ac, t_atom* av) {
    std::string out;
    for (t_host_long i = 0; i < ac; ++i) {
        // The space comes before each atom, so the result joins straight onto a selector: "gimme
        // foo" with 1 and 2.5 becomes "gimme foo 1 2.5", and an empty list adds nothing.
        out += " ";
        switch (atom_gettype(av + i)) {
        case A_LONG: out += std::to_string(atom_getlong(av + i)); break;
        case A_FLOAT: out += num(atom_getfloat(av + i)); break;
        case A_SYM: out += atom_getsym(av + i)->s_name; break;
        default: out += "obj"; break;
        }
    }
    return out;
}

void log(t_probe* x, const std::string& what) {
    probe_log().push_back(name_of(x) + " " + what);
}

void* probe_new(t_symbol* s, t_host_long argc, t_atom* argv) {
    t_dictionary* d = object_dictionaryarg(argc, argv);
    auto it = probe_classes.find(s);
    if (!d || it == probe_classes.end()) {
        return nullptr;
    }
    if (const char* key = it->second.options.append; key && !dictionary_hasentry(d, gensym(key))) {
        dictionary_appendlong(d, gensym(key), 9);
    }
    auto* x = (t_probe*)object_alloc(it->second.cls);
    std::memset((char*)x + sizeof(t_object), 0, sizeof(t_probe) - sizeof(t_object));
    jbox_new(&x->box, it->second.options.box_flags, argc, argv);
    x->box.b_firstin = &x->box.b_ob;
    x->out_right = floatout(x);
    x->out_left = intout(x);
    jbox_ready(&x->box);
    attr_dictionary_process(x, d);
    return x;
}

void probe_free(t_probe* x) {
    // Logged before jbox_free, because the line's prefix is read from the box, which must still be
    // whole.
    log(x, "free");
    jbox_free(&x->box);
}

void mouse(t_probe* x, const char* what, t_object* view, t_pt pt, int32_t mods) {
    probe_last_view() = view;
    log(x, std::string(what) + " " + num(pt.x) + " " + num(pt.y) + " " + std::to_string(mods));
}

// Pastes the name into the function and also logs it as text, so the logged word cannot drift from
// the handler's name.
#define PROBE_MOUSE(name) \
    void probe_##name(t_probe* x, t_object* v, t_pt pt, int32_t m) { mouse(x, #name, v, pt, m); }
PROBE_MOUSE(mousedown)
PROBE_MOUSE(mousedrag)
PROBE_MOUSE(mousedragdelta)
PROBE_MOUSE(mouseup)
PROBE_MOUSE(mouseenter)
PROBE_MOUSE(mouseleave)
PROBE_MOUSE(mousemove)
PROBE_MOUSE(mousedoubleclick)
#undef PROBE_MOUSE

void probe_mousewheel(t_probe* x, t_object* v, t_pt pt, int32_t m, double dx, double dy) {
    mouse(x, "mousewheel", v, pt, m);
    // mouse has just pushed this call's line, so back() is the one to extend. A wheel call at 10,
    // 20 with modifiers 0 and deltas 0 and 0.5 reads "mousewheel 10 20 0 0 0.5" after the name.
    probe_log().back() += " " + num(dx) + " " + num(dy);
}

void probe_focusgained(t_probe* x, t_object* v) {
    probe_last_view() = v;
    log(x, "focusgained");
}

void probe_focuslost(t_probe* x, t_object* v) {
    probe_last_view() = v;
    log(x, "focuslost");
}

t_host_long probe_key(t_probe* x, t_object* v, int32_t code, int32_t mods, int32_t ch) {
    probe_last_view() = v;
    log(x, "key " + std::to_string(code) + " " + std::to_string(mods) + " " + std::to_string(ch));
    return 1;
}

t_host_long probe_keyup(t_probe* x, t_object* v, int32_t code, int32_t mods, int32_t ch) {
    probe_last_view() = v;
    log(x, "keyup " + std::to_string(code) + " " + std::to_string(mods) + " " + std::to_string(ch));
    return 1;
}

void probe_notify(t_probe* x, t_symbol*, t_symbol* msg, void* sender, void* data) {
    std::string what = std::string("notify ") + msg->s_name;
    // Only attr_modified is taken to carry an attribute object that can be asked for its name; for
    // other messages the data is left alone.
    if (msg == gensym("attr_modified") && data) {
        auto* name = (t_symbol*)object_method(data, gensym("getname"));
        what += std::string(" ") + (name ? name->s_name : "?");
    }
    (void)sender;
    log(x, what);
}

void probe_int(t_probe* x, t_atom_long n) { log(x, "int " + std::to_string(n)); }
void probe_float(t_probe* x, double f) { log(x, "float " + num(f)); }
void probe_bang(t_probe* x) { log(x, "bang"); }
void probe_pair(t_probe* x, t_atom_long n, double f) { log(x, "pair " + std::to_string(n) + " " + num(f)); }
void probe_mixed(t_probe* x, double a, t_symbol* s, double b, t_atom_long n) {
    log(x, "mixed " + num(a) + " " + s->s_name + " " + num(b) + " " + std::to_string(n));
}
void probe_defs(t_probe* x, t_atom_long n, double f, t_symbol* s) {
    // The brackets make an empty symbol visible: with all arguments left out the line ends in
    // "defs 0 0 []".
    log(x, "defs " + std::to_string(n) + " " + num(f) + " [" + s->s_name + "]");
}
void probe_gimme(t_probe* x, t_symbol* s, t_host_long ac, t_atom* av) {
    log(x, std::string("gimme ") + s->s_name + text_of(ac, av));
}
void probe_anything(t_probe* x, t_symbol* s, t_host_long ac, t_atom* av) {
    log(x, std::string("anything ") + s->s_name + text_of(ac, av));
}
void probe_secret(t_probe* x) { log(x, "secret"); }
void* probe_answer(t_probe* x, void* a, void* b) {
    log(x, "answer");
    // The sum proves that both arguments arrived and that the result came back: 2 and 3 give 5.
    return (void*)((t_ptr_int)a + (t_ptr_int)b);
}

void probe_assist(t_probe* x, void*, t_host_long kind, t_host_long index, char* text) {
    (void)x;
    // For any other inlet or outlet the buffer is left as the caller filled it.
    if (kind == ASSIST_OUTLET && index == 0) {
        strncpy_zero(text, "left", 256);
    }
}

t_max_err probe_getvalueof(t_probe* x, t_host_long* ac, t_atom** av) {
    // Storage the caller passes in is reused; an atom is allocated only when there is none.
    if (*ac == 0 || !*av) {
        *av = (t_atom*)sysmem_newptr((t_host_long)sizeof(t_atom));
    }
    *ac = 1;
    atom_setlong(*av, x->value);
    return MAX_ERR_NONE;
}

t_max_err probe_setvalueof(t_probe* x, t_host_long ac, t_atom* av) {
    // An empty list keeps the old value and still reports success.
    if (ac > 0) {
        x->value = (t_host_long)atom_getlong(av);
    }
    return MAX_ERR_NONE;
}

template <typename F>
method m(F f) {
    // The cast discards the signature, so the argument types given to class_addmethod must match
    // the handler's parameters in number, order and kind.
    return reinterpret_cast<method>(reinterpret_cast<void (*)()>(f));
}

}  // namespace

std::vector<std::string>& probe_log() {
    static std::vector<std::string> log;
    return log;
}

t_object*& probe_last_view() {
    static t_object* view = nullptr;
    return view;
}

t_class* register_probe(const ProbeOptions& options) {
    t_class* c = class_new(options.name, m(probe_new), m(probe_free), (t_host_long)sizeof(t_probe), nullptr, A_GIMME, 0);
    // probe_new gives up without a dictionary, so the class has to ask the host to pass one.
    c->c_flags |= CLASS_FLAG_NEWDICTIONARY;
    jbox_initclass(c, 0);
    class_addmethod(c, m(probe_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, m(probe_mousedrag), "mousedrag", A_CANT, 0);
    class_addmethod(c, m(probe_mousedragdelta), "mousedragdelta", A_CANT, 0);
    class_addmethod(c, m(probe_mouseup), "mouseup", A_CANT, 0);
    class_addmethod(c, m(probe_mouseenter), "mouseenter", A_CANT, 0);
    class_addmethod(c, m(probe_mouseleave), "mouseleave", A_CANT, 0);
    class_addmethod(c, m(probe_mousemove), "mousemove", A_CANT, 0);
    class_addmethod(c, m(probe_mousedoubleclick), "mousedoubleclick", A_CANT, 0);
    if (options.wheel) {
        class_addmethod(c, m(probe_mousewheel), "mousewheel", A_CANT, 0);
    }
    class_addmethod(c, m(probe_focusgained), "focusgained", A_CANT, 0);
    class_addmethod(c, m(probe_focuslost), "focuslost", A_CANT, 0);
    class_addmethod(c, m(probe_key), "key", A_CANT, 0);
    class_addmethod(c, m(probe_keyup), "keyup", A_CANT, 0);
    class_addmethod(c, m(probe_notify), "notify", A_CANT, 0);
    class_addmethod(c, m(probe_assist), "assist", A_CANT, 0);
    class_addmethod(c, m(probe_int), "int", A_LONG, 0);
    class_addmethod(c, m(probe_float), "float", A_FLOAT, 0);
    class_addmethod(c, m(probe_bang), "bang", 0);
    class_addmethod(c, m(probe_pair), "pair", A_LONG, A_FLOAT, 0);
    class_addmethod(c, m(probe_mixed), "mixed", A_FLOAT, A_SYM, A_FLOAT, A_LONG, 0);
    class_addmethod(c, m(probe_defs), "defs", A_DEFLONG, A_DEFFLOAT, A_DEFSYM, 0);
    class_addmethod(c, m(probe_gimme), "gimme", A_GIMME, 0);
    class_addmethod(c, m(probe_secret), "secret", A_CANT, 0);
    class_addmethod(c, m(probe_answer), "answer", A_CANT, 0);
    if (options.anything) {
        class_addmethod(c, m(probe_anything), "anything", A_GIMME, 0);
    }
    if (options.value) {
        class_addmethod(c, m(probe_getvalueof), "getvalueof", A_CANT, 0);
        class_addmethod(c, m(probe_setvalueof), "setvalueof", A_CANT, 0);
    }
    struct Field {
        const char* name;
        const char* type;
        t_host_long offset;
    };
    const Field fields[] = {
        {"c", "char", (t_host_long)offsetof(t_probe, c)},          {"l", "long", (t_host_long)offsetof(t_probe, l)},
        {"f32", "float32", (t_host_long)offsetof(t_probe, f32)},   {"f64", "float64", (t_host_long)offsetof(t_probe, f64)},
        {"sym", "symbol", (t_host_long)offsetof(t_probe, sym)},    {"obj", "object", (t_host_long)offsetof(t_probe, obj)},
        {"atom", "atom", (t_host_long)offsetof(t_probe, atom)},
    };
    for (const Field& f : fields) {
        class_addattr(c, attr_offset_new(f.name, gensym(f.type), 0, nullptr, nullptr, f.offset));
        class_attr_addattr_parse(c, f.name, "save", gensym("long"), 0, "1");
    }
    class_register(gensym("box"), c);
    // The options are copied, but name and append stay borrowed pointers. probe_new reads append
    // at each creation, so that string must outlive the probes' creation; a literal does.
    probe_classes[gensym(options.name)] = {c, options};
    return c;
}

void ProbeTest::SetUp() {
    // The host has to exist before a class can be registered in it.
    HostTest::SetUp();
    probe_log().clear();
    probe_last_view() = nullptr;
    register_probe();
    patcher_ = &new_patcher();
}

headless::Box* ProbeTest::place(const char* varname, headless::Rect r, const char* cls, headless::Dict extra) {
    headless::Dict d = {{"patching_rect", {r.x, r.y, r.width, r.height}}};
    if (varname && *varname) {
        d.push_back({"varname", {varname}});
    }
    // Extra entries are added behind the others without merging, so a key repeated here appears
    // twice in the list.
    for (auto& e : extra) {
        d.push_back(e);
    }
    return patcher_->new_box(cls, d);
}

std::vector<std::string> ProbeTest::take_log() {
    std::vector<std::string> out;
    // Swapping with an empty vector hands over the lines and clears the shared log in one step.
    out.swap(probe_log());
    return out;
}
