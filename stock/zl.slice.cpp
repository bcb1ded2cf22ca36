// zl.slice: zl in its slice mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.slice"
#define ZL_MODE "slice"
#include "zl.cpp"
