// zl.stream: zl in its stream mode, a class of its own; its arguments are the mode's.
#define ZL_CLASS_NAME "zl.stream"
#define ZL_MODE "stream"
#include "zl.cpp"
