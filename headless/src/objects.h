// Objects and host memory: every object's record, the registry of live and
// freed addresses with the blocks kept for reuse, and the host memory
// handed to modules with its quarantine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common.h"
#include "console.h"

namespace headless {

struct Attachment {
    t_object* client = nullptr;
    t_symbol* name_space = nullptr;
};

// One object's record. The lines up to `freeing` are this module's; the
// slots after them are kept by the module named there, which alone writes
// them: they sit here so the hot paths reach them without a second look-up.
struct ObjectRec {
    t_object* obj = nullptr;
    ClassRec* cls = nullptr;
    uint64_t generation = 0;
    t_host_long size = 0;
    bool host_owned = false;
    bool freeing = false;
    bool jbox_made = false;
    // Few objects add methods of their own: the table is made at the first.
    std::unique_ptr<MethodTable> own_methods;
    SmallList<Attachment> clients;  // attached to this object, in order of attachment
    SmallList<t_object*> watching;  // what this object is attached to

    // classes
    SmallList<const AttrRec*> disabled;
    SmallList<OutletRec*> outlets;  // left to right
    // patchers
    Box* box = nullptr;                // the patcher's box holding this object
    CreationContext* creation = nullptr;

    const MethodRec* find_method(const t_symbol* name) const;
    bool is_disabled(const AttrRec* attr) const;
};

inline constexpr t_ptr_uint live_magic = 0x4c495645u;  // "LIVE"

// The record of an object whose header says it is live, or null.
inline ObjectRec* live_record(const t_object* x) {
    if (__atomic_load_n(&x->o_magic, __ATOMIC_ACQUIRE) != live_magic) {
        return nullptr;
    }
    return static_cast<ObjectRec*>(__atomic_load_n(&x->o_inlet, __ATOMIC_ACQUIRE));
}

class Objects {
public:
    explicit Objects(Host::Impl& host) : host_(host) {}

    // The live record of an object, or null. A freed address records
    // "freed-object-use" with the name of the call.
    ObjectRec* object(const void* p, const char* call);
    ObjectRec* peek(const void* p) const;  // no violation
    // For the direct look-ups: no lock and no table on the path of a live
    // object, whose header says it is live and leads to its record; anything
    // else goes the way of object().
    ObjectRec* direct_object(const t_object* x, const char* call) {
        if (!x) {
            return nullptr;
        }
        if (ObjectRec* rec = live_record(x)) {
            return rec;
        }
        return object(x, call);
    }
    bool was_freed(const void* p) const;
    // Who an object's post is from, for the console (senders.cpp).
    Sender sender(const t_object* x);
    // The registry held still, for work that must not meet a half-made object.
    std::unique_lock<std::recursive_mutex> hold() const { return std::unique_lock(mutex_); }

    t_object* alloc_object(ClassRec* cls, bool host_owned);
    void release_object(ObjectRec* rec);
    void free_object(t_object* x);  // object_free's work
    void notify_clients(ObjectRec* rec, t_symbol* msg, void* data);

    // What the modules above hear: an object was made; its free routine ran
    // (its box, if any, goes then); its record goes, the object freed (its
    // outlets die then); at the host's end, its record goes.
    Hook<void(ObjectRec*)> made;
    Hook<void(ObjectRec*)> freed;
    Hook<void(ObjectRec*)> dropped;
    Hook<void(ObjectRec*)> released;
    void detach_all(ObjectRec* rec);

    // What a module never freed, as the violation says it; empty when nothing.
    std::string leaked_objects() const;
    // The host's end: every record and every object's block goes, freed or not.
    void release_all_objects();

    // Host memory: sysmem_newptr's and sysmem_freeptr's work.
    void track_block(void* p, long size);
    void give_back(void* ptr);
    std::string leaked_memory() const;
    void release_all_memory();
    size_t live_memory_blocks() const;
    uint64_t allocations() const;

private:
    struct FreedRec {
        const t_symbol* class_name;  // a word: every object freed leaves one behind
    };

    void release_quarantine();

    Host::Impl& host_;
    mutable std::recursive_mutex mutex_;
    std::unordered_map<const void*, ObjectRec*> live_;
    std::unordered_map<const void*, FreedRec> freed_;
    std::unordered_map<long, std::vector<void*>> free_blocks_;
    std::vector<std::pair<void*, long>> all_blocks_;
    uint64_t next_generation_ = 1;

    mutable std::mutex memory_mutex_;
    std::unordered_map<void*, long> memory_;
    uint64_t allocation_count_ = 0;
    // Blocks given back lately, oldest first, held from malloc so a stale
    // second free is always told apart from a free of a new block.
    static constexpr size_t quarantine_limit = 4096;
    std::deque<std::pair<void*, size_t>> quarantine_;
    std::unordered_set<void*> quarantined_;
};

}  // namespace headless
