// Strictness: what the host can tell of a broken contract is recorded as a
// violation, by kind, for the tests to see.
#include <cstdio>
#include <sstream>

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

// close: every patcher goes, the idle loop runs out (queued calls still run,
// as they would in the environment), and then whatever was handed out and
// never given back is a violation.
void Host::Impl::close() {
    if (closed) {
        return;
    }
    while (!patchers.empty()) {
        free_patcher(patchers.back().get());
    }
    self->idle();
    closed = true;
    restore_display_counter();

    std::vector<std::string> leaked;
    {
        std::lock_guard lock(objects_mutex);
        for (auto& [p, rec] : live) {
            if (!rec->host_owned) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "%s at %p", rec->cls ? rec->cls->name.c_str() : "?", p);
                leaked.push_back(buf);
            }
        }
    }
    if (!leaked.empty()) {
        std::ostringstream s;
        s << leaked.size() << " object(s) never freed:";
        for (size_t i = 0; i < leaked.size() && i < 8; ++i) {
            s << ' ' << leaked[i];
        }
        violate("leaked-object", s.str());
    }
    {
        std::unique_lock lock(memory_mutex);
        if (!memory.empty()) {
            std::ostringstream s;
            s << memory.size() << " block(s) of host memory never given back:";
            size_t n = 0;
            for (auto& [p, size] : memory) {
                if (n++ == 8) {
                    break;
                }
                s << " " << size << " bytes";
            }
            lock.unlock();
            violate("leaked-memory", s.str());
        }
    }
    if (!surfaces.empty()) {
        violate("leaked-surface", std::to_string(surfaces.size()) + " image surface(s) never destroyed");
    }
}

}  // namespace headless
