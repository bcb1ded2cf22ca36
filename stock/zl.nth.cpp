// zl.nth: zl in its nth mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.nth"
#define ZL_MODE "nth"
#include "zl.cpp"
