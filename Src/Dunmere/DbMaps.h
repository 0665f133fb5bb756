#pragma once
// The three map kinds of the parameter tables, all ordered by the key's operator<:
// CDbUniqueMap, a sorted vector with one record per key (storage from the private heap);
// CDbMultiMap, several records per key in the order they were inserted; CUniqueTreeMap, a tree
// with one record per key whose nodes come from a pool per node size. Insertion never replaces:
// the first record of a key wins.

#include "Fundrel/PrivateHeap.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

// Nodes of one size are taken from and given back to a free list that lives as long as the
// process; larger requests go to the general heap.
template <size_t Size, size_t Align>
class NodePool {
public:
    static NodePool& Instance() {
        static NodePool* pool = new NodePool;  // never destroyed: maps may outlive static order
        return *pool;
    }
    void* Take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_free == nullptr)
            return ::operator new(std::max(Size, sizeof(Link)), std::align_val_t(Align));
        Link* node = m_free;
        m_free = node->next;
        return node;
    }
    void Give(void* p) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free = new (p) Link{m_free};
    }

private:
    struct Link {
        Link* next;
    };
    std::mutex m_mutex;
    Link* m_free = nullptr;
};

template <class T>
class allocator_unbounded {
public:
    using value_type = T;

    allocator_unbounded() noexcept = default;
    template <class U>
    allocator_unbounded(const allocator_unbounded<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1)
            return static_cast<T*>(Pool::Instance().Take());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1)
            Pool::Instance().Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const allocator_unbounded<U>&) const noexcept {
        return true;
    }

private:
    using Pool = NodePool<sizeof(T), std::max(alignof(T), alignof(void*))>;
};

// A dynamic array of (key, record) entries in strictly ascending key order, at most one per key.
template <class K, class R, class Less, class Alloc>
class CUniqueVectorMap {
public:
    using key_type = K;
    using mapped_type = R;
    using value_type = std::pair<K, R>;
    using Storage = std::vector<value_type, Alloc>;
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;
    using size_type = size_t;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // Keeps the block: the capacity stays.
    void clear() { m_entries.clear(); }
    // More entries than the address space can hold fail with the length error.
    void reserve(size_t n) {
        if (n > m_entries.max_size())
            throw std::length_error("vector<T> too long");
        m_entries.reserve(n);
    }
    size_t capacity() const { return m_entries.capacity(); }

    iterator lower_bound(const K& key) { return std::lower_bound(begin(), end(), key, KeyLess()); }
    const_iterator lower_bound(const K& key) const { return std::lower_bound(begin(), end(), key, KeyLess()); }
    iterator upper_bound(const K& key) { return std::upper_bound(begin(), end(), key, KeyLess()); }
    const_iterator upper_bound(const K& key) const { return std::upper_bound(begin(), end(), key, KeyLess()); }
    iterator find(const K& key) {
        const iterator it = lower_bound(key);
        return it != end() && !Less()(key, it->first) ? it : end();
    }
    const_iterator find(const K& key) const {
        const const_iterator it = lower_bound(key);
        return it != end() && !Less()(key, it->first) ? it : end();
    }

    std::pair<iterator, bool> insert(const value_type& entry) {
        const iterator at = lower_bound(entry.first);
        if (at != end() && !Less()(entry.first, at->first))
            return {at, false};
        return {m_entries.insert(at, entry), true};
    }
    // Keys arriving in ascending order are appended without a search.
    iterator insert(const_iterator hint, const value_type& entry) {
        const bool beforeHint = hint == end() || Less()(entry.first, hint->first);
        const bool afterPrevious = hint == begin() || Less()(std::prev(hint)->first, entry.first);
        if (beforeHint && afterPrevious)
            return m_entries.insert(hint, entry);
        return insert(entry).first;
    }
    // A default entry at the end for the caller to fill, then settle_last or drop_last.
    value_type& append_default() { return m_entries.emplace_back(); }
    void drop_last() { m_entries.pop_back(); }
    // Keeps the last entry where it is when its key follows the one before it; otherwise moves
    // it into key order, or drops it when its key is there already (the first entry wins).
    void settle_last() {
        if (m_entries.size() < 2 || Less()(m_entries[m_entries.size() - 2].first, m_entries.back().first))
            return;
        const value_type entry = m_entries.back();
        m_entries.pop_back();
        insert(entry);
    }

private:
    struct KeyLess {
        bool operator()(const value_type& entry, const K& key) const { return Less()(entry.first, key); }
        bool operator()(const K& key, const value_type& entry) const { return Less()(key, entry.first); }
    };
    Storage m_entries;
};

// The sorted-vector table, its block from the private heap.
template <class K, class R>
class CDbUniqueMap : public CUniqueVectorMap<K, R, std::less<K>, tl_allocator<std::pair<K, R>>> {};

template <class K, class R>
class CDbMultiMap : public std::multimap<K, R> {};

template <class K, class R>
class CUniqueTreeMap : public std::map<K, R, std::less<K>, allocator_unbounded<std::pair<const K, R>>> {};
