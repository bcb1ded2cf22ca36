// Modules: found by class name on the search path, loaded once per host,
// their ext_main called once, unloaded with the host so the next host loads
// them fresh.
#include <dlfcn.h>

#include <system_error>

#include "host_impl.h"

namespace headless {

bool Host::Impl::load_class(std::string_view name) {
    if (find_class(name)) {
        return true;
    }
    std::string file = std::string(name) + ".so";
    // Class names come from patch files: nothing that could lead dlopen
    // out of the search path's folders.
    const std::string_view forbidden("/\\\0", 3);
    if (name.empty() || name.front() == '.' || name.find_first_of(forbidden) != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        return false;
    }
    if (tried_modules.count(std::string(name))) {
        return false;
    }
    for (const auto& folder : search_path) {
        std::filesystem::path path = folder / file;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            continue;
        }
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            post_text(Level::error, nullptr, std::string("can't load ") + path.string() + ": " + dlerror());
            continue;
        }
        auto entry = (void (*)(void*))dlsym(handle, "ext_main");
        if (!entry) {
            post_text(Level::error, nullptr, path.string() + " has no ext_main");
            dlclose(handle);
            continue;
        }
        tried_modules.insert(std::string(name));
        modules.push_back({std::string(name), path, handle});
        entry(nullptr);
        return find_class(name) != nullptr;
    }
    return false;
}

void Host::Impl::unload_modules() {
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        dlclose(it->handle);
    }
    modules.clear();
}

}  // namespace headless
