// Host memory handed to modules: every block is tracked, so a block never
// given back, or given back twice, shows. Given-back blocks wait in a
// quarantine before malloc may reuse them, so a late second free finds its
// own dead block, not someone's new one.
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "host_impl.h"
#include "poison.h"

using namespace headless;

namespace headless {

// The caller holds memory_mutex.
void Host::Impl::release_quarantine() {
    for (auto& [p, n] : quarantine) {
        HEADLESS_UNPOISON(p, n);
        std::free(p);
    }
    quarantine.clear();
    quarantined.clear();
}

// Blocks never given back, as the violation says it; empty when none.
std::string Host::Impl::leaked_memory() const {
    std::lock_guard lock(memory_mutex);
    if (memory.empty()) {
        return {};
    }
    std::ostringstream s;
    s << memory.size() << " block(s) of host memory never given back:";
    size_t n = 0;
    for (auto& [p, size] : memory) {
        if (n++ == 8) {
            break;
        }
        s << " " << size << " bytes";
    }
    return s.str();
}

void Host::Impl::release_all_memory() {
    std::lock_guard lock(memory_mutex);
    for (auto& [p, size] : memory) {
        std::free(p);
    }
    memory.clear();
    release_quarantine();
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
        std::lock_guard lock(h->memory_mutex);
        h->memory[p] = (long)size;
        ++h->allocation_count;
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
    bool freed_before = false;
    {
        std::lock_guard lock(h->memory_mutex);
        auto it = h->memory.find(ptr);
        if (it != h->memory.end()) {
            size_t n = it->second > 0 ? (size_t)it->second : 1;
            h->memory.erase(it);
            // A read through a stale pointer should show, under ASan or not.
            std::memset(ptr, 0xDD, n);
            HEADLESS_POISON(ptr, n);
            h->quarantine.emplace_back(ptr, n);
            h->quarantined.insert(ptr);
            if (h->quarantine.size() > Host::Impl::quarantine_limit) {
                auto [old, old_n] = h->quarantine.front();
                h->quarantine.pop_front();
                h->quarantined.erase(old);
                HEADLESS_UNPOISON(old, old_n);
                std::free(old);
            }
            return;
        }
        freed_before = h->quarantined.count(ptr) != 0;
    }
    // Not a live block: freeing it would corrupt the heap, so it is only recorded.
    char buf[96];
    std::snprintf(buf, sizeof buf, "sysmem_freeptr of %p, %s", ptr,
                  freed_before ? "a block already given back" : "not a live block");
    h->violate("double-free", buf);
}

}  // extern "C"
