// % (the host finds it in this file): the remainder of left by right, with
// the sign of the left operand.
#define ARITH_CLASS_NAME "%"
#define ARITH_DIVIDES true
#define ARITH_INT(a, b) ((b) == -1 ? t_atom_long{0} : static_cast<t_atom_long>((a) % (b)))
#define ARITH_FLOAT(a, b) std::fmod((a), (b))
#include "arithmetic.h"
