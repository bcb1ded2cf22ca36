// + (the host finds it in this file): addition.
#define ARITH_CLASS_NAME "+"
#define ARITH_DIVIDES false
#define ARITH_INT(a, b) static_cast<t_atom_long>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b))
#define ARITH_FLOAT(a, b) ((a) + (b))
#include "arithmetic.h"
