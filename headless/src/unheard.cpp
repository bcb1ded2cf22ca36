// What nobody took: told to observers only, as it happens.
#include "host_impl.h"

namespace headless {

void Host::Impl::log_unheard(Unheard u) {
    std::vector<std::function<void(const Unheard&)>> calling;
    {
        std::lock_guard lock(log_mutex);
        calling = unheard_observers;
    }
    for (auto& f : calling) {
        f(u);
    }
}

void Host::on_unheard(std::function<void(const Unheard&)> observer) {
    std::lock_guard lock(impl_->log_mutex);
    impl_->unheard_observers.push_back(std::move(observer));
}

}  // namespace headless
