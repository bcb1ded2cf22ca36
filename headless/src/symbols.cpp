// Symbols: interned once for the whole process, so a symbol a module keeps
// stays valid and identical across hosts, as in the real environment.
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "host_impl.h"

namespace headless {
namespace {

struct SymbolTable {
    std::mutex mutex;
    std::unordered_map<std::string, t_symbol*> symbols;
};

// Never destroyed: symbols outlive every host and every static destructor.
SymbolTable& table() {
    static SymbolTable* t = new SymbolTable;
    return *t;
}

t_symbol* intern(const char* s) {
    if (!s) {
        s = "";
    }
    SymbolTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.symbols.find(s);
    if (it != t.symbols.end()) {
        return it->second;
    }
    auto* sym = new t_symbol;
    auto [pos, inserted] = t.symbols.emplace(s, sym);
    sym->s_name = pos->first.c_str();
    sym->s_thing = nullptr;
    return sym;
}

t_common_symbols_table make_common() {
    t_common_symbols_table c{};
    c.s_nothing = intern("");
    c.s_bang = intern("bang");
    c.s_int = intern("int");
    c.s_float = intern("float");
    c.s_list = intern("list");
    c.s_anything = intern("anything");
    c.s_set = intern("set");
    c.s_get = intern("get");
    c.s_box = intern("box");
    c.s_nobox = intern("nobox");
    c.s_mode = intern("mode");
    c.s_mousedown = intern("mousedown");
    c.s_mouseup = intern("mouseup");
    c.s_mousedrag = intern("mousedrag");
    c.s_mousedragdelta = intern("mousedragdelta");
    c.s_mouseenter = intern("mouseenter");
    c.s_mouseleave = intern("mouseleave");
    c.s_mousemove = intern("mousemove");
    c.s_mousewheel = intern("mousewheel");
    c.s_mousedoubleclick = intern("mousedoubleclick");
    c.s_focusgained = intern("focusgained");
    c.s_focuslost = intern("focuslost");
    c.s_key = intern("key");
    c.s_getnamedbox = intern("getnamedbox");
    c.s_getview = intern("getview");
    c.s_bringtofront = intern("bringtofront");
    c.s_varname = intern("varname");
    c.s_patching_rect = intern("patching_rect");
    c.s_free = intern("free");
    c.s_attr_modified = intern("attr_modified");
    c.s_getname = intern("getname");
    c.s_attach = intern("box");
    c.s_char = intern("char");
    c.s_long = intern("long");
    c.s_float32 = intern("float32");
    c.s_float64 = intern("float64");
    c.s_symbol = intern("symbol");
    c.s_atom = intern("atom");
    c.s_object = intern("object");
    c.s_rect = intern("rect");
    c.s_setmethod = intern("setmethod");
    c.s_gettype = intern("gettype");
    c.s_style = intern("style");
    c.s_label = intern("label");
    c.s_save = intern("save");
    c.s_category = intern("category");
    c.s_order = intern("order");
    c.s_default = intern("default");
    return c;
}

// Records that `call` asked for the text's translation; the translation the
// host was given for it, as a symbol, or null.
t_symbol* translation(const char* call, const char* s) {
    Host::Impl* h = current_impl();
    if (!h) {
        return nullptr;
    }
    std::lock_guard lock(h->log_mutex);
    h->translation_requests.emplace_back(call, s ? s : "");
    auto it = h->translations.find(s ? s : "");
    return it == h->translations.end() ? nullptr : intern(it->second.c_str());
}

}  // namespace

t_common_symbols_table& common() {
    static t_common_symbols_table* c = new t_common_symbols_table(make_common());
    return *c;
}

}  // namespace headless

using namespace headless;

extern "C" {

t_symbol* gensym(const char* s) {
    return intern(s);
}

t_symbol* gensym_tr(const char* s) {
    t_symbol* translated = translation("gensym_tr", s);
    return translated ? translated : intern(s);
}

const char* str_tr(const char* s) {
    // Symbol names live for the process, so the text stays valid.
    t_symbol* translated = translation("str_tr", s);
    return translated ? translated->s_name : s;
}

t_common_symbols_table* common_symbols_gettable(void) {
    return &common();
}

}  // extern "C"
