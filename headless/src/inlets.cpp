// Inlets beyond the first: proxies, each made by its owner for one inlet.
// A message into that inlet is the owner's message, with the owner's inlet
// number set while it runs.
#include <atomic>
#include <utility>
#include <vector>

#include "headless/inlet_api.h"
#include "classes.h"
#include "console.h"
#include "host_impl.h"
#include "objects.h"

namespace headless {
namespace {

// ob has to stay first: the code casts between t_object* and ProxyObject* in both directions.
// stuffloc is the caller's own variable for the inlet number and may be null.
struct ProxyObject {
    t_object ob;
    void* owner;
    t_host_long id;
    t_host_long* stuffloc;
};

// The class is made when the first proxy needs it and found by name afterwards. The host_class
// test keeps another class that happens to be called "inlet" from being taken for it.
ClassRec* proxy_class(Host::Impl* h) {
    for (auto& c : h->classes.all()) {
        if (c->host_class && c->name == "inlet") {
            return c.get();
        }
    }
    ClassRec* made = nullptr;
    {
        {
            made = h->classes.make_host_class("inlet", (t_host_long)sizeof(ProxyObject));
            // Freeing a proxy takes it off its owner's list, so no later message reaches it
            // through that list. The lambda captures nothing, as a plain function pointer
            // requires, and therefore asks for the current host when it runs.
            made->mfree = as_method(+[](ProxyObject* p) { current_impl()->classes.drop_proxy(p->owner, &p->ob); });
        }
    }
    return made;
}

// Sets every inlet number of the owner to `inlet`; gives back what was there.
// Two threads may send into one object at once: the field is written
// whole, and proxy_getinlet answers from the thread's own sends.
t_host_long set_inlet(const std::vector<t_object*>* proxies, t_host_long inlet) {
    t_host_long before = 0;
    if (!proxies) {
        return before;
    }
    // What the first held is what there was: an object's proxies share one
    // place, so the later ones already hold the new number.
    bool first = true;
    for (t_object* o : *proxies) {
        auto* p = (ProxyObject*)o;
        if (p->stuffloc) {
            const t_host_long was = std::atomic_ref<t_host_long>(*p->stuffloc).exchange(inlet, std::memory_order_relaxed);
            if (first) {
                before = was;
                first = false;
            }
        }
    }
    return before;
}

// The objects this thread is sending into through an inlet, innermost last.
thread_local std::vector<std::pair<const void*, t_host_long>> entered;

}  // namespace

void Classes::drop_proxy(const void* owner, t_object* proxy) {
    auto it = proxies_.find(owner);
    if (it != proxies_.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), proxy), list.end());
        // An empty list is removed together with its key, so an owner whose last proxy is gone
        // counts as one without proxies in deliver_to_inlet.
        if (list.empty()) {
            proxies_.erase(it);
        }
    }
}

namespace {

thread_local const void* receiver = nullptr;

// Marks the object a message goes into for as long as its method runs.
struct ReceivingScope {
    const void* outer;
    explicit ReceivingScope(const void* x) : outer(receiver) { receiver = x; }
    ~ReceivingScope() { receiver = outer; }
    ReceivingScope(const ReceivingScope&) = delete;
    ReceivingScope& operator=(const ReceivingScope&) = delete;
};

}  // namespace

const void* Classes::receiving() {
    return receiver;
}

bool Classes::deliver_to_inlet(t_object* x, int inlet, t_symbol* s, t_host_long ac, t_atom* av) {
    const ReceivingScope scope(x);
    if (proxies_.find(x) == proxies_.end()) {
        return deliver(x, s, ac, av, nullptr);
    }
    bool known = inlet == 0;
    for (t_object* o : proxies_[x]) {
        known = known || ((ProxyObject*)o)->id == inlet;
    }
    if (!known) {
        host_.console.violate("no-such-inlet",
                              "a message into inlet " + std::to_string(inlet) + " of an object without it");
        return false;
    }
    const t_host_long before = set_inlet(proxies_of(x), inlet);
    entered.emplace_back(x, inlet);
    const bool taken = deliver(x, s, ac, av, nullptr);
    entered.pop_back();
    // The owner may be gone by now, and its proxies with it.
    if (host_.objects.peek(x)) {
        set_inlet(proxies_of(x), before);
    }
    return taken;
}

}  // namespace headless

using namespace headless;

extern "C" {

void* proxy_new(void* owner, t_host_long id, t_host_long* stuffloc) {
    Host::Impl* h = current_impl();
    if (!h || !h->objects.object(owner, "proxy_new")) {
        return nullptr;
    }
    // Ids start at 1 because inlet 0 belongs to the owner itself.
    if (id < 1) {
        h->console.violate("bad-argument",
                           "proxy_new for inlet " + std::to_string(id) + ": the first inlet is the object's own");
        return nullptr;
    }
    auto* p = (ProxyObject*)h->objects.alloc_object(proxy_class(h), false);
    p->owner = owner;
    p->id = id;
    p->stuffloc = stuffloc;
    // Starts the owner at its own inlet, so the number is already valid before any message has
    // come in.
    if (stuffloc) {
        *stuffloc = 0;
    }
    // Registered only once its fields are filled in, since deliver_to_inlet and set_inlet read id
    // and stuffloc from every proxy on the list.
    h->classes.add_proxy(owner, &p->ob);
    return p;
}

t_host_long proxy_getinlet(t_object* owner) {
    Host::Impl* h = current_impl();
    if (!h) {
        return 0;
    }
    // The inlet this thread came in by; a message that came to the object
    // itself, on this thread, is the first inlet's, whatever another
    // thread is sending meanwhile.
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        if (it->first == owner) {
            return it->second;
        }
    }
    return 0;
}

}  // extern "C"
