#include "Bellcove/ResValueReservoir.h"

#include "platform/core/WinTypes.h"

#include <algorithm>

namespace {

// Flags simultaneous use from two threads in checking builds; it does not prevent it.
class BusyScope
{
public:
    explicit BusyScope(bool& busy) : m_busy(busy)
    {
        ASSERT(!m_busy);
        m_busy = true;
    }
    ~BusyScope() { m_busy = false; }

private:
    bool& m_busy;
};

constexpr unsigned int kFirstListCapacity = 64;

} // namespace

CResValueReservoir::CResValueReservoir(unsigned int nSmall)
{
    if (nSmall == 0)
        return;
    m_small.slots = new ResValueSlot[nSmall];
    m_small.capacity = nSmall;
    for (unsigned int i = 0; i < nSmall; ++i)
        m_small.slots[i] = Allocate(kSmallCapacity);
    m_small.count = nSmall;
}

CResValueReservoir::~CResValueReservoir()
{
    for (FreeList* list : {&m_small, &m_large}) {
        for (unsigned int i = 0; i < list->count; ++i)
            Free(list->slots[i]);
        delete[] list->slots;
    }
}

ResValueSlot CResValueReservoir::Allocate(uint32_t capacity)
{
    return {new wchar_t[capacity], capacity};
}

void CResValueReservoir::Free(ResValueSlot slot)
{
    delete[] slot.pBuffer;
}

ResValueSlot CResValueReservoir::Acquire(unsigned int size)
{
    BusyScope busy(m_busy);
    if (size <= kSmallCapacity) {
        if (m_small.count > 0)
            return m_small.slots[--m_small.count];
        return Allocate(kSmallCapacity);
    }
    const uint32_t rounded = (size + kSmallCapacity - 1) / kSmallCapacity * kSmallCapacity;
    return TakeLarge(rounded);
}

ResValueSlot CResValueReservoir::TakeLarge(uint32_t rounded)
{
    ResValueSlot* begin = m_large.slots;
    ResValueSlot* end = m_large.slots + m_large.count;
    ResValueSlot* found = std::find_if(begin, end, [&](const ResValueSlot& s) { return s.nCapacity == rounded; });
    if (found == end)
        found = std::find_if(begin, end, [&](const ResValueSlot& s) { return s.nCapacity > rounded; });
    if (found == end)
        return Allocate(rounded);
    const ResValueSlot taken = *found;
    *found = m_large.slots[--m_large.count];
    return taken;
}

void CResValueReservoir::Release(ResValueSlot slot)
{
    if (slot.pBuffer == nullptr)
        return;
    BusyScope busy(m_busy);
    Append(slot.nCapacity == kSmallCapacity ? m_small : m_large, slot);
}

void CResValueReservoir::Append(FreeList& list, ResValueSlot slot)
{
    if (list.count == list.capacity) {
        const unsigned int grown = list.capacity == 0 ? kFirstListCapacity : 2 * list.capacity;
        ResValueSlot* slots = new ResValueSlot[grown];
        std::copy(list.slots, list.slots + list.count, slots);
        delete[] list.slots;
        list.slots = slots;
        list.capacity = grown;
    }
    list.slots[list.count++] = slot;
}
