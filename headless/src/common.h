// What every module of the host shares: the method record and its table,
// a class's record, the record behind a patcher's or a view's object, the
// hooks through which a module tells those above it what happened, and the
// way to the current host. Small value types only; each module's state
// lives in its own header.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>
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

// The signatures with which the host calls methods of each kind. A method
// registered with A_CANT under an event name is called with that event's
// signature; through object_method every method gets pointer-sized arguments.
typedef void* (*t_new_method)(t_symbol* s, t_host_long argc, t_atom* argv);
typedef void (*t_free_method)(t_object* x);
typedef void (*t_gimme_method)(t_object* x, t_symbol* s, t_host_long argc, t_atom* argv);
typedef void (*t_deferred_method)(t_object* x, t_symbol* s, short argc, t_atom* argv);
typedef t_max_err (*t_attr_getter)(t_object* x, t_object* attr, t_host_long* argc, t_atom** argv);
typedef t_max_err (*t_attr_setter)(t_object* x, t_object* attr, t_host_long argc, t_atom* argv);
typedef void (*t_notify_method)(t_object* x, t_symbol* s, t_symbol* msg, void* sender, void* data);
typedef void (*t_assist_method)(t_object* x, void* box, t_host_long kind, t_host_long index, char* text);
typedef void (*t_mouse_method)(t_object* x, t_object* patcherview, t_pt pt, int32_t modifiers);
// A box made with JBOX_MULTITOUCH gets presses, drags, releases, enters and
// leaves in this form, with the pointer's record.
typedef void (*t_mt_method)(t_object* x, t_object* patcherview, t_mouseevent* event);
typedef void (*t_wheel_method)(t_object* x, t_object* patcherview, t_pt pt, int32_t modifiers, double x_inc,
                               double y_inc);
// Returns non-zero when the key was used.
typedef t_host_long (*t_key_method)(t_object* x, t_object* patcherview, int32_t keycode, int32_t modifiers,
                                    int32_t textcharacter);
typedef void (*t_focus_method)(t_object* x, t_object* patcherview);
typedef t_max_err (*t_getvalueof_method)(t_object* x, t_host_long* argc, t_atom** argv);
typedef t_max_err (*t_setvalueof_method)(t_object* x, t_host_long argc, t_atom* argv);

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
};

// A class's record: the classes module makes and writes it; every module
// reads it through an object's header or record.
struct ClassRec {
    t_class pub{};  // what modules hold; the host's bytes in it lead back here
    std::string name;
    t_symbol* sym = nullptr;
    method mnew = nullptr;
    method mfree = nullptr;
    t_host_long size = 0;
    std::vector<short> new_form;
    MethodTable methods;
    std::vector<AttrRec*> attrs;  // definition order
    std::unordered_map<const t_symbol*, AttrRec*> attr_index;
    std::string name_space;
    bool ui = false;          // jbox_initclass ran
    t_host_long box_flags = 0;       // as jbox_initclass was given them
    bool host_class = false;  // the host's own: patchers, views, attributes, dictionaries
    ClassInfo info;           // refreshed by Host::class_info

    AttrRec* attr(const t_symbol* key) const;
};

// The host's record of a class sits in bytes of the class the host keeps for
// itself, with a check word beside it that only this host writes.
inline constexpr uint64_t class_check = 0x5a454c56434c4153ull;

inline ClassRec* class_of(const t_class* c) {
    if (!c) {
        return nullptr;
    }
    ClassRec* rec;
    uint64_t check;
    std::memcpy(&rec, c->c_host_a, sizeof rec);
    std::memcpy(&check, c->c_host_a + sizeof rec, sizeof check);
    return check == (class_check ^ (uint64_t)(uintptr_t)rec) ? rec : nullptr;
}

// A box as the end of a line: what an outlet reads of it on its way there.
// The patchers module keeps it, at the head of the box's record.
struct BoxEnd {
    BoxEnd() {}  // not plain: the box record's first flag fills its padding
    t_object* obj = nullptr;
    bool alive = true;
};

// A list of plain values in one word, used as a std::vector is: most of a
// record's lists stay empty, and an empty std::vector costs three words in
// every record of every object and box.
template <typename T>
class SmallList {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);

public:
    SmallList() = default;
    SmallList(const SmallList& other) { append(other.begin(), other.end()); }
    SmallList(SmallList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SmallList& operator=(const SmallList& other) {
        if (this != &other) {
            clear();
            append(other.begin(), other.end());
        }
        return *this;
    }
    SmallList& operator=(SmallList&& other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~SmallList() { std::free(block_); }
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    size_t size() const { return block_ ? head()->size : 0; }
    bool empty() const { return size() == 0; }
    T* begin() { return block_ ? items() : nullptr; }
    T* end() { return begin() + size(); }
    const T* begin() const { return block_ ? items() : nullptr; }
    const T* end() const { return begin() + size(); }
    T* data() { return begin(); }
    const T* data() const { return begin(); }
    T& operator[](size_t i) { return begin()[i]; }
    const T& operator[](size_t i) const { return begin()[i]; }
    T& front() { return *begin(); }
    T& back() { return end()[-1]; }

    void push_back(const T& value) { insert(end(), value); }
    T* insert(T* at, const T& value) {
        const size_t i = (size_t)(at - begin());
        const size_t n = size();
        const T copy = value;  // it may be one of ours, and the block may move
        reserve(n + 1);
        T* b = items();
        std::memmove(b + i + 1, b + i, (n - i) * sizeof(T));
        b[i] = copy;
        head()->size = (uint32_t)(n + 1);
        return b + i;
    }
    T* erase(T* at) { return erase(at, at + 1); }
    T* erase(T* first, T* last) {
        if (first != last) {
            std::memmove(first, last, (size_t)(end() - last) * sizeof(T));
            head()->size -= (uint32_t)(last - first);
        }
        return first;
    }
    void clear() {
        std::free(block_);
        block_ = nullptr;
    }
    void reserve(size_t n) {
        const size_t have = block_ ? head()->capacity : 0;
        if (n <= have) {
            return;
        }
        const size_t capacity = std::max<size_t>(n, have * 2);
        const size_t count = size();
        void* grown = std::realloc(block_, sizeof(Head) + capacity * sizeof(T));
        if (!grown) {
            throw std::bad_alloc();
        }
        block_ = grown;
        head()->size = (uint32_t)count;
        head()->capacity = (uint32_t)capacity;
    }

private:
    struct Head {
        uint32_t size;
        uint32_t capacity;
    };
    void append(const T* first, const T* last) {
        reserve(size() + (size_t)(last - first));
        for (; first != last; ++first) {
            push_back(*first);
        }
    }
    Head* head() const { return (Head*)block_; }
    T* items() const { return (T*)((char*)block_ + sizeof(Head)); }

    void* block_ = nullptr;
};

// A call from a module to one above it, which it cannot name: the module
// says what happened, the life module sets, at the host's start, who hears
// it. One listener; unset, nothing is called. It costs an indirect call
// more than a direct one: an event's path, and an outlet's with one line,
// calls none.
template <typename Signature>
class Hook;

template <typename R, typename... A>
class Hook<R(A...)> {
public:
    template <auto Method, typename T>
    void set(T& listener) {
        to_ = &listener;
        fn_ = [](void* to, A... a) -> R { return (static_cast<T*>(to)->*Method)(a...); };
    }
    R operator()(A... a) const {
        if constexpr (std::is_void_v<R>) {
            if (fn_) {
                fn_(to_, a...);
            }
        } else {
            return fn_ ? fn_(to_, a...) : R{};
        }
    }

private:
    void* to_ = nullptr;
    R (*fn_)(void*, A...) = nullptr;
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
