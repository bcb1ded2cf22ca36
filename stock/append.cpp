/*
 * Registers append, which sends its own words after the incoming ones.
 */
#include "affix.h"

MODULE_EXPORT void ext_main(void*) { t_affix_class<false>::main("append"); }
