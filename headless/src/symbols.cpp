// Symbols: interned once for the whole process, so a symbol a module keeps
// stays valid and identical across hosts, as in the real environment.
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "host_impl.h"
#include "symbols.h"

namespace headless {
namespace {

// Every box brings a symbol or two (its id, its name) and none is ever
// freed: symbols and their names are cut from large blocks, and the table
// holds 8-byte slots, instead of a heap block and a table node for each.
class SymbolTable {
public:
    t_symbol* intern(std::string_view name) {
        std::lock_guard lock(mutex_);
        const size_t hash = std::hash<std::string_view>()(name);
        const uint32_t tag = tag_of(hash);
        if (!slots_.empty()) {
            for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
                const Slot slot = slots_[i];
                if (slot.tag == 0) {
                    break;
                }
                if (slot.tag == tag && named(symbol(slot.index), name)) {
                    return symbol(slot.index);
                }
            }
        }
        if ((count_ + 1) * 5 > slots_.size() * 4) {
            grow();
        }
        const uint32_t index = count_++;
        if (index % chunk_symbols == 0) {
            chunks_.push_back(new t_symbol[chunk_symbols]);
        }
        t_symbol* sym = symbol(index);
        sym->s_name = keep(name);
        sym->s_thing = nullptr;
        place(hash, index);
        return sym;
    }

private:
    struct Slot {
        uint32_t tag;  // the hash's upper half, never 0; 0: an empty slot
        uint32_t index;
    };
    static constexpr size_t chunk_symbols = 4096;
    static constexpr size_t chunk_text = 64 * 1024;

    static uint32_t tag_of(size_t hash) { return (uint32_t)((uint64_t)hash >> 32) | 1u; }
    static bool named(const t_symbol* sym, std::string_view name) {
        return std::strncmp(sym->s_name, name.data(), name.size()) == 0 && sym->s_name[name.size()] == '\0';
    }
    t_symbol* symbol(uint32_t index) const { return &chunks_[index / chunk_symbols][index % chunk_symbols]; }

    void place(size_t hash, uint32_t index) {
        size_t i = hash & (slots_.size() - 1);
        while (slots_[i].tag != 0) {
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = {tag_of(hash), index};
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{0, 0});
        for (const Slot& slot : old) {
            if (slot.tag != 0) {
                place(std::hash<std::string_view>()(symbol(slot.index)->s_name), slot.index);
            }
        }
    }
    // The name's text, with its terminator, in the current block of text.
    const char* keep(std::string_view name) {
        const size_t size = name.size() + 1;
        char* at = nullptr;
        if (size > chunk_text / 16) {
            at = new char[size];
        } else {
            if (text_left_ < size) {
                text_ = new char[chunk_text];
                text_left_ = chunk_text;
            }
            at = text_;
            text_ += size;
            text_left_ -= size;
        }
        std::memcpy(at, name.data(), name.size());
        at[name.size()] = '\0';
        return at;
    }

    std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<t_symbol*> chunks_;
    uint32_t count_ = 0;
    char* text_ = nullptr;
    size_t text_left_ = 0;
};

// Never destroyed: symbols outlive every host and every static destructor.
SymbolTable& table() {
    static SymbolTable* t = new SymbolTable;
    return *t;
}

t_symbol* intern(const char* s) {
    return table().intern(s ? std::string_view(s) : std::string_view());
}

// A slot nobody names holds an address no access can pass (outside the
// canonical range of 64-bit addresses), so a module reading the wrong slot
// faults on its first use instead of meeting some other symbol.
#if UINTPTR_MAX > 0xFFFFFFFFu
constexpr uintptr_t faulting_base = 0xDEAD000000000000ull;
#else
// 32-bit WebAssembly: past any memory the page may grow to.
constexpr uintptr_t faulting_base = 0xDEAD0000u;
#endif

// The slots are given at the host's own 64-bit places; a build with narrower
// pointers (WebAssembly) finds the same slot after the same version word.
constexpr size_t slot_place(size_t host_offset) {
    return 8 + (host_offset - 8) / 8 * sizeof(t_symbol*);
}

t_common_symbols_table* make_common() {
    auto* c = new t_common_symbols_table;
    std::memset(c, 0, sizeof *c);
    c->version = 1;
    auto* bytes = reinterpret_cast<unsigned char*>(c);
    for (size_t i = 0; i < common_symbol_slot_count; ++i) {
        size_t offset = 8 + i * sizeof(t_symbol*);
        uintptr_t fault = faulting_base + offset;
        std::memcpy(bytes + offset, &fault, sizeof fault);
    }
    for (const t_common_symbol_slot& slot : common_symbol_slots) {
        t_symbol* sym = intern(slot.name);
        std::memcpy(bytes + slot_place(slot.offset), &sym, sizeof sym);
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
