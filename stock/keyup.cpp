// keyup: key's twin for the keys a person lets go.
#define KEY_CLASS_NAME "keyup"
#define KEY_ON_RELEASE 1
#include "key.cpp"
