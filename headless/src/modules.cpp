// Modules: found by class name on the search path, loaded once per host,
// their ext_main called once, unloaded with the host so the next host loads
// them fresh.
#include <system_error>

#include "classes.h"
#include "console.h"
#include "files.h"
#include "host_impl.h"

#if defined(HEADLESS_STATIC_MODULES)
#include <cstring>
#elif defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#if defined(HEADLESS_STATIC_MODULES)
// The modules linked into the program (the WebAssembly build), each under
// its file's name, standing for the files of the folder HEADLESS_STATIC_MODULES.
extern "C" {
struct headless_static_module {
    const char* file;
    void (*entry)(void*);
};
extern const headless_static_module headless_static_modules[];
extern const size_t headless_static_module_count;
}
#endif

namespace headless {
namespace {

#if defined(HEADLESS_STATIC_MODULES)
const headless_static_module* linked_module(const std::filesystem::path& path) {
    if (path.parent_path() != std::filesystem::path(HEADLESS_STATIC_MODULES)) {
        return nullptr;
    }
    const std::string file = path.filename().string();
    for (size_t i = 0; i < headless_static_module_count; ++i) {
        if (file == headless_static_modules[i].file) {
            return &headless_static_modules[i];
        }
    }
    return nullptr;
}

// The linked folder's modules, and no other file: this build opens none.
bool module_file(const std::filesystem::path& path) {
    return linked_module(path) != nullptr;
}

void* open_module(const std::filesystem::path& path, std::string* why) {
    const headless_static_module* m = linked_module(path);
    if (!m) {
        *why = "this build loads no module files";
    }
    return (void*)m;
}

void* module_entry(void* handle) {
    return (void*)((const headless_static_module*)handle)->entry;
}

void close_module(void*) {}
#else
bool module_file(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
#endif

#if defined(HEADLESS_STATIC_MODULES)
#elif defined(_WIN32)
void* open_module(const std::filesystem::path& path, std::string* why) {
    // The wide name: any path the system allows, drive letters and all.
    HMODULE m = LoadLibraryW(path.wstring().c_str());
    if (!m) {
        *why = "error " + std::to_string(GetLastError());
    }
    return (void*)m;
}

void* module_entry(void* handle) {
    return (void*)GetProcAddress((HMODULE)handle, "ext_main");
}

void close_module(void* handle) {
    FreeLibrary((HMODULE)handle);
}
#else
void* open_module(const std::filesystem::path& path, std::string* why) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *why = dlerror();
    }
    return handle;
}

void* module_entry(void* handle) {
    return dlsym(handle, "ext_main");
}

void close_module(void* handle) {
    dlclose(handle);
}
#endif

// The host's object mappings, as its own start-up files give them: names a
// person types in a box whose class lives in a file of another name, an
// operator that no file system can hold, or a short name for a long one.
struct ObjectFile {
    std::string_view name;
    std::string_view file;
};
constexpr ObjectFile object_files[] = {
    {"s", "send"}, {"r", "receive"}, {"i", "int"},    {"f", "float"},  {"+", "plus"},
    {"-", "minus"}, {"*", "times"},  {"/", "div"},    {"%", "modulo"},
};

std::string_view file_of(std::string_view name) {
    for (const ObjectFile& o : object_files) {
        if (o.name == name) {
            return o.file;
        }
    }
    return name;
}

}  // namespace

bool Classes::load_class(std::string_view name) {
    if (find_class(name)) {
        return true;
    }
    const std::string_view stem = file_of(name);
    std::string file = std::string(stem) + HEADLESS_MODULE_SUFFIX;
    // Class names come from patch files: nothing that could lead dlopen
    // out of the search path's folders.
    const std::string_view forbidden("/\\\0", 3);
    if (stem.empty() || stem.front() == '.' || stem.find_first_of(forbidden) != std::string_view::npos ||
        stem.find("..") != std::string_view::npos) {
        return false;
    }
    // A short name is the class its file registered under the long one.
    auto alias = [&] {
        if (ClassRec* cls = stem != name ? find_class(stem) : nullptr) {
            registered_[std::string(name)] = cls;
        }
        return find_class(name) != nullptr;
    };
    if (tried_modules_.count(std::string(stem))) {
        return alias();
    }
    for (const auto& folder : host_.files.search_path()) {
        std::filesystem::path path = folder / file;
        if (!module_file(path)) {
            continue;
        }
        std::string why;
        void* handle = open_module(path, &why);
        if (!handle) {
            host_.console.post_text(Level::error, {}, std::string("can't load ") + path.string() + ": " + why);
            continue;
        }
        auto entry = (void (*)(void*))module_entry(handle);
        if (!entry) {
            host_.console.post_text(Level::error, {}, path.string() + " has no ext_main");
            close_module(handle);
            continue;
        }
        tried_modules_.insert(std::string(stem));
        modules_.push_back({std::string(name), path, handle});
        entry(nullptr);
        return find_class(name) != nullptr || alias();
    }
    return false;
}

void Classes::unload_modules() {
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
        close_module(it->handle);
    }
    modules_.clear();
}

}  // namespace headless
