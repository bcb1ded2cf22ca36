// Host memory handed to modules: every block is tracked, so a block never
// given back, or given back twice, shows. Given-back blocks wait in a
// quarantine_ before malloc may reuse them, so a late second free finds its
// own dead block, not someone's new one.
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "console.h"
#include "host_impl.h"
#include "objects.h"
#include "poison.h"
#include "symbols.h"

using namespace headless;

namespace headless {

// The caller holds memory_mutex_.
void Objects::release_quarantine() {
    for (auto& [p, n] : quarantine_) {
        HEADLESS_UNPOISON(p, n);
        std::free(p);
    }
    quarantine_.clear();
    quarantined_.clear();
}

// Blocks never given back, as the violation says it; empty when none.
std::string Objects::leaked_memory() const {
    std::lock_guard lock(memory_mutex_);
    if (memory_.empty()) {
        return {};
    }
    std::ostringstream s;
    s << memory_.size() << " block(s) of host memory never given back:";
    size_t n = 0;
    for (auto& [p, size] : memory_) {
        if (n++ == 8) {
            break;
        }
        s << " " << size << " bytes";
    }
    return s.str();
}

void Objects::release_all_memory() {
    std::lock_guard lock(memory_mutex_);
    for (auto& [p, size] : memory_) {
        std::free(p);
    }
    memory_.clear();
    release_quarantine();
}

void Objects::track_block(void* p, long size) {
    std::lock_guard lock(memory_mutex_);
    memory_[p] = size;
    ++allocation_count_;
}

void Objects::give_back(void* ptr) {
    bool freed_before = false;
    {
        std::lock_guard lock(memory_mutex_);
        auto it = memory_.find(ptr);
        if (it != memory_.end()) {
            size_t n = it->second > 0 ? (size_t)it->second : 1;
            memory_.erase(it);
            // A read through a stale pointer should show, under ASan or not.
            std::memset(ptr, 0xDD, n);
            HEADLESS_POISON(ptr, n);
            quarantine_.emplace_back(ptr, n);
            quarantined_.insert(ptr);
            if (quarantine_.size() > quarantine_limit) {
                auto [old, old_n] = quarantine_.front();
                quarantine_.pop_front();
                quarantined_.erase(old);
                HEADLESS_UNPOISON(old, old_n);
                std::free(old);
            }
            return;
        }
        freed_before = quarantined_.count(ptr) != 0;
    }
    // Not a live block: freeing it would corrupt the heap, so it is only recorded.
    char buf[96];
    std::snprintf(buf, sizeof buf, "sysmem_freeptr of %p, %s", ptr,
                  freed_before ? "a block already given back" : "not a live block");
    host_.console.violate("double-free", buf);
}

size_t Objects::live_memory_blocks() const {
    std::lock_guard lock(memory_mutex_);
    return memory_.size();
}

uint64_t Objects::allocations() const {
    std::lock_guard lock(memory_mutex_);
    return allocation_count_;
}

}  // namespace headless

extern "C" {

void* sysmem_newptr(t_ptr_size size) {
    size_t n = size > 0 ? (size_t)size : 1;
    void* p = std::malloc(n);
    if (!p) {
        return nullptr;
    }
    // Not zeros: a read of memory nobody wrote should show.
    std::memset(p, 0xA5, n);
    if (Host::Impl* h = current_impl()) {
        h->objects.track_block(p, (long)size);
    }
    return p;
}

void* sysmem_newptrclear(t_ptr_size size) {
    void* p = sysmem_newptr(size);
    if (p) {
        std::memset(p, 0, size > 0 ? (size_t)size : 1);
    }
    return p;
}

void sysmem_freeptr(void* ptr) {
    if (!ptr) {
        return;
    }
    Host::Impl* h = current_impl();
    if (!h) {
        std::free(ptr);
        return;
    }
    h->objects.give_back(ptr);
}

// Host memory holding an atom list's text, when the caller asks for it.
t_max_err atom_gettext(t_host_long ac, t_atom* av, t_host_long* textsize, char** text, t_host_long flags) {
    (void)flags;
    if (!textsize || !text) {
        return MAX_ERR_INVALID_PTR;
    }
    std::string s = host_atoms_text(ac, av);
    if (*textsize == 0 && *text == nullptr) {
        t_host_long size = (t_host_long)s.size() + 1;
        char* buf = (char*)sysmem_newptr(size);
        if (!buf) {
            return MAX_ERR_GENERIC;
        }
        std::memcpy(buf, s.c_str(), (size_t)size);
        *text = buf;
        *textsize = size;
        return MAX_ERR_NONE;
    }
    if (!*text || *textsize <= 0) {
        return MAX_ERR_INVALID_PTR;
    }
    strncpy_zero(*text, s.c_str(), *textsize);
    return MAX_ERR_NONE;
}

}  // extern "C"
