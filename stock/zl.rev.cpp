// zl.rev: zl in its rev mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.rev"
#define ZL_MODE "rev"
#include "zl.cpp"
