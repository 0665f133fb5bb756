#pragma once
// The pool from which the values of all entries of one sea take their text buffers: buffers
// that entries give back are handed out again, so re-parsing lines allocates nothing once the
// pool is warm. One reservoir per sea; its free lists are kept under a lock, so entries of one
// sea that two threads touch at once cannot corrupt them.

#include <cstdint>
#include <mutex>
#include <vector>
#include "Bellcove/BellcoveExport.h"

// A value buffer and its capacity in characters; the capacity travels with the pointer.
struct BELLCOVE_EXPORT ResValueSlot {
    wchar_t* pBuffer = nullptr;
    uint32_t nCapacity = 0;
};

class BELLCOVE_EXPORT CResValueReservoir {
public:
    static constexpr uint32_t kSmallCapacity = 16;

    // Prepares n small buffers.
    explicit CResValueReservoir(unsigned int nSmall);
    ~CResValueReservoir();
    CResValueReservoir(const CResValueReservoir&) = delete;
    CResValueReservoir& operator=(const CResValueReservoir&) = delete;

    // A buffer of at least `size` characters (terminator included): small ones hold 16, larger
    // ones a multiple of 16; reused by exact size first, then by the first larger one.
    ResValueSlot Acquire(unsigned int size);
    void Release(ResValueSlot slot);

    // Frees a buffer outright instead of giving it back.
    static void Free(ResValueSlot slot);

    unsigned int SmallFree() const;
    unsigned int LargeFree() const;
    unsigned int SmallListCapacity() const;
    unsigned int LargeListCapacity() const;

private:
    // The buffers given back, owned by the reservoir until handed out again.
    using FreeList = std::vector<ResValueSlot>;

    static ResValueSlot Allocate(uint32_t capacity);
    static void Append(FreeList& list, ResValueSlot slot);
    ResValueSlot TakeLarge(uint32_t rounded);

    mutable std::mutex m_lock;  // guards the two lists
    FreeList m_small;
    FreeList m_large;
};
