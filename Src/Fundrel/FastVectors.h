#pragma once
// Containers of plain elements (records, pointers) that are moved as raw bytes, never constructed
// or destroyed, and whose storage never shrinks: emptying keeps the array for the next refill.

#include "platform/core/WinTypes.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

// The storage base: element array, count in use and number of slots.
template <class T, class Alloc = std::allocator<T>>
class FastContainer {
    static_assert(std::is_trivially_copyable_v<T>, "elements are copied as raw bytes");

public:
    FastContainer() = default;
    FastContainer(FastContainer const&) = delete;
    FastContainer& operator=(FastContainer const&) = delete;
    // Gives the array back; elements and what pointer elements point to are left alone.
    virtual ~FastContainer() { releaseArray(); }

    unsigned int capacity() const { return m_capacity; }
    T* data() { return m_items; }
    T const* data() const { return m_items; }

    // Makes room for n elements without keeping the contents; nothing when there already is room.
    void reallocate(unsigned int n) {
        if (m_capacity >= n)
            return;
        refuseOversize(n);
        releaseArray();
        m_items = m_alloc.allocate(n);
        m_capacity = n;
        m_count = 0;
    }

protected:
    T* takeArray(unsigned int n) {
        refuseOversize(n);
        return m_alloc.allocate(n);
    }

    void replaceArray(T* items, unsigned int n) {
        releaseArray();
        m_items = items;
        m_capacity = n;
    }

    T* m_items = nullptr;
    int m_count = 0;
    unsigned int m_capacity = 0;

private:
    // Arrays of the standard allocator hold at most 2^32 - 1 bytes; a larger request fails as an
    // exhausted heap would, before the old array is given back. Other allocators (the thread
    // heap) report such a request themselves.
    static void refuseOversize(unsigned int n) {
        if constexpr (std::is_same_v<Alloc, std::allocator<T>>)
            if (std::size_t{n} * sizeof(T) > 0xFFFFFFFFu)
                throw std::bad_alloc();
    }

    void releaseArray() {
        if (m_items)
            m_alloc.deallocate(m_items, m_capacity);
        m_items = nullptr;
        m_capacity = 0;
    }

    [[no_unique_address]] Alloc m_alloc;
};

// A growable array that doubles its capacity when full.
template <class T, class Alloc = std::allocator<T>>
class FastVector : public FastContainer<T, Alloc> {
    using Base = FastContainer<T, Alloc>;

public:
    FastVector() = default;
    FastVector(FastVector const& other) : Base() { *this = other; }

    FastVector& operator=(FastVector const& other) {
        if (this == &other)
            return *this;
        this->reallocate(static_cast<unsigned int>(other.m_count));
        this->m_count = other.m_count;
        if (other.m_count > 0)
            std::memcpy(this->m_items, other.m_items, sizeof(T) * other.m_count);
        return *this;
    }

    int size() const { return this->m_count; }
    bool empty() const { return this->m_count == 0; }
    // Empties the vector and keeps its storage.
    void clear() { this->m_count = 0; }

    T& operator[](unsigned int i) {
        ASSERT(i < this->m_capacity);
        return this->m_items[i];
    }
    T const& operator[](unsigned int i) const {
        ASSERT(i < this->m_capacity);
        return this->m_items[i];
    }

    T& back() {
        ASSERT(this->m_count > 0);
        return this->m_items[this->m_count - 1];
    }
    T const& back() const {
        ASSERT(this->m_count > 0);
        return this->m_items[this->m_count - 1];
    }
    void pop_back() {
        ASSERT(this->m_count > 0);
        --this->m_count;
    }

    void push_back(T const& value) {
        if (static_cast<unsigned int>(this->m_count) == this->m_capacity) {
            // The value may live in this vector's own array, which reserve replaces.
            T copy = value;
            reserve(this->m_capacity == 0 ? 1 : 2 * this->m_capacity);
            this->m_items[this->m_count++] = copy;
            return;
        }
        this->m_items[this->m_count++] = value;
    }

    // Grows the array to n slots, keeping the elements; nothing when there already is room.
    void reserve(unsigned int n) {
        if (this->m_capacity >= n)
            return;
        T* items = this->takeArray(n);
        if (this->m_count > 0)
            std::memcpy(items, this->m_items, sizeof(T) * this->m_count);
        this->replaceArray(items, n);
    }

    // Removes the element at `position`, keeping the order; returns the same address.
    T* erase(T* position) {
        T* end = this->m_items + this->m_count;
        ASSERT(position >= this->m_items && position < end);
        std::memmove(position, position + 1, sizeof(T) * (end - position - 1));
        --this->m_count;
        return position;
    }
};

// A growable ring queue. The count field is the write position; one slot always stays free, so a
// deque of capacity c holds at most c - 1 elements.
template <class T, class Alloc = std::allocator<T>>
class FastDeque : public FastContainer<T, Alloc> {
public:
    FastDeque() = default;

    int size() const {
        int n = this->m_count - m_read;
        return n < 0 ? n + static_cast<int>(this->m_capacity) : n;
    }
    bool empty() const { return this->m_count == m_read; }

    // Makes room for n slots, dropping the contents; nothing when there already is room.
    void reserve(unsigned int n) {
        if (this->m_capacity >= n)
            return;
        this->reallocate(n);
        m_read = 0;
    }

    void push_back(T const& value) {
        if (this->m_capacity < 2) {
            this->reallocate(2);
            m_read = 0;
        } else if (size() == static_cast<int>(this->m_capacity) - 1) {
            T copy = value;
            grow(2 * this->m_capacity);
            store(copy);
            return;
        }
        store(value);
    }

    T& front() {
        ASSERT(!empty());
        return this->m_items[m_read];
    }
    T const& front() const {
        ASSERT(!empty());
        return this->m_items[m_read];
    }
    void pop_front() {
        ASSERT(!empty());
        if (static_cast<unsigned int>(++m_read) == this->m_capacity)
            m_read = 0;
    }

private:
    void store(T const& value) {
        this->m_items[this->m_count] = value;
        if (static_cast<unsigned int>(++this->m_count) == this->m_capacity)
            this->m_count = 0;
    }

    // Capacity becomes r + 1; the elements move to the new array's start in queue order.
    void grow(unsigned int r) {
        if (r + 1 <= this->m_capacity)
            return;
        T* items = this->takeArray(r + 1);
        int write = this->m_count;
        int n = 0;
        if (write > m_read) {
            n = write - m_read;
            std::memcpy(items, this->m_items + m_read, sizeof(T) * n);
        } else if (write < m_read) {
            int tail = static_cast<int>(this->m_capacity) - m_read;
            std::memcpy(items, this->m_items + m_read, sizeof(T) * tail);
            std::memcpy(items + tail, this->m_items, sizeof(T) * write);
            n = tail + write;
        }
        this->replaceArray(items, r + 1);
        this->m_count = n;
        m_read = 0;
    }

    int m_read = 0;
};
