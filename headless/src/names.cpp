// Global names: what a message box's "; name message" and the send and
// receive objects reach.
#include "headless/names_api.h"
#include "classes.h"
#include "console.h"
#include "host_impl.h"
#include "objects.h"

namespace headless {

// Maps a name to the objects bound to it and sends a message to them in the order they were bound.
// Binding the same pair twice has no further effect, and bound_ goes up or down by one with each
// pair added or removed. A send works on a copy of the list and looks each object up again just
// before its turn, because delivery runs without names_mutex_ and may change the bindings.
// forget_names clears out a freed object and reports what it was still bound to.
void Classes::bind_name(const t_symbol* name, t_object* x) {
    std::lock_guard lock(names_mutex_);
    auto& bound = names_[name];
    if (std::find(bound.begin(), bound.end(), x) == bound.end()) {
        bound.push_back(x);
        bound_.fetch_add(1, std::memory_order_relaxed);
    }
}

void Classes::unbind_name(const t_symbol* name, t_object* x) {
    std::lock_guard lock(names_mutex_);
    auto found = names_.find(name);
    if (found == names_.end()) {
        return;
    }
    auto& bound = found->second;
    auto at = std::find(bound.begin(), bound.end(), x);
    if (at != bound.end()) {
        bound.erase(at);
        bound_.fetch_sub(1, std::memory_order_relaxed);
    }
    // A name whose last object went is erased, so send_to_name finds nothing and logs the message
    // as unheard.
    if (bound.empty()) {
        names_.erase(found);
    }
}

// Drops every binding of x in one pass and collects the names for a single violation. An object
// bound to a and b that also listens to keys is reported with both names and "the keyboard",
// separated by spaces.
void Classes::forget_names(t_object* x) {
    std::string names;
    {
        std::lock_guard lock(names_mutex_);
        for (auto it = names_.begin(); it != names_.end();) {
            auto& bound = it->second;
            auto at = std::find(bound.begin(), bound.end(), x);
            if (at != bound.end()) {
                bound.erase(at);
                bound_.fetch_sub(1, std::memory_order_relaxed);
                names += names.empty() ? "" : " ";
                names += it->first->s_name;
            }
            // Erasing yields the next entry, so the loop steps on either way without using an
            // iterator that is gone.
            it = bound.empty() ? names_.erase(it) : std::next(it);
        }
    }
    // Called after the block above has released names_mutex_, since forget_listener takes that
    // lock itself.
    if (forget_listener(x)) {
        names += names.empty() ? "" : " ";
        names += "the keyboard";
    }
    if (!names.empty()) {
        host_.console.violate("bound-after-free", "an object freed while still bound to " + names);
    }
}

size_t Classes::send_to_name(t_object* sender, const t_symbol* name, t_symbol* s, t_host_long ac, t_atom* av) {
    std::vector<t_object*> bound;
    {
        std::lock_guard lock(names_mutex_);
        if (auto found = names_.find(name); found != names_.end()) {
            bound = found->second;
        }
    }
    if (bound.empty()) {
        // The sender may be null or already gone; the log entry then has no box.
        ObjectRec* rec = sender ? host_.objects.peek(sender) : nullptr;
        host_.console.log_unheard({Unheard::Kind::no_receiver, rec ? rec->box : nullptr, nullptr, name->s_name});
        return 0;
    }
    // A copy: a receiver may bind or unbind while it handles the message.
    // One that went meanwhile is not sent to.
    for (t_object* x : bound) {
        bool still = false;
        {
            std::lock_guard lock(names_mutex_);
            if (auto found = names_.find(name); found != names_.end()) {
                still = std::find(found->second.begin(), found->second.end(), x) != found->second.end();
            }
        }
        if (still) {
            deliver(x, s, ac, av, nullptr);
        }
    }
    // Counts the objects bound when the send began: if the first of three unbinds the third, two
    // get the message and the result is still 3.
    return bound.size();
}

}  // namespace headless

using namespace headless;

extern "C" {

void headless_name_bind(t_symbol* name, t_object* x) {
    if (Host::Impl* h = current_impl(); h && name && x) {
        h->classes.bind_name(name, x);
    }
}

void headless_name_unbind(t_symbol* name, t_object* x) {
    if (Host::Impl* h = current_impl(); h && name && x) {
        h->classes.unbind_name(name, x);
    }
}

t_host_long headless_name_send(t_object* sender, t_symbol* name, t_symbol* s, t_host_long argc, t_atom* argv) {
    Host::Impl* h = current_impl();
    if (!h || !name || !s) {
        return 0;
    }
    return static_cast<t_host_long>(h->classes.send_to_name(sender, name, s, argc, argv));
}
}
