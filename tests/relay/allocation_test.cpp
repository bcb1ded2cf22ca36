// No event path of the layer takes memory: neither from the host nor from
// the heap. Every heap allocation of the test program is seen here and
// blamed by its call stack:
// - on the layer, when the layer's module comes before any other of our
//   images (the host, a stock object, the test), directly or through the C
//   and C++ runtimes;
// - on the host call the layer made, when the host comes first and no stock
//   object lies between: only the host's outlet log and its low-priority
//   queue (the Live focus step) may take memory there;
// - on nobody otherwise: a stock target's own work, the test's own code.
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>

#include "host/max_api.h"
#include "relay/relay_fixture.h"

namespace {

struct Image {
    uintptr_t lo = 0;
    uintptr_t hi = 0;
    bool contains(uintptr_t pc) const { return pc >= lo && pc < hi; }
};

// Filled before counting starts; the hook only reads them.
Image program_image;
Image layer_image;
Image host_image;
Image stock_images[32];
int stock_image_count = 0;

bool in_stock(uintptr_t pc) {
    for (int i = 0; i < stock_image_count; ++i) {
        if (stock_images[i].contains(pc)) {
            return true;
        }
    }
    return false;
}

enum class Blame { nobody, layer, host_call };

struct Attribution {
    Blame blame = Blame::nobody;
    void* host_call = nullptr;  // a return address inside the host function the layer called
};

// frames[0] is innermost. The hook's own frames lie in the test program and
// come first; runtime frames are passed by.
Attribution attribute(void* const* frames, int count) {
    int i = 0;
    while (i < count && program_image.contains((uintptr_t)frames[i])) {
        ++i;
    }
    bool in_host = false;
    for (; i < count; ++i) {
        const auto pc = (uintptr_t)frames[i];
        if (layer_image.contains(pc)) {
            if (!in_host) {
                return {Blame::layer, nullptr};
            }
            return {Blame::host_call, frames[i - 1]};
        }
        if (in_stock(pc) || program_image.contains(pc)) {
            return {};
        }
        in_host = in_host || host_image.contains(pc);
    }
    return {};
}

std::atomic<bool> counting{false};
std::atomic<long> heap_allocations{0};
std::atomic<long> layer_allocations{0};
// Distinct return addresses in host functions that took memory for the layer.
void* host_calls[256];
std::atomic<int> host_call_count{0};
thread_local bool inside_hook = false;

void note_host_call(void* pc) {
    const int n = std::min(host_call_count.load(), 256);
    for (int i = 0; i < n; ++i) {
        if (host_calls[i] == pc) {
            return;
        }
    }
    const int slot = host_call_count.fetch_add(1);
    if (slot < 256) {
        host_calls[slot] = pc;
    }
}

void note_allocation() {
    if (!counting.load(std::memory_order_relaxed) || inside_hook) {
        return;
    }
    inside_hook = true;
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    // The layer's frame lies within a couple of dozen frames of any
    // allocation it causes; unwinding deeper only costs time.
    void* frames[32];
    const int n = backtrace(frames, 32);
    const Attribution a = attribute(frames, n);
    if (a.blame == Blame::layer) {
        layer_allocations.fetch_add(1, std::memory_order_relaxed);
    } else if (a.blame == Blame::host_call) {
        note_host_call(a.host_call);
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
    } else if (std::strstr(name, "/zelvane.so")) {
        layer_image = image;
    } else if (std::strstr(name, "libmaxapi")) {
        host_image = image;
    } else if (std::strncmp(name, MODULE_DIR, std::strlen(MODULE_DIR)) == 0 && stock_image_count < 32) {
        stock_images[stock_image_count++] = image;
    }
    return 0;
}

void find_images() {
    stock_image_count = 0;
    layer_image = {};
    dl_iterate_phdr(note_image, nullptr);
    // The unwinder loads itself on first use, which takes memory: not inside the hook.
    void* frames[4];
    backtrace(frames, 4);
}

std::string host_function(void* pc) {
    Dl_info info{};
    if (dladdr(pc, &info) && info.dli_sname) {
        return info.dli_sname;
    }
    return "?";
}

}  // namespace

#include "support/counting_allocator.h"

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

TEST_F(Allocation, BlameFollowsTheCallStack) {
    build();
    find_images();
    auto* in_layer = reinterpret_cast<void*>(zgetfn(layer_->object(), gensym("mousedown")));
    auto* in_stock_object = reinterpret_cast<void*>(zgetfn(target_->object(), gensym("mousedown")));
    auto* in_runtime = reinterpret_cast<void*>(&std::strlen);
    auto* in_host = reinterpret_cast<void*>(&gensym);
    auto* in_program = reinterpret_cast<void*>(&note_allocation);
    ASSERT_TRUE(layer_image.contains((uintptr_t)in_layer));
    ASSERT_TRUE(in_stock((uintptr_t)in_stock_object));
    ASSERT_TRUE(host_image.contains((uintptr_t)in_host));

    struct Case {
        const char* name;
        std::vector<void*> frames;
        Blame blame;
    };
    const Case cases[] = {
        {"the layer itself", {in_program, in_layer, in_host}, Blame::layer},
        {"the layer through the runtime", {in_program, in_runtime, in_runtime, in_layer}, Blame::layer},
        {"a host call of the layer", {in_program, in_runtime, in_host, in_host, in_layer}, Blame::host_call},
        {"the target's own work", {in_program, in_host, in_stock_object, in_host, in_layer}, Blame::nobody},
        {"the test's own work", {in_program, in_runtime, in_host, in_program, in_host, in_layer}, Blame::nobody},
        {"not on the layer's path", {in_program, in_runtime, in_host}, Blame::nobody},
    };
    for (const auto& c : cases) {
        const Attribution a = attribute(c.frames.data(), (int)c.frames.size());
        EXPECT_EQ(a.blame, c.blame) << c.name;
        if (c.blame == Blame::host_call) {
            EXPECT_EQ(host_function(a.host_call), "gensym") << c.name;
        }
    }
}

// The count sees each allocation once, whichever function took it.
TEST_F(Allocation, EachAllocationIsCountedOnce) {
#if defined(COUNTING_ASAN)
    constexpr long by_malloc = 0;  // the sanitizer owns malloc
#else
    constexpr long by_malloc = 1;
#endif
    struct Case {
        const char* name;
        void (*take)();
        long counted;
    };
    const Case cases[] = {
        {"operator new", [] { void* volatile p = ::operator new(24); ::operator delete(p); }, 1},
        {"operator new[]", [] { void* volatile p = ::operator new[](24); ::operator delete[](p); }, 1},
        {"nothrow operator new", [] { void* volatile p = ::operator new(24, std::nothrow); ::operator delete(p); }, 1},
        {"malloc", [] { void* volatile p = std::malloc(24); std::free(p); }, by_malloc},
    };
    for (const Case& c : cases) {
        heap_allocations = 0;
        counting = true;
        c.take();
        counting = false;
        EXPECT_EQ(heap_allocations.load(), c.counted) << c.name;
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
    host_call_count = 0;
    counting = true;
    for (int round = 0; round < 60; ++round) {
        for (const Pair& p : pairs) {
            exercise(view(), p, 0);
        }
        exercise(*live.view(0), live_pair, round % 2 ? 0x20 : 0);
        // The focus step the Live press queued: the queue is the host's.
        host().idle();
    }
    counting = false;

    EXPECT_EQ(layer_allocations.load(), 0) << "heap allocations made by the layer";
    // The host's outlet log is the test's, and the Live focus step's queue
    // is the host's; nothing else the layer calls may take memory.
    const std::set<std::string> allowed = {"outlet_int", "outlet_float", "defer_low"};
    for (int i = 0; i < std::min(host_call_count.load(), 256); ++i) {
        EXPECT_TRUE(allowed.count(host_function(host_calls[i]))) << host_function(host_calls[i]);
    }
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
