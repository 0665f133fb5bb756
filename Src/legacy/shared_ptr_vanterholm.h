#pragma once
// The reference-counted pointer of the database library and the viewers: copies share the
// object and one counter cell of the counter pool; the last one frees the cell, then deletes
// the object. Copies may be made and dropped on different threads.

#include "legacy/MemoryPool.h"

#include <atomic>
#include <utility>

template <class T>
class shared_ptr_vanterholm {
public:
    shared_ptr_vanterholm() = default;
    explicit shared_ptr_vanterholm(T* object) : m_object(object) {
        if (!object)
            return;
        try {
            m_count = shared_ptr_aux::GetNewLong(1);
        } catch (...) {
            delete object;
            throw;
        }
    }
    shared_ptr_vanterholm(const shared_ptr_vanterholm& other) : m_object(other.m_object), m_count(other.m_count) {
        if (m_count)
            std::atomic_ref<long>(*m_count).fetch_add(1, std::memory_order_relaxed);
    }
    shared_ptr_vanterholm& operator=(const shared_ptr_vanterholm& other) {
        shared_ptr_vanterholm taken(other);
        std::swap(m_object, taken.m_object);
        std::swap(m_count, taken.m_count);
        return *this;
    }
    ~shared_ptr_vanterholm() {
        if (m_count && std::atomic_ref<long>(*m_count).fetch_sub(1, std::memory_order_acq_rel) == 1) {
            shared_ptr_aux::DeleteLong(m_count);
            delete m_object;
        }
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    long use_count() const { return m_count ? std::atomic_ref<long>(*m_count).load() : 0; }

private:
    T* m_object = nullptr;
    long* m_count = nullptr;
};
