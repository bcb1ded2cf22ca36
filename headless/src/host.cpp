// The host itself: its life, which host is current, and the composition of
// its modules at its start, its close and its end.
#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "host_impl.h"

namespace headless {
namespace {

std::atomic<Host*> current_host{nullptr};

// Hosts alive, oldest first: when the current one goes, the newest left
// becomes current again.
std::mutex hosts_mutex;
std::vector<Host*> hosts_alive;

}  // namespace

Host::Impl* current_impl() {
    Host* h = current_host.load(std::memory_order_acquire);
    return h ? &h->impl() : nullptr;
}

Host::Impl::~Impl() {
    release_all_objects();
    release_all_memory();
    patchers.clear();
    dead_patchers.clear();
    dead_boxes.clear();
    dead_views.clear();
    classes.clear();
    unload_modules();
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

    if (std::string leaked = leaked_objects(); !leaked.empty()) {
        violate("leaked-object", leaked);
    }
    if (std::string leaked = leaked_memory(); !leaked.empty()) {
        violate("leaked-memory", leaked);
    }
    if (surfaces.live_count() != 0) {
        violate("leaked-surface", std::to_string(surfaces.live_count()) + " image surface(s) never destroyed");
    }
}

Host::Host(HostOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
    impl_->main_thread = std::this_thread::get_id();
    impl_->files.set(std::move(options.search_path), std::move(options.file_path));
    const char* echo = std::getenv("HEADLESS_ECHO");
    impl_->echo_console = echo && *echo && *echo != '0';
    register_attr_class(impl_.get());
    register_dict_class(impl_.get());
    register_patcher_class(impl_.get());
    register_view_class(impl_.get());
    impl_->loose_varname = impl_->new_attr("varname", common().s_symbol, 0, nullptr, nullptr, 0);
    impl_->start_display_counter();
    std::lock_guard lock(hosts_mutex);
    hosts_alive.push_back(this);
    current_host.store(this, std::memory_order_release);
}

Host::~Host() {
    impl_->close();
    {
        std::lock_guard lock(hosts_mutex);
        hosts_alive.erase(std::remove(hosts_alive.begin(), hosts_alive.end(), this), hosts_alive.end());
        Host* self = this;
        current_host.compare_exchange_strong(self, hosts_alive.empty() ? nullptr : hosts_alive.back());
    }
    impl_.reset();
}

Host* Host::current() {
    return current_host.load(std::memory_order_acquire);
}

Host::Impl& Host::impl() {
    return *impl_;
}

void Host::add_search_path(const std::filesystem::path& folder) {
    impl_->files.add_search_folder(folder);
}

void Host::add_file_path(const std::filesystem::path& folder) {
    impl_->files.add_file_folder(folder);
}

bool Host::load_class(std::string_view class_name) {
    return impl_->load_class(class_name);
}

void Host::set_translation(std::string from, std::string to) {
    std::lock_guard lock(impl_->translation_mutex);
    impl_->translations[std::move(from)] = std::move(to);
}

const std::vector<std::pair<std::string, std::string>>& Host::translation_requests() const {
    return impl_->translation_requests;
}

const std::vector<Violation>& Host::violations() const {
    return impl_->violations;
}

void Host::close() {
    impl_->close();
}

size_t Host::live_memory_blocks() const {
    std::lock_guard lock(impl_->memory_mutex);
    return impl_->memory.size();
}

uint64_t Host::allocations() const {
    std::lock_guard lock(impl_->memory_mutex);
    return impl_->allocation_count;
}

}  // namespace headless
