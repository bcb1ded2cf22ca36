// Calls a box hands to the host's queues. The host never cancels a queued
// call, so the call carries one of these records rather than the box: a
// box freed meanwhile lets go of its records, and the call then finds no
// owner. Records are linked on the thread that queues and unlinked on the
// main thread, so every change of a list is made under the module's lock.
#pragma once

#include <mutex>

#include "host/host.h"

struct t_pending {
    t_pending* next;
    t_pending* prev;
    void* owner;
    t_pending** head;
};

inline std::mutex& pending_lock() {
    static std::mutex lock;
    return lock;
}

// A new record of `owner` in the list at `head`, or null without memory.
inline t_pending* pending_push(t_pending** head, void* owner) {
    auto* p = static_cast<t_pending*>(sysmem_newptr(static_cast<t_host_long>(sizeof(t_pending))));
    if (!p) {
        return nullptr;
    }
    std::lock_guard hold(pending_lock());
    p->owner = owner;
    p->head = head;
    p->prev = nullptr;
    p->next = *head;
    if (*head) {
        (*head)->prev = p;
    }
    *head = p;
    return p;
}

// The record's owner, or null when it was freed; the record goes.
inline void* pending_take(t_pending* p) {
    void* owner = nullptr;
    {
        std::lock_guard hold(pending_lock());
        owner = p->owner;
        if (owner) {
            if (p->prev) {
                p->prev->next = p->next;
            } else {
                *p->head = p->next;
            }
            if (p->next) {
                p->next->prev = p->prev;
            }
        }
    }
    sysmem_freeptr(p);
    return owner;
}

// The owner goes: its records stay queued, owned by nobody.
inline void pending_orphan(t_pending* head) {
    std::lock_guard hold(pending_lock());
    for (t_pending* p = head; p; p = p->next) {
        p->owner = nullptr;
    }
}
