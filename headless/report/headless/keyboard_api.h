// The computer's keyboard, for the stock objects that hear every key a
// person presses or lets go (key, keyup), whichever box holds the focus, as
// the host's keyboard hands keys to them. Once listening, an object's
// function is called on the main thread for each key, after the box holding
// the focus had it, with `up` 0 for a press and 1 for a release. An object
// stops listening before it is freed.
#pragma once

#include "host/max_api.h"

extern "C" {
typedef void (*t_keyboard_fn)(t_object* x, t_host_long up, t_host_long keycode, t_host_long modifiers,
                              t_host_long textchar);
HOST_API void headless_keyboard_listen(t_object* x, t_keyboard_fn fn);
HOST_API void headless_keyboard_unlisten(t_object* x);
}
