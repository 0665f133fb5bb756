#pragma once
// Ordered maps from an int key to named objects with a unique-name index: the filters (owned
// through pointers, cloned on assignment) and the filter groups (held by value). Every entry has
// exactly one index entry; names compare case-sensitively.

#include "platform/core/CString.h"

#include <map>
#include <utility>

namespace Filter {

template <class Stored>
class CNamedObjectMapBase {
public:
    using map_type = std::map<int, Stored>;
    using iterator = typename map_type::iterator;
    using const_iterator = typename map_type::const_iterator;
    using value_type = typename map_type::value_type;

    iterator begin() { return m_map.begin(); }
    iterator end() { return m_map.end(); }
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }
    size_t size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }
    iterator find(int key) { return m_map.find(key); }
    const_iterator find(int key) const { return m_map.find(key); }

    // Through the name index; end() for an unknown name.
    iterator find(const wchar_t* name) {
        auto found = m_index.find(CString(name));
        return found == m_index.end() ? m_map.end() : m_map.find(found->second);
    }
    const_iterator find(const wchar_t* name) const {
        auto found = m_index.find(CString(name));
        return found == m_index.end() ? m_map.end() : m_map.find(found->second);
    }

    // Inserts under a new key with a name not yet taken; otherwise nothing changes and the
    // result is (existing entry for a taken key, else end(), false).
    std::pair<iterator, bool> insert(value_type value) {
        auto existing = m_map.find(value.first);
        if (existing != m_map.end())
            return {existing, false};
        const CString name = Object(value.second).name();
        if (m_index.count(name))
            return {m_map.end(), false};
        m_index.emplace(name, value.first);
        return m_map.insert(std::move(value));
    }

    // The key of the renamed object; 0 when the names are equal; -1 when `from` is unknown or
    // `to` is taken (0 is a key, so it cannot tell a refusal).
    int rename(const wchar_t* from, const wchar_t* to) {
        const CString oldName(from), newName(to);
        if (oldName == newName)
            return 0;
        auto found = m_index.find(oldName);
        if (found == m_index.end() || m_index.count(newName))
            return -1;
        const int key = found->second;
        Object(m_map.at(key)).name(newName);
        m_index.erase(found);
        m_index.emplace(newName, key);
        return key;
    }

protected:
    CNamedObjectMapBase() = default;
    CNamedObjectMapBase(const CNamedObjectMapBase&) = default;
    CNamedObjectMapBase& operator=(const CNamedObjectMapBase&) = default;
    ~CNamedObjectMapBase() = default;

    static auto& Object(Stored& stored) {
        if constexpr (std::is_pointer_v<Stored>)
            return *stored;
        else
            return stored;
    }
    static const auto& Object(const Stored& stored) {
        if constexpr (std::is_pointer_v<Stored>)
            return *stored;
        else
            return stored;
    }

    iterator eraseEntry(const_iterator position) {
        m_index.erase(Object(position->second).name());
        return m_map.erase(position);
    }
    void clearEntries() {
        m_index.clear();
        m_map.clear();
    }

    map_type m_map;
    std::map<CString, int> m_index;
};

// Owns the objects; they are polymorphic (deleted through the virtual destructor, copied with
// clone()). A refused insert leaves the object with the caller.
template <class T>
class CNamedObjectPointerMap : public CNamedObjectMapBase<T*> {
public:
    CNamedObjectPointerMap() = default;
    CNamedObjectPointerMap(const CNamedObjectPointerMap& other) { *this = other; }
    CNamedObjectPointerMap& operator=(const CNamedObjectPointerMap& other) {
        if (this == &other)
            return *this;
        clear();
        for (const auto& [key, object] : other)
            this->insert({key, object->clone()});
        return *this;
    }
    ~CNamedObjectPointerMap() { clear(); }

    typename CNamedObjectMapBase<T*>::iterator erase(typename CNamedObjectMapBase<T*>::const_iterator position) {
        T* object = position->second;
        auto next = this->eraseEntry(position);
        delete object;
        return next;
    }
    void clear() {
        for (auto& entry : this->m_map)
            delete entry.second;
        this->clearEntries();
    }
    // Swaps contents with another map (no copies of the objects).
    void swap(CNamedObjectPointerMap& other) {
        this->m_map.swap(other.m_map);
        this->m_index.swap(other.m_index);
    }
};

template <class T>
class CNamedObjectMap : public CNamedObjectMapBase<T> {
public:
    typename CNamedObjectMapBase<T>::iterator erase(typename CNamedObjectMapBase<T>::const_iterator position) {
        return this->eraseEntry(position);
    }
    void clear() { this->clearEntries(); }
    void swap(CNamedObjectMap& other) {
        this->m_map.swap(other.m_map);
        this->m_index.swap(other.m_index);
    }
};

}  // namespace Filter
