// Strictness: what the host can tell of a broken contract is recorded as a
// violation, by kind, for the tests to see.
#include <cstdio>

#include "console.h"
#include "host_impl.h"

namespace headless {

void Console::violate(std::string kind, std::string detail) {
    {
        std::lock_guard lock(violation_mutex_);
        violations_.push_back({kind, detail});
    }
    if (echo_) {
        std::fprintf(stderr, "[headless] violation %s: %s\n", kind.c_str(), detail.c_str());
    }
}

void Console::ui_call(const char* what) {
    if (!host_.on_main_thread()) {
        violate("ui-off-main-thread", std::string(what) + " called off the main thread");
    }
}

// The patch's boxes and names are the main thread's: another thread that
// makes, frees or renames one races every event the main thread delivers.
void Console::edit_call(const char* what) {
    if (!host_.on_main_thread()) {
        violate("edit-off-main-thread", std::string(what) + " off the main thread");
    }
}

}  // namespace headless
