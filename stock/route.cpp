// route A B ...: a message whose first element matches an argument leaves
// by that argument's outlet without it; anything else leaves by the last
// outlet as it came.
#include "matching.h"

namespace {

void send_the_rest(t_matcher*, void* outlet, const t_flow_row& row) {
    flow_send_atoms(outlet, row.count - 1, row.atoms + 1);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) { t_matcher_class<&send_the_rest, 0>::main("route"); }
