// zl.change: zl in its change mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.change"
#define ZL_MODE "change"
#include "zl.cpp"
