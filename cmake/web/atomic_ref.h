// Emscripten 3.1.6's C++ library predates std::atomic_ref, which the host,
// the layer and the stock objects use on shared fields. Given to every
// file of the WebAssembly build alone (-include), only what they use.
#pragma once

#include <atomic>
#include <version>

#if !defined(__cpp_lib_atomic_ref)
namespace std {

template <typename T>
class atomic_ref {
public:
    explicit atomic_ref(T& target) : target_(&target) {}
    T load(memory_order order = memory_order_seq_cst) const {
        T out;
        __atomic_load(target_, &out, gcc_order(order));
        return out;
    }
    void store(T value, memory_order order = memory_order_seq_cst) const {
        __atomic_store(target_, &value, gcc_order(order));
    }
    T exchange(T value, memory_order order = memory_order_seq_cst) const {
        T out;
        __atomic_exchange(target_, &value, &out, gcc_order(order));
        return out;
    }
    T fetch_add(T delta, memory_order order = memory_order_seq_cst) const {
        return __atomic_fetch_add(target_, delta, gcc_order(order));
    }
    T fetch_sub(T delta, memory_order order = memory_order_seq_cst) const {
        return __atomic_fetch_sub(target_, delta, gcc_order(order));
    }
    T operator++() const { return fetch_add(1) + 1; }
    T operator--() const { return fetch_sub(1) - 1; }
    operator T() const { return load(); }

private:
    static constexpr int gcc_order(memory_order order) {
        switch (order) {
        case memory_order_relaxed: return __ATOMIC_RELAXED;
        case memory_order_consume: return __ATOMIC_CONSUME;
        case memory_order_acquire: return __ATOMIC_ACQUIRE;
        case memory_order_release: return __ATOMIC_RELEASE;
        case memory_order_acq_rel: return __ATOMIC_ACQ_REL;
        default: return __ATOMIC_SEQ_CST;
        }
    }
    T* target_;
};

}  // namespace std
#endif
