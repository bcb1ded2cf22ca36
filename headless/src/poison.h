// Blocks the host keeps but nobody may touch are poisoned under the address
// sanitizer, so a stray read or write is caught where it happens; without
// the sanitizer these do nothing.
#pragma once

// gcc names the address sanitizer with a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define HEADLESS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEADLESS_ASAN 1
#endif
#endif

#if defined(HEADLESS_ASAN)
#include <sanitizer/asan_interface.h>
#define HEADLESS_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HEADLESS_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HEADLESS_POISON(p, n) ((void)(p), (void)(n))
#define HEADLESS_UNPOISON(p, n) ((void)(p), (void)(n))
#endif
