// No event path of the layer takes memory: neither from the host nor from
// the heap. Every heap allocation of the test program is seen here; one
// whose call stack reaches the layer's module before any other of our own
// images (the host, a stock object, the test) is the layer's.
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "host/max_api.h"
#include "relay/relay_fixture.h"

namespace {

struct Image {
    uintptr_t lo = 0;
    uintptr_t hi = 0;
    bool contains(uintptr_t pc) const { return pc >= lo && pc < hi; }
};

// Filled before counting starts; the hook only reads them.
Image layer_image;
Image own_images[32];  // the test program, the host, the stock objects
int own_image_count = 0;
Image program_image;

std::atomic<bool> counting{false};
std::atomic<long> heap_allocations{0};
std::atomic<long> layer_allocations{0};
thread_local bool inside_hook = false;

bool in_own_image(uintptr_t pc) {
    for (int i = 0; i < own_image_count; ++i) {
        if (own_images[i].contains(pc)) {
            return true;
        }
    }
    return false;
}

// frames[0] is innermost. The hook's own frames lie in the test program and
// come first; after them, runtime frames (C, C++, unwinder) are passed by
// until one of our images is met.
bool made_by_layer(void* const* frames, int count) {
    int i = 0;
    while (i < count && program_image.contains((uintptr_t)frames[i])) {
        ++i;
    }
    for (; i < count; ++i) {
        const auto pc = (uintptr_t)frames[i];
        if (layer_image.contains(pc)) {
            return true;
        }
        if (in_own_image(pc)) {
            return false;
        }
    }
    return false;
}

void note_allocation() {
    if (!counting.load(std::memory_order_relaxed) || inside_hook) {
        return;
    }
    inside_hook = true;
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    // The walk stops at the first of our images, which lies within a few
    // frames of the allocation; unwinding deeper only costs time.
    void* frames[16];
    const int n = backtrace(frames, 16);
    if (made_by_layer(frames, n)) {
        layer_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    inside_hook = false;
}

Image image_of(const dl_phdr_info* info) {
    Image image{UINTPTR_MAX, 0};
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD) {
            const uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
            image.lo = std::min(image.lo, lo);
            image.hi = std::max(image.hi, lo + ph.p_memsz);
        }
    }
    return image;
}

int note_image(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    const Image image = image_of(info);
    if (!*name) {
        program_image = image;
        own_images[own_image_count++] = image;
    } else if (std::strstr(name, "/zelvane.so")) {
        layer_image = image;
    } else if (std::strstr(name, "libmaxapi") || std::strncmp(name, MODULE_DIR, std::strlen(MODULE_DIR)) == 0) {
        if (own_image_count < 32) {
            own_images[own_image_count++] = image;
        }
    }
    return 0;
}

void find_images() {
    own_image_count = 0;
    layer_image = {};
    dl_iterate_phdr(note_image, nullptr);
    // The unwinder loads itself on first use, which takes memory: not inside the hook.
    void* frames[4];
    backtrace(frames, 4);
}

}  // namespace

void* operator new(std::size_t size) {
    note_allocation();
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note_allocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#if !defined(__SANITIZE_ADDRESS__)
// Plain C allocations too; the address sanitizer owns these in its build.
extern "C" {
void* __libc_malloc(size_t) noexcept;
void* __libc_calloc(size_t, size_t) noexcept;
void* __libc_realloc(void*, size_t) noexcept;
void* malloc(size_t size) noexcept {
    note_allocation();
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) noexcept {
    note_allocation();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) noexcept {
    note_allocation();
    return __libc_realloc(p, size);
}
}
#endif

namespace relay_test {
namespace {

class Allocation : public RelayTest {
protected:
    struct Pair {
        Box* layer;
        Box* target;
        double x;  // left edge of both
    };

    Pair add_pair(const char* target_class, const std::string& name, double x, const Dict& options) {
        Dict rect = {{"patching_rect", {x, 0.0, 100.0, 100.0}}};
        Box* target = patcher_->new_box(target_class, rect);
        target->set_varname(name);
        rect.push_back({"mode", {0}});
        Box* layer = patcher_->new_box("zelvane", rect);
        layer->set_attr("target", {name});
        for (const auto& [attr, value] : options) {
            layer->set_attr(attr, value);
        }
        return {layer, target, x};
    }

    // Every kind of event, on every layer, the way a person would.
    static void exercise(View& v, const Pair& p, int32_t press_mods) {
        const double x = p.x;
        v.move({x + 10, 20});
        v.move({x + 11, 21});
        v.press({x + 10, 20}, press_mods);
        v.drag({x + 13, 18}, 1);
        v.drag({x + 15, 25}, 1);
        v.release({x + 16, 26});
        v.doubleclick({x + 16, 26});
        v.wheel({x + 16, 26}, 0.25, -3.0);
        v.key(65, 0, 97);
        v.keyup(65, 0, 97);
        v.move({x + 50, 150});
    }
};

TEST_F(Allocation, AttributionFindsTheLayerBehindTheRuntime) {
    build();
    find_images();
    void* in_layer = reinterpret_cast<void*>(zgetfn(layer_->object(), gensym("mousedown")));
    void* in_runtime = reinterpret_cast<void*>(&std::strlen);
    void* in_host = reinterpret_cast<void*>(&gensym);
    void* in_program = reinterpret_cast<void*>(&note_allocation);
    ASSERT_TRUE(layer_image.contains((uintptr_t)in_layer));
    ASSERT_FALSE(in_own_image((uintptr_t)in_runtime));

    struct Case {
        const char* name;
        std::vector<void*> frames;
        bool layer;
    };
    const Case cases[] = {
        {"the layer itself", {in_program, in_layer, in_host}, true},
        {"the layer through the C++ runtime", {in_program, in_runtime, in_runtime, in_layer}, true},
        {"the host called by the layer", {in_program, in_runtime, in_host, in_layer}, false},
        {"the test itself", {in_program, in_runtime, in_host}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(made_by_layer(c.frames.data(), (int)c.frames.size()), c.layer) << c.name;
    }
}

TEST_F(Allocation, NoEventPathTakesMemory) {
    patcher_ = &new_patcher();
    const Pair pairs[] = {
        add_pair("recorder", "a", 0, {{"out_mousedragdelta", {1}}, {"force_shift_drag", {1}}, {"wheel_delta_clip", {1}}}),
        add_pair("mtpad", "b", 200, {{"dragdelta", {1}}}),
        add_pair("recorder", "c", 400, {{"draghide", {1}}}),
        add_pair("mtpad", "d", 600, {{"draghide", {1}}, {"dragdelta", {1}}, {"out_mousedragdelta", {1}}}),
        add_pair("recorder_mtdrag", "e", 800, {}),
    };
    Patcher& live = new_patcher({.name = "live", .in_live = true});
    Patcher* plain = patcher_;
    patcher_ = &live;
    const Pair live_pair = add_pair("recorder", "f", 0, {});
    patcher_ = plain;
    host().idle();
    find_images();
    ASSERT_NE(layer_image.hi, 0u) << "the layer's module is loaded";

    // Warm up: the host's logs and the stock objects settle their own memory.
    for (const Pair& p : pairs) {
        exercise(view(), p, 0);
    }
    exercise(*live.view(0), live_pair, 0x20);
    host().idle();
    host().clear_logs();

    const uint64_t host_before = host().allocations();
    heap_allocations = 0;
    layer_allocations = 0;
    counting = true;
    for (int round = 0; round < 100; ++round) {
        for (const Pair& p : pairs) {
            exercise(view(), p, 0);
        }
        exercise(*live.view(0), live_pair, round % 2 ? 0x20 : 0);
        // The focus step the Live press queued: the queue is the host's.
        host().idle();
    }
    counting = false;

    EXPECT_EQ(layer_allocations.load(), 0) << "heap allocations made by the layer";
    EXPECT_EQ(host().allocations(), host_before) << "host memory handed out on event paths";
    // The hook saw the host's own bookkeeping, so it was live.
    EXPECT_GT(heap_allocations.load(), 0);

    // And the events did arrive: the last Live press was relayed.
    bool focused = false;
    for (const auto& r : host().received()) {
        focused |= r.box == live_pair.target && r.method == "focusgained";
    }
    EXPECT_TRUE(focused);
}

}  // namespace
}  // namespace relay_test
