// flonum: the number box's twin that keeps a float.
#define NUMBOX_CLASS_NAME "flonum"
#define NUMBOX_IS_FLOAT true
#include "number.cpp"
