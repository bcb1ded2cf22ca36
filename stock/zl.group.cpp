// zl.group: zl in its group mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.group"
#define ZL_MODE "group"
#include "zl.cpp"
