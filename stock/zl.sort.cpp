// zl.sort: zl in its sort mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.sort"
#define ZL_MODE "sort"
#include "zl.cpp"
