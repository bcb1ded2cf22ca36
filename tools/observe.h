// Hooks the host's observers to the trace, naming boxes and views as the
// patch knows them.
#pragma once

#include "headless/host.h"
#include "patch.h"
#include "trace.h"

namespace runner {

// While `live` is false nothing is written: the host speaks while it
// closes, after the run is over.
void observe(headless::Host& host, Patch& patch, trace::Sink& sink, const bool& live);

}  // namespace runner
