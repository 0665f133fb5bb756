#include "Bellcove/ResValueReservoir.h"

#include "platform/core/WinTypes.h"

#include <algorithm>

namespace {

// Flags simultaneous use from two threads in checking builds; it does not prevent it.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : m_busy(busy) {
        ASSERT(!m_busy);
        m_busy = true;
    }
    ~BusyScope() { m_busy = false; }

private:
    bool& m_busy;
};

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
    BusyScope busy(m_busy);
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
    BusyScope busy(m_busy);
    Append(slot.nCapacity == kSmallCapacity ? m_small : m_large, slot);
}

void CResValueReservoir::Append(FreeList& list, ResValueSlot slot) {
    // The list grows by doubling from 64 slots, so the capacities stay predictable.
    if (list.size() == list.capacity())
        list.reserve(list.capacity() == 0 ? kFirstListCapacity : 2 * list.capacity());
    list.push_back(slot);
}
