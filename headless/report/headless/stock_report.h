// The one host call beyond the platform's own API: stock objects report the
// calls they receive through it, so tests and traces can see them.
#pragma once

#include "host/max_api.h"

extern "C" {
// Records that `x` received `method_name` with these arguments, as written.
HOST_API void headless_report(t_object* x, const char* method_name, t_host_long argc, const t_atom* argv);
}
