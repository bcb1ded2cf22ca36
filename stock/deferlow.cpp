/*
 * Registers deferlow: the shared class with defer_low as its queue.
 */
#include "deferring.h"

MODULE_EXPORT void ext_main(void*) { t_deferring_class<&defer_low>::main("deferlow"); }
