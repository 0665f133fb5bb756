#pragma once
// The pooled arrays and the name tables of the archive index.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "archive/CairnelExport.h"

#include "platform/core/CString.h"

class CIdNameDoubleMap;

// Enters a name into an index table: a known name keeps its id; a new one takes the wanted id,
// or the lowest free id when the wanted one is below 0 or taken. Returns the name's id.
CAIRNEL_EXPORT int IndexNameEintragen(CIdNameDoubleMap& table, CString const& name, int wanted);

// An array of owned objects with a used range in front: made objects stay behind the range for
// reuse, removing swaps with the last used one, the capacity doubles when full.
template <class T>
class CPoolArray {
public:
    explicit CPoolArray(size_t capacity) { m_slots.resize(capacity); }
    // The next object of the used range: one left behind earlier, or a new one.
    T* Neu() {
        if (m_used == m_slots.size())
            m_slots.resize(std::max<size_t>(1, m_slots.size() * 2));
        if (!m_slots[m_used])
            m_slots[m_used] = std::make_unique<T>();
        return m_slots[m_used++].get();
    }
    // Swaps the object with the last used one and shrinks the range; false when not in use.
    bool Entfernen(T const* object) {
        for (size_t i = 0; i < m_used; ++i)
            if (m_slots[i].get() == object) {
                std::swap(m_slots[i], m_slots[m_used - 1]);
                --m_used;
                return true;
            }
        return false;
    }
    void Neustart() { m_used = 0; }
    size_t Anzahl() const { return m_used; }
    size_t Kapazitaet() const { return m_slots.size(); }
    T* operator[](size_t i) const { return m_slots[i].get(); }
    bool InUse(T const* object) const {
        for (size_t i = 0; i < m_used; ++i)
            if (m_slots[i].get() == object)
                return true;
        return false;
    }
    // The used range as a sortable span of slots.
    std::unique_ptr<T>* Slots() { return m_slots.data(); }

private:
    std::vector<std::unique_ptr<T>> m_slots;
    size_t m_used = 0;
};
