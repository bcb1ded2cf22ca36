// Inlets beyond the first, as the host makes them for an object: a proxy
// per inlet, and the number of the inlet the current message came in by.
// The owner frees its proxies with object_free.
#pragma once

#include "host/max_api.h"

extern "C" {
// A proxy for inlet `id` (1 or more) of `owner`; *stuffloc holds the
// number of the inlet a message came in by while the owner handles it.
HOST_API void* proxy_new(void* owner, t_host_long id, t_host_long* stuffloc);
HOST_API t_host_long proxy_getinlet(t_object* owner);
}
