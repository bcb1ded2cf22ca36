// What every module of the host shares: the method record and its table,
// the record behind a patcher's or a view's object, and the way to the
// current host. Small value types only; each module's state lives in its
// own header.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

#include "headless/host.h"
#include "max_api.h"

namespace headless {

// Methods are stored in one pointer type and called with the signature
// their form implies.
template <typename F>
inline F method_as(method m) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(m));
}

template <typename F>
inline method as_method(F f) {
    return reinterpret_cast<method>(reinterpret_cast<void (*)()>(f));
}

struct AttrRec;
struct ClassRec;
struct CreationContext;
struct ObjectRec;
struct OutletRec;

struct MethodRec {
    t_symbol* name = nullptr;
    method fn = nullptr;
    std::vector<short> form;
    bool cant() const { return !form.empty() && form.front() == A_CANT; }
};

// Methods in order of addition, found by symbol; adding a name again
// replaces the method in place.
class MethodTable {
public:
    MethodTable() = default;
    MethodTable(const MethodTable& o) : list_(o.list_), index_(o.index_) {}
    MethodTable& operator=(const MethodTable& o) {
        list_ = o.list_;
        index_ = o.index_;
        last_.store(0, std::memory_order_relaxed);
        return *this;
    }
    const MethodRec* find(const t_symbol* name) const;
    void add(MethodRec rec);
    bool remove(const t_symbol* name);
    bool empty() const { return list_.empty(); }
    const std::vector<MethodRec>& list() const { return list_; }

private:
    std::vector<MethodRec> list_;
    // Sorted by symbol: every message looks its method up, and a short
    // flat search beats hashing the symbol's address.
    std::vector<std::pair<const t_symbol*, size_t>> index_;
    // The slot of the last name found: a drag asks for the same handler
    // event after event. Any thread may look up, so it is kept atomically.
    mutable std::atomic<size_t> last_{0};
};

// The object behind a patcher or a view: its header, then the record.
struct HostObject {
    t_object ob;
    void* impl;
};

// Walks over a patcher's boxes in drawing order or its open views, as the
// C API hands them out: the first one's object, and the object of the one
// after `item` (null at the end, or when `item` is not in the list).
template <typename T>
t_object* first_object(const std::vector<T*>& list) {
    return list.empty() ? nullptr : list.front()->impl().obj;
}

template <typename T>
t_object* object_after(const std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end() || ++it == list.end()) {
        return nullptr;
    }
    return (*it)->impl().obj;
}

}  // namespace headless
