// Objects: allocation, the registry of live and freed addresses, freeing,
// per-instance methods, and attachment with its notifications.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "console.h"
#include "host_impl.h"
#include "objects.h"
#include "poison.h"
#include "symbols.h"

namespace headless {

// What a module never freed, as the violation says it; empty when nothing.
std::string Objects::leaked_objects() const {
    std::vector<std::string> leaked;
    {
        std::lock_guard lock(mutex_);
        for (auto& [p, rec] : live_) {
            if (!rec->host_owned) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "%s at %p", rec->cls ? rec->cls->name.c_str() : "?", p);
                leaked.push_back(buf);
            }
        }
    }
    if (leaked.empty()) {
        return {};
    }
    std::ostringstream s;
    s << leaked.size() << " object(s) never freed:";
    // At most eight are listed, while the count covers all: twelve leaks read as "12 object(s)
    // never freed:" and eight entries.
    for (size_t i = 0; i < leaked.size() && i < 8; ++i) {
        s << ' ' << leaked[i];
    }
    return s.str();
}

// The host's end: every record and every object's block goes, freed or not.
void Objects::release_all_objects() {
    std::lock_guard lock(mutex_);
    for (auto& [p, rec] : live_) {
        released(rec);
        delete rec;
    }
    live_.clear();
    // all_blocks_ holds each block malloc gave, in use or waiting for reuse, so walking it frees
    // each exactly once. The poison comes off first because the allocator may touch the block.
    for (auto& [p, size] : all_blocks_) {
        HEADLESS_UNPOISON(p, (size_t)size);
        std::free(p);
    }
    all_blocks_.clear();
}

namespace {
constexpr t_ptr_uint freed_magic = 0x44454144u;  // "DEAD"
}  // namespace

// ---- methods ----

namespace {
// Binary search by the symbol's address, with std::less because a plain < between unrelated
// pointers has no guaranteed order. It gives the first entry not below the name, which may be
// another name or the end, so callers must compare before using it.
auto method_slot(const std::vector<std::pair<const t_symbol*, size_t>>& index, const t_symbol* name) {
    return std::lower_bound(index.begin(), index.end(), name,
                            [](const std::pair<const t_symbol*, size_t>& e, const t_symbol* n) {
                                return std::less<const t_symbol*>()(e.first, n);
                            });
}
}  // namespace

const MethodRec* MethodTable::find(const t_symbol* name) const {
    const auto it = method_slot(index_, name);
    if (it == index_.end() || it->first != name) {
        return nullptr;
    }
    return &list_[it->second];
}

void MethodTable::add(MethodRec rec) {
    const auto it = method_slot(index_, rec.name);
    if (it != index_.end() && it->first == rec.name) {
        // A method added again under the same name replaces the old record and keeps its position,
        // so the index stays right.
        list_[it->second] = std::move(rec);
        return;
    }
    // The index entry goes in before the record is appended, while list_.size() is still the
    // position the record will take and rec.name has not been moved from.
    index_.insert(it, {rec.name, list_.size()});
    list_.push_back(std::move(rec));
}

bool MethodTable::remove(const t_symbol* name) {
    const auto it = method_slot(index_, name);
    if (it == index_.end() || it->first != name) {
        return false;
    }
    list_.erase(list_.begin() + (std::ptrdiff_t)it->second);
    // Erasing shifts every later record down by one, so stored positions go stale: with four
    // records, removing position 1 turns 2 and 3 into 1 and 2. The index is rebuilt, then sorted
    // again for the binary search.
    index_.clear();
    for (size_t i = 0; i < list_.size(); ++i) {
        index_.emplace_back(list_[i].name, i);
    }
    std::sort(index_.begin(), index_.end(),
              [](const auto& a, const auto& b) { return std::less<const t_symbol*>()(a.first, b.first); });
    return true;
}

const MethodRec* ObjectRec::find_method(const t_symbol* name) const {
    // The object's own methods come first, so one can override its class's method of the same
    // name.
    if (const MethodRec* m = own_methods ? own_methods->find(name) : nullptr) {
        return m;
    }
    return cls ? cls->methods.find(name) : nullptr;
}

bool ObjectRec::is_disabled(const AttrRec* attr) const {
    return std::find(disabled.begin(), disabled.end(), attr) != disabled.end();
}

// ---- the registry ----

ObjectRec* Objects::peek(const void* p) const {
    // The quiet look-up: null, unknown and freed addresses all give null and nothing is recorded.
    // Use object() where a stale pointer should be reported.
    if (!p) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    auto it = live_.find(p);
    return it == live_.end() ? nullptr : it->second;
}

bool Objects::was_freed(const void* p) const {
    std::lock_guard lock(mutex_);
    return live_.find(p) == live_.end() && freed_.find(p) != freed_.end();
}

// Looks up an address a caller passed in. Null or an address never seen gives null silently; one
// that was freed and not reused is also recorded as a violation, naming the call and the old
// class.
ObjectRec* Objects::object(const void* p, const char* call) {
    if (!p) {
        return nullptr;
    }
    std::string class_name;
    {
        std::lock_guard lock(mutex_);
        auto it = live_.find(p);
        if (it != live_.end()) {
            return it->second;
        }
        auto f = freed_.find(p);
        if (f == freed_.end()) {
            return nullptr;
        }
        // Copied under the lock, because the freed_ entry disappears once the address is reused;
        // the violation itself is raised after the lock is released.
        class_name = f->second.class_name->s_name;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, " on the freed %p (", p);
    host_.console.violate("freed-object-use", std::string(call) + buf + class_name + ")");
    return nullptr;
}

t_object* Objects::alloc_object(ClassRec* cls, bool host_owned) {
    // Never smaller than the header, which is written below and which release_object subtracts
    // from the size.
    t_host_long size = std::max<t_host_long>(cls->size, (t_host_long)sizeof(t_object));
    void* p = nullptr;
    auto* rec = new ObjectRec;
    {
        std::lock_guard lock(mutex_);
        // Freed addresses come back on purpose: a stale pointer meets a new object.
        auto& blocks = free_blocks_[size];
        if (!blocks.empty()) {
            p = blocks.back();
            blocks.pop_back();
            HEADLESS_UNPOISON(p, (size_t)size);
            freed_.erase(p);
        } else {
            p = std::malloc((size_t)size);
            all_blocks_.emplace_back(p, size);
        }
        // Tells apart two objects that had the same address one after the other; notify_clients
        // relies on it.
        rec->generation = next_generation_++;
        live_[p] = rec;
    }
    // The fill must come before the header is written, or it would wipe it. It makes reads of
    // fields nobody set stand out.
    std::memset(p, 0xA5, (size_t)size);
    auto* o = (t_object*)p;
    o->o_class = &cls->pub;
    o->o_outlet = nullptr;
    // This host keeps no inlet list: that word of the header leads to its record.
    __atomic_store_n(&o->o_inlet, (void*)rec, __ATOMIC_RELEASE);
    // Stored after the record pointer and with release order, so a thread that reads live_magic
    // with acquire order also sees the record.
    __atomic_store_n(&o->o_magic, live_magic, __ATOMIC_RELEASE);
    rec->obj = o;
    rec->cls = cls;
    rec->size = size;
    rec->host_owned = host_owned;
    made(rec);
    return o;
}

void Objects::release_object(ObjectRec* rec) {
    void* p = rec->obj;
    t_host_long size = rec->size;
    {
        std::lock_guard lock(mutex_);
        live_.erase(p);
        // The class's symbol is kept so that object() can still name the class after the record is
        // deleted.
        freed_[p] = {rec->cls ? rec->cls->sym : gensym("")};
        __atomic_store_n(&rec->obj->o_magic, freed_magic, __ATOMIC_RELEASE);
        __atomic_store_n(&rec->obj->o_inlet, nullptr, __ATOMIC_RELEASE);
        // Filled before it is poisoned, since writing to poisoned memory would itself be reported
        // under ASan.
        std::memset((char*)p + sizeof(t_object), 0xDD, (size_t)size - sizeof(t_object));
        // The header stays readable: the lock-free look-up reads its magic to
        // tell a freed object from a live one.
        HEADLESS_POISON((char*)p + sizeof(t_object), (size_t)size - sizeof(t_object));
        // The block is kept by size and taken from the back, so the next object of the same size
        // gets this address.
        free_blocks_[size].push_back(p);
    }
    dropped(rec);
    delete rec;
}

void Objects::notify_clients(ObjectRec* rec, t_symbol* msg, void* data) {
    static t_symbol* s_notify = gensym("notify");
    t_object* sender = rec->obj;
    // Copied now, because a client's notify may free the sender and delete rec with it. The list
    // of clients is copied for the same reason.
    uint64_t generation = rec->generation;
    std::vector<Attachment> snapshot = rec->clients;
    for (const Attachment& a : snapshot) {
        ObjectRec* now = peek(sender);
        // The address alone is not enough: a client may free the sender and allocate an object of
        // the same size, which then sits at the same address with a new generation.
        if (!now || now->generation != generation) {
            return;  // a client freed the sender
        }
        // A client may have detached (or been freed) inside an earlier notify.
        auto still = std::find_if(now->clients.begin(), now->clients.end(),
                                  [&](const Attachment& b) { return b.client == a.client; });
        if (still == now->clients.end()) {
            continue;
        }
        ObjectRec* client = peek(a.client);
        if (!client) {
            continue;
        }
        if (const MethodRec* m = client->find_method(s_notify)) {
            method_as<t_notify_method>(m->fn)(a.client, a.name_space, msg, sender, data);
        }
    }
}

// Clears both sides of each attachment where rec is the target. Those where rec is the client stay
// in its watching list, which free_object checks later.
void Objects::detach_all(ObjectRec* rec) {
    for (const Attachment& a : rec->clients) {
        if (ObjectRec* client = peek(a.client)) {
            auto& w = client->watching;
            w.erase(std::remove(w.begin(), w.end(), rec->obj), w.end());
        }
    }
    rec->clients.clear();
}

void Objects::free_object(t_object* x) {
    ObjectRec* rec = object(x, "object_free");
    if (!rec || rec->freeing) {
        return;
    }
    // Set before any module code runs, so a free of the same object from a notify or from its own
    // free method stops at the check above instead of running twice.
    rec->freeing = true;
    // The clients hear of it while the object is still whole.
    notify_clients(rec, common().s_free, nullptr);
    // Done after the clients have heard and before the free method, so a notification sent from
    // that method reaches none of them.
    detach_all(rec);
    if (rec->cls && rec->cls->mfree) {
        method_as<t_free_method>(rec->cls->mfree)(x);
    }
    freed(rec);
    // The free method has run by now, so an attachment still held is a violation. It is also
    // undone: the targets drop x, or they would later notify whatever object takes over its
    // address.
    if (!rec->watching.empty()) {
        host_.console.violate("attached-after-free", rec->cls->name + " freed while still attached to " +
                                                     std::to_string(rec->watching.size()) + " object(s)");
        for (t_object* target : rec->watching) {
            if (ObjectRec* t = peek(target)) {
                auto& c = t->clients;
                c.erase(std::remove_if(c.begin(), c.end(), [&](const Attachment& a) { return a.client == x; }),
                        c.end());
            }
        }
        rec->watching.clear();
    }
    release_object(rec);
}

}  // namespace headless

using namespace headless;

extern "C" {

void* object_alloc(t_class* c) {
    Host::Impl* h = current_impl();
    ClassRec* cls = class_of(c);
    if (!h || !cls) {
        return nullptr;
    }
    return h->objects.alloc_object(cls, false);
}

t_max_err object_free(void* x) {
    Host::Impl* h = current_impl();
    if (!h || !x) {
        return MAX_ERR_INVALID_PTR;
    }
    ObjectRec* rec = h->objects.object(x, "object_free");
    if (!rec) {
        return MAX_ERR_INVALID_PTR;
    }
    // Reported here because free_object returns silently in this case.
    if (rec->freeing) {
        h->console.violate("free-during-free",
                           "object_free of " + rec->cls->name + " while its first object_free runs");
        return MAX_ERR_GENERIC;
    }
    h->objects.free_object((t_object*)x);
    return MAX_ERR_NONE;
}

t_symbol* object_classname(void* x) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(x, "object_classname") : nullptr;
    return rec && rec->cls ? rec->cls->sym : nullptr;
}

t_max_err object_attach_byptr_register(void* x, void* registeredobject, t_symbol* name_space) {
    Host::Impl* h = current_impl();
    if (!h) {
        return MAX_ERR_INVALID_PTR;
    }
    ObjectRec* client = h->objects.object(x, "object_attach_byptr_register (client)");
    ObjectRec* target = h->objects.object(registeredobject, "object_attach_byptr_register (target)");
    if (!client || !target) {
        return MAX_ERR_INVALID_PTR;
    }
    for (const Attachment& a : target->clients) {
        if (a.client == x) {
            // A repeat succeeds but changes nothing: the first name_space stays even if another is
            // passed.
            return MAX_ERR_NONE;  // the same pair once
        }
    }
    // Both sides are recorded: the target's list drives notifications, the client's list lets its
    // freeing find the targets.
    target->clients.push_back({(t_object*)x, name_space});
    client->watching.push_back((t_object*)registeredobject);
    return MAX_ERR_NONE;
}

t_max_err object_detach_byptr(void* x, void* registeredobject) {
    Host::Impl* h = current_impl();
    if (!h) {
        return MAX_ERR_GENERIC;
    }
    ObjectRec* client = h->objects.object(x, "object_detach_byptr");
    // The target is only looked up, never touched: it may be long gone.
    ObjectRec* target = h->objects.peek(registeredobject);
    // A freed client has been recorded as a violation by object(); a freed target only gives the
    // error.
    if (!client || !target) {
        return MAX_ERR_GENERIC;
    }
    auto& c = target->clients;
    auto it = std::find_if(c.begin(), c.end(), [&](const Attachment& a) { return a.client == x; });
    if (it == c.end()) {
        return MAX_ERR_GENERIC;
    }
    c.erase(it);
    auto& w = client->watching;
    w.erase(std::remove(w.begin(), w.end(), (t_object*)registeredobject), w.end());
    return MAX_ERR_NONE;
}

}  // extern "C"
