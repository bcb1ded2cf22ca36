// The system cursor's display counter: each call moves it by one and
// returns it; the cursor shows while it is zero or more.
#pragma once

#if defined(_WIN32)
extern "C" __declspec(dllimport) int __stdcall ShowCursor(int bShow);
#else
#include "max_api.h"
extern "C" HOST_API int ShowCursor(int bShow);
#endif
