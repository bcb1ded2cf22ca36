// sel A B ...: a number or a symbol that matches an argument bangs that
// argument's outlet; anything else (lists, messages with arguments
// included) leaves by the last outlet as it came.
#include "matching.h"

namespace {

void bang(t_matcher*, void* outlet, const t_flow_row&) { outlet_bang(outlet); }

}  // namespace

MODULE_EXPORT void ext_main(void*) { t_matcher_class<&bang, 1>::main("sel"); }
