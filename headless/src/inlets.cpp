// Inlets beyond the first: proxies, each made by its owner for one inlet.
// A message into that inlet is the owner's message, with the owner's inlet
// number set while it runs.
#include "headless/inlet_api.h"
#include "host_impl.h"

namespace headless {
namespace {

struct ProxyObject {
    t_object ob;
    void* owner;
    t_host_long id;
    t_host_long* stuffloc;
};

ClassRec* proxy_class(Host::Impl* h) {
    for (auto& c : h->classes) {
        if (c->host_class && c->name == "inlet") {
            return c.get();
        }
    }
    ClassRec* made = nullptr;
    {
        {
            made = h->make_host_class("inlet", (t_host_long)sizeof(ProxyObject));
            made->mfree = as_method(+[](ProxyObject* p) {
                Host::Impl* host = current_impl();
                auto it = host->proxies.find(p->owner);
                if (it != host->proxies.end()) {
                    auto& list = it->second;
                    list.erase(std::remove(list.begin(), list.end(), &p->ob), list.end());
                    if (list.empty()) {
                        host->proxies.erase(it);
                    }
                }
            });
        }
    }
    return made;
}

// Sets every inlet number of the owner to `inlet`; gives back what was there.
t_host_long set_inlet(Host::Impl* h, const void* owner, t_host_long inlet) {
    t_host_long before = 0;
    auto it = h->proxies.find(owner);
    if (it == h->proxies.end()) {
        return before;
    }
    for (t_object* o : it->second) {
        auto* p = (ProxyObject*)o;
        if (p->stuffloc) {
            before = *p->stuffloc;
            *p->stuffloc = inlet;
        }
    }
    return before;
}

}  // namespace

bool Host::Impl::deliver_to_inlet(t_object* x, int inlet, t_symbol* s, t_host_long ac, t_atom* av) {
    if (proxies.find(x) == proxies.end()) {
        return deliver(x, s, ac, av, nullptr);
    }
    bool known = inlet == 0;
    for (t_object* o : proxies[x]) {
        known = known || ((ProxyObject*)o)->id == inlet;
    }
    if (!known) {
        violate("no-such-inlet", "a message into inlet " + std::to_string(inlet) + " of an object without it");
        return false;
    }
    const t_host_long before = set_inlet(this, x, inlet);
    const bool taken = deliver(x, s, ac, av, nullptr);
    // The owner may be gone by now, and its proxies with it.
    if (peek(x)) {
        set_inlet(this, x, before);
    }
    return taken;
}

}  // namespace headless

using namespace headless;

extern "C" {

void* proxy_new(void* owner, t_host_long id, t_host_long* stuffloc) {
    Host::Impl* h = current_impl();
    if (!h || !h->object(owner, "proxy_new")) {
        return nullptr;
    }
    if (id < 1) {
        h->violate("bad-argument", "proxy_new for inlet " + std::to_string(id) + ": the first inlet is the object's own");
        return nullptr;
    }
    auto* p = (ProxyObject*)h->alloc_object(proxy_class(h), false);
    p->owner = owner;
    p->id = id;
    p->stuffloc = stuffloc;
    if (stuffloc) {
        *stuffloc = 0;
    }
    h->proxies[owner].push_back(&p->ob);
    return p;
}

t_host_long proxy_getinlet(t_object* owner) {
    Host::Impl* h = current_impl();
    if (!h) {
        return 0;
    }
    auto it = h->proxies.find(owner);
    if (it == h->proxies.end() || it->second.empty()) {
        return 0;
    }
    auto* p = (ProxyObject*)it->second.front();
    return p->stuffloc ? *p->stuffloc : 0;
}

}  // extern "C"
