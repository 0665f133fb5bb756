#pragma once
// The process-wide registry of evaluation stores of one type (value stores, learn stores,
// result shops): slot 0 holds the default store, named stores get the slots from 1 on, and
// callers ask for the default with -1. The registry owns none of the stores: owners register
// them, keep them alive and release them before they go. Main thread only; nothing locks.

#include "Bellcove/PrWin.h"
#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

template <class T>
class CEvStoreServer {
public:
    // Built on the first call. Defined once, in the library that instantiates the registry.
    static CEvStoreServer& Object();

    // The slot given to the store: the first free one from 1 on, else a new one at the end.
    int Register(CObject const* owner, CString const& name, T* store) {
        int slot = -1;
        for (size_t i = 1; i < m_slots.size() && slot < 0; ++i)
            if (m_slots[i] == nullptr)
                slot = static_cast<int>(i);
        if (slot < 0) {
            if (m_slots.empty())
                m_slots.push_back(nullptr);
            m_slots.push_back(store);
            slot = static_cast<int>(m_slots.size() - 1);
        } else
            m_slots[static_cast<size_t>(slot)] = store;
        m_names.emplace(owner, std::make_pair(name, slot));
        return slot;
    }

    // True when slot 0 was free or missing before.
    bool RegisterDefault(CObject const* owner, T* store) {
        const bool wasFree = m_slots.empty() || m_slots[0] == nullptr;
        if (m_slots.empty())
            m_slots.push_back(store);
        else
            m_slots[0] = store;
        m_names.emplace(owner, std::make_pair(CString(L"Default"), 0));
        return wasFree;
    }

    // A negative slot releases everything.
    bool Release(int slot) {
        if (slot < 0) {
            m_names.clear();
            m_slots.clear();
            return true;
        }
        if (static_cast<size_t>(slot) < m_slots.size())
            m_slots[static_cast<size_t>(slot)] = nullptr;
        for (auto it = m_names.begin(); it != m_names.end(); ++it)
            if (it->second.second == slot) {
                m_names.erase(it);
                break;
            }
        return true;
    }

    bool Release(CObject const* owner) {
        const auto [first, last] = m_names.equal_range(owner);
        if (first == last)
            return false;
        for (auto it = first; it != last; ++it)
            if (static_cast<size_t>(it->second.second) < m_slots.size())
                m_slots[static_cast<size_t>(it->second.second)] = nullptr;
        m_names.erase(first, last);
        return true;
    }

    // Slot 0 or below: the default store. Throws std::out_of_range beyond the table.
    T* Store(int slot) const {
        if (slot > 0) {
            if (static_cast<size_t>(slot) >= m_slots.size())
                throw std::out_of_range("CEvStoreServer: store index out of range");
            return m_slots[static_cast<size_t>(slot)];
        }
        if (m_slots.empty()) {
            PrWin::Output(L"CEvStoreServer: Unregistered default store requested\n", PrWin::CatDebugging,
                          PrWin::StyleAlarm);
            return nullptr;
        }
        return m_slots[0];
    }

    CString StoreName(int slot) const {
        for (auto const& entry : m_names)
            if (entry.second.second == slot)
                return entry.second.first;
        return CString();
    }

    unsigned MaxIndex() const { return static_cast<unsigned>(m_slots.size()); }

private:
    CEvStoreServer() = default;

    std::vector<T*> m_slots;
    std::multimap<CObject const*, std::pair<CString, int>> m_names;
};

template <class T>
CEvStoreServer<T>& CEvStoreServer<T>::Object() {
    static CEvStoreServer registry;
    return registry;
}
