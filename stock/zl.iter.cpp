// zl.iter: zl in its iter mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.iter"
#define ZL_MODE "iter"
#include "zl.cpp"
