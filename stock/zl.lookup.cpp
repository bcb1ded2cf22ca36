// zl.lookup: zl in its lookup mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.lookup"
#define ZL_MODE "lookup"
#include "zl.cpp"
