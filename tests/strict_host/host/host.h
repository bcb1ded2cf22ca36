// What a build against the host's own headers puts where source/host was:
// those headers (here the strict set written from the sheet), the platform's
// cursor counter, and the two names of the project's own, which are all an
// adapter has to say.
#pragma once

#include "strict/common_symbols.h"
#include "strict/max_c_api.h"

#if defined(_WIN32)
extern "C" __declspec(dllimport) int __stdcall ShowCursor(int bShow);
#else
extern "C" int ShowCursor(int bShow);
#endif

typedef long t_host_long;
#if defined(_WIN32)
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif
