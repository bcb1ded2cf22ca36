// A subpatcher's inlet: what reaches the subpatcher's box at this inlet
// leaves here, unchanged, into the subpatcher.
#include "box_helpers.h"
#include "passthrough.h"

MODULE_EXPORT void ext_main(void*) { passthrough_register("inlet"); }
