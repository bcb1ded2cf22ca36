// / (the host finds it in this file): division, left by right; integers
// divide to their whole part, toward zero.
#define ARITH_CLASS_NAME "/"
#define ARITH_DIVIDES true
// The one quotient 32 bits cannot hold, -2147483648 / -1, wraps.
#define ARITH_INT(a, b) ((b) == -1 ? -static_cast<t_atom_long>(a) : static_cast<t_atom_long>((a) / (b)))
#define ARITH_FLOAT(a, b) ((a) / (b))
#include "arithmetic.h"
