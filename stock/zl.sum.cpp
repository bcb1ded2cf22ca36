// zl.sum: zl in its sum mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.sum"
#define ZL_MODE "sum"
#include "zl.cpp"
