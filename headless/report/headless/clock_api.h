// The host's clocks, for the stock objects that keep time: a clock calls
// its function with its owner on the scheduler thread once the host's
// clock has reached the time it was set for. A clock is an object: the
// owner frees it with object_free.
#pragma once

#include "host/max_api.h"

extern "C" {
HOST_API void* clock_new(void* owner, method fn);
// Sets the clock `ms` from now (0 for negative or NaN), replacing any time it was set for.
HOST_API void clock_fdelay(void* clock, double ms);
HOST_API void clock_delay(void* clock, t_atom_long ms);
HOST_API void clock_unset(void* clock);
// The host's clock in milliseconds.
HOST_API void clock_getftime(double* time);
}
