// A subpatcher's outlet: what reaches it inside leaves the subpatcher's
// box at this outlet, unchanged.
#include "box_helpers.h"
#include "passthrough.h"

MODULE_EXPORT void ext_main(void*) { passthrough_register("outlet"); }
