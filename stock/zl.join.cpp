// zl.join: zl in its join mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.join"
#define ZL_MODE "join"
#include "zl.cpp"
