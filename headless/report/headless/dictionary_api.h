// Reading a box's dictionary beyond whole numbers, for the stock objects
// that keep more in it: the host's calls for an entry's atoms and for a
// dictionary held in an entry (a live. control's saved parameter).
#pragma once

#include "host/max_api.h"

extern "C" {
// The entry's atoms, which stay the dictionary's: *argv points into it and
// holds while the dictionary does. A missing key fails and leaves both.
HOST_API t_max_err dictionary_getatoms(t_dictionary* d, t_symbol* key, t_host_long* argc, t_atom** argv);
// The dictionary held in the entry, the outer one's: not to be freed.
HOST_API t_max_err dictionary_getdictionary(t_dictionary* d, t_symbol* key, t_object** value);
}
