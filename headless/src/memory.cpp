// Host memory handed to modules: every block is tracked, so a block never
// given back, or given back twice, shows.
#include <cstdlib>
#include <cstring>

#include "host_impl.h"

using namespace headless;

extern "C" {

void* sysmem_newptr(long size) {
    size_t n = size > 0 ? (size_t)size : 1;
    void* p = std::malloc(n);
    if (!p) {
        return nullptr;
    }
    // Not zeros: a read of memory nobody wrote should show.
    std::memset(p, 0xA5, n);
    if (Host::Impl* h = current_impl()) {
        std::lock_guard lock(h->memory_mutex);
        h->memory[p] = size;
        ++h->allocation_count;
    }
    return p;
}

void* sysmem_newptrclear(long size) {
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
    {
        std::lock_guard lock(h->memory_mutex);
        auto it = h->memory.find(ptr);
        if (it != h->memory.end()) {
            h->memory.erase(it);
            std::free(ptr);
            return;
        }
    }
    // Not a live block: freeing it would corrupt the heap, so it is only recorded.
    char buf[64];
    std::snprintf(buf, sizeof buf, "sysmem_freeptr of %p, not a live block", ptr);
    h->violate("double-free", buf);
}

}  // extern "C"
