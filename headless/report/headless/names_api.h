// Global names, for the stock objects that send and receive by name: an
// object bound to a name gets every message sent to the name, the
// objects bound to it in the order they were bound. An object unbinds
// itself before it is freed.
#pragma once

#include "host/max_api.h"

extern "C" {
HOST_API void headless_name_bind(t_symbol* name, t_object* x);
HOST_API void headless_name_unbind(t_symbol* name, t_object* x);
// Sends the message to every object bound to the name and returns how
// many there were; with none, the host notes that nothing received what
// `sender` sent.
HOST_API t_host_long headless_name_send(t_object* sender, t_symbol* name, t_symbol* s, t_host_long argc,
                                        t_atom* argv);
}
