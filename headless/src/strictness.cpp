// Strictness: what the host can tell of a broken contract is recorded as a
// violation, by kind, for the tests to see.
#include <cstdio>

#include "host_impl.h"

namespace headless {

void Host::Impl::violate(std::string kind, std::string detail) {
    {
        std::lock_guard lock(violation_mutex);
        violations.push_back({kind, detail});
    }
    if (echo_console) {
        std::fprintf(stderr, "[headless] violation %s: %s\n", kind.c_str(), detail.c_str());
    }
}

void Host::Impl::ui_call(const char* what) {
    if (!on_main_thread()) {
        violate("ui-off-main-thread", std::string(what) + " called off the main thread");
    }
}

}  // namespace headless
