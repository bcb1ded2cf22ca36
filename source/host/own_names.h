// The two names here are the project's, not the host's: a build against the
// host's own headers defines these two and nothing else.
#pragma once

#include <cstdint>

// The platform's C `long` in the host's declarations (argument counts, inlet
// and outlet numbers, flags, offsets): 32 bits on 64-bit Windows, so fixed
// here for the native build to pass the same bytes.
typedef int32_t t_host_long;
static_assert(sizeof(t_host_long) == 4);

// The module's single export.
#if defined(_WIN32)
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif
