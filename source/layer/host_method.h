// The host keeps every method as one generic pointer and calls it back with
// the signature its argument form implies. Going through void(*)() tells the
// compiler the signature change is meant.
#pragma once

#include "host/host.h"

template <typename R, typename... A>
inline method as_method(R (*f)(A...)) {
    return reinterpret_cast<method>(reinterpret_cast<void (*)()>(f));
}
