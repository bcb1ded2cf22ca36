// What nobody took: told to observers only, as it happens.
#include "console.h"
#include "host_impl.h"

namespace headless {

void Logs::tell(const Unheard& u) {
    std::vector<Observer<Unheard>> calling;
    {
        std::lock_guard lock(mutex_);
        calling = unheard_observers_;
    }
    for (auto& f : calling) {
        f(u);
    }
}

void Logs::observe(Observer<Unheard> f) {
    std::lock_guard lock(mutex_);
    unheard_observers_.push_back(std::move(f));
}

void Host::on_unheard(std::function<void(const Unheard&)> observer) {
    impl_->console.logs().observe(std::move(observer));
}

}  // namespace headless
