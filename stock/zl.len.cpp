// zl.len: zl in its len mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.len"
#define ZL_MODE "len"
#include "zl.cpp"
