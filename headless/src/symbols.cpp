// Symbols: interned once for the whole process, so a symbol a module keeps
// stays valid and identical across hosts, as in the real environment.
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "host_impl.h"
#include "symbols.h"

namespace headless {
namespace {

// Each symbol and its name in one block; the table holds the symbols,
// found by their names' text.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    size_t operator()(const t_symbol* s) const { return (*this)(std::string_view(s->s_name)); }
};
struct NameEq {
    using is_transparent = void;
    static std::string_view name(std::string_view s) { return s; }
    static std::string_view name(const t_symbol* s) { return s->s_name; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        return name(a) == name(b);
    }
};

struct SymbolTable {
    std::mutex mutex;
    std::unordered_set<t_symbol*, NameHash, NameEq> symbols;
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
    const std::string_view name(s);
    SymbolTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.symbols.find(name);
    if (it != t.symbols.end()) {
        return *it;
    }
    void* block = ::operator new(sizeof(t_symbol) + name.size() + 1);
    auto* sym = new (block) t_symbol;
    char* text = static_cast<char*>(block) + sizeof(t_symbol);
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    sym->s_name = text;
    sym->s_thing = nullptr;
    t.symbols.insert(sym);
    return sym;
}

// A slot nobody names holds an address no access can pass (outside the
// canonical range of 64-bit addresses), so a module reading the wrong slot
// faults on its first use instead of meeting some other symbol.
constexpr uint64_t faulting_base = 0xDEAD000000000000ull;

t_common_symbols_table* make_common() {
    auto* c = new t_common_symbols_table;
    std::memset(c, 0, sizeof *c);
    c->version = 1;
    auto* bytes = reinterpret_cast<unsigned char*>(c);
    for (size_t i = 0; i < common_symbol_slot_count; ++i) {
        size_t offset = 8 + i * sizeof(t_symbol*);
        uint64_t fault = faulting_base + offset;
        std::memcpy(bytes + offset, &fault, sizeof fault);
    }
    for (const t_common_symbol_slot& slot : common_symbol_slots) {
        t_symbol* sym = intern(slot.name);
        std::memcpy(bytes + slot.offset, &sym, sizeof sym);
    }
    return c;
}

// The translation the current host was given for the text, as a symbol, or null.
t_symbol* translation(const char* call, const char* s) {
    Host::Impl* h = current_impl();
    return h ? h->symbols.translation(call, s) : nullptr;
}

}  // namespace

t_symbol* Symbols::translation(const char* call, const char* s) {
    std::lock_guard lock(mutex_);
    requests_.emplace_back(call, s ? s : "");
    auto it = translations_.find(s ? s : "");
    return it == translations_.end() ? nullptr : intern(it->second.c_str());
}

void Symbols::set_translation(std::string from, std::string to) {
    std::lock_guard lock(mutex_);
    translations_[std::move(from)] = std::move(to);
}

t_common_symbols_table& common() {
    static t_common_symbols_table* c = make_common();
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
