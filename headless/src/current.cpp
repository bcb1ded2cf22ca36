// Which host is current: the newest one alive, and when it goes, the newest
// left before it.
#include <algorithm>
#include <mutex>
#include <vector>

#include "host_impl.h"

namespace headless {
namespace {

// Hosts alive, oldest first.
std::mutex hosts_mutex;
std::vector<Host::Impl*> hosts_alive;

}  // namespace

std::atomic<Host::Impl*> current_host_impl{nullptr};

void make_current(Host::Impl* h) {
    std::lock_guard lock(hosts_mutex);
    hosts_alive.push_back(h);
    current_host_impl.store(h, std::memory_order_release);
}

void drop_current(Host::Impl* h) {
    std::lock_guard lock(hosts_mutex);
    hosts_alive.erase(std::remove(hosts_alive.begin(), hosts_alive.end(), h), hosts_alive.end());
    Host::Impl* self = h;
    current_host_impl.compare_exchange_strong(self, hosts_alive.empty() ? nullptr : hosts_alive.back());
}

Host* Host::current() {
    Host::Impl* h = current_impl();
    return h ? h->self : nullptr;
}

}  // namespace headless
