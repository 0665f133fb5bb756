#include "Bellcove/ResValueReservoir.h"

#include <algorithm>

namespace {

constexpr unsigned int kFirstListCapacity = 64;

}  // namespace

CResValueReservoir::CResValueReservoir(unsigned int nSmall) {
    m_small.reserve(nSmall);
    for (unsigned int i = 0; i < nSmall; ++i)
        m_small.push_back(Allocate(kSmallCapacity));
}

CResValueReservoir::~CResValueReservoir() {
    for (const FreeList* list : {&m_small, &m_large})
        for (const ResValueSlot& slot : *list)
            Free(slot);
}

ResValueSlot CResValueReservoir::Allocate(uint32_t capacity) { return {new wchar_t[capacity], capacity}; }

void CResValueReservoir::Free(ResValueSlot slot) { delete[] slot.pBuffer; }

ResValueSlot CResValueReservoir::Acquire(unsigned int size) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (size <= kSmallCapacity) {
        if (m_small.empty())
            return Allocate(kSmallCapacity);
        const ResValueSlot taken = m_small.back();
        m_small.pop_back();
        return taken;
    }
    const uint32_t rounded = (size + kSmallCapacity - 1) / kSmallCapacity * kSmallCapacity;
    return TakeLarge(rounded);
}

ResValueSlot CResValueReservoir::TakeLarge(uint32_t rounded) {
    auto found =
        std::find_if(m_large.begin(), m_large.end(), [&](const ResValueSlot& s) { return s.nCapacity == rounded; });
    if (found == m_large.end())
        found =
            std::find_if(m_large.begin(), m_large.end(), [&](const ResValueSlot& s) { return s.nCapacity > rounded; });
    if (found == m_large.end())
        return Allocate(rounded);
    const ResValueSlot taken = *found;
    *found = m_large.back();
    m_large.pop_back();
    return taken;
}

void CResValueReservoir::Release(ResValueSlot slot) {
    if (slot.pBuffer == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    Append(slot.nCapacity == kSmallCapacity ? m_small : m_large, slot);
}

void CResValueReservoir::Append(FreeList& list, ResValueSlot slot) {
    // The list grows by doubling from 64 slots, so the capacities stay predictable.
    if (list.size() == list.capacity())
        list.reserve(list.capacity() == 0 ? kFirstListCapacity : 2 * list.capacity());
    list.push_back(slot);
}

unsigned int CResValueReservoir::SmallFree() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<unsigned int>(m_small.size());
}

unsigned int CResValueReservoir::LargeFree() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<unsigned int>(m_large.size());
}

unsigned int CResValueReservoir::SmallListCapacity() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<unsigned int>(m_small.capacity());
}

unsigned int CResValueReservoir::LargeListCapacity() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<unsigned int>(m_large.capacity());
}
