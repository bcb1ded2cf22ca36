// zl.reg: zl in its reg mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.reg"
#define ZL_MODE "reg"
#include "zl.cpp"
