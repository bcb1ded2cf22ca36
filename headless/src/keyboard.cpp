// The keyboard's listeners: the objects that hear every key.
#include <algorithm>

#include "classes.h"
#include "console.h"
#include "headless/keyboard_api.h"
#include "host_impl.h"

namespace headless {

// Keeps the list of objects that hear the keyboard, one callback for each object, and hands a key
// to them in the order they joined. Listening a second time swaps the callback in place, so the
// object keeps its turn and is counted once. The list shares names_mutex_ and the bound_ count
// with the name bindings: an entry added raises bound_ by one, an entry removed lowers it by one.
// Callbacks run with the lock released, so one may listen or unlisten while a key is being handed
// out.
void Classes::listen_keys(t_object* x, t_keyboard_fn fn) {
    std::lock_guard lock(names_mutex_);
    for (auto& l : key_listeners_) {
        if (l.first == x) {
            l.second = fn;
            return;
        }
    }
    key_listeners_.emplace_back(x, fn);
    bound_.fetch_add(1, std::memory_order_relaxed);
}

void Classes::unlisten_keys(t_object* x) {
    std::lock_guard lock(names_mutex_);
    auto at = std::find_if(key_listeners_.begin(), key_listeners_.end(), [&](const auto& l) { return l.first == x; });
    if (at != key_listeners_.end()) {
        key_listeners_.erase(at);
        bound_.fetch_sub(1, std::memory_order_relaxed);
    }
}

// Removes the entry as unlisten_keys does, but tells whether there was one: forget_names needs
// that to report the keyboard.
bool Classes::forget_listener(t_object* x) {
    std::lock_guard lock(names_mutex_);
    auto at = std::find_if(key_listeners_.begin(), key_listeners_.end(), [&](const auto& l) { return l.first == x; });
    if (at == key_listeners_.end()) {
        return false;
    }
    key_listeners_.erase(at);
    bound_.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

size_t Classes::hand_key(bool up, int32_t keycode, int32_t modifiers, int32_t textchar) {
    std::vector<std::pair<t_object*, t_keyboard_fn>> listeners;
    {
        std::lock_guard lock(names_mutex_);
        listeners = key_listeners_;
    }
    // A copy: a listener's key may free another, which is then not called.
    for (const auto& [x, fn] : listeners) {
        bool still = false;
        {
            std::lock_guard lock(names_mutex_);
            // The callback is compared too, so a listener that changed its callback during this
            // key is skipped for it.
            still = std::find(key_listeners_.begin(), key_listeners_.end(), std::make_pair(x, fn)) !=
                    key_listeners_.end();
        }
        if (still) {
            fn(x, up ? 1 : 0, keycode, modifiers, textchar);
        }
    }
    return listeners.size();
}

}  // namespace headless

using namespace headless;

extern "C" {

void headless_keyboard_listen(t_object* x, t_keyboard_fn fn) {
    if (Host::Impl* h = current_impl(); h && x && fn) {
        h->classes.listen_keys(x, fn);
    }
}

void headless_keyboard_unlisten(t_object* x) {
    if (Host::Impl* h = current_impl(); h && x) {
        h->classes.unlisten_keys(x);
    }
}
}
