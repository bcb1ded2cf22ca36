// float N (f): int's twin that keeps a float.
#define STORED_CLASS_NAME "float"
#define STORED_IS_FLOAT true
#include "int.cpp"
