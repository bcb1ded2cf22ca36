// Replaces the program's allocation functions, C++ and C alike, with ones
// that call note_allocation() first: for a program that counts what an
// event path takes. Each allocation is noted once: operator new takes its
// memory from the C library's own malloc, not from the replaced one.
// Include it in one file of the program, after that file has defined
// note_allocation().
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

// gcc names the address sanitizer with a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define COUNTING_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COUNTING_ASAN 1
#endif
#endif

#if !defined(COUNTING_ASAN)
// The modules and the host take C memory too (sysmem blocks, strdup...);
// the address sanitizer owns these in its build.
extern "C" {
void* __libc_malloc(size_t) noexcept;
void* __libc_calloc(size_t, size_t) noexcept;
void* __libc_realloc(void*, size_t) noexcept;
void* malloc(size_t size) noexcept {
    note_allocation();
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) noexcept {
    note_allocation();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) noexcept {
    note_allocation();
    return __libc_realloc(p, size);
}
}
inline void* counting_uncounted_malloc(std::size_t size) { return __libc_malloc(size); }
#else
inline void* counting_uncounted_malloc(std::size_t size) { return std::malloc(size); }
#endif

void* operator new(std::size_t size) {
    note_allocation();
    if (void* p = counting_uncounted_malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note_allocation();
    return counting_uncounted_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
