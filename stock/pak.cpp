// pak A B ...: pack with every inlet sending the list.
#define PACK_CLASS_NAME "pak"
#define PACK_EVERY_INLET_SENDS true
#include "pack.cpp"
