#pragma once
// The lock guard over an in-process critical section: the section is held for exactly the
// guard's lifetime and left on every way out of the scope, exceptions included.

#include "platform/core/Sync.h"
#include "Fundrel/FundrelExport.h"

class FUNDREL_EXPORT CCriticalSectionLock {
public:
    explicit CCriticalSectionLock(CCriticalSection& section) : m_section(section) { VERIFY(m_section.Lock()); }
    ~CCriticalSectionLock() { VERIFY(m_section.Unlock()); }

    CCriticalSectionLock(CCriticalSectionLock const&) = delete;
    CCriticalSectionLock& operator=(CCriticalSectionLock const&) = delete;

private:
    CCriticalSection& m_section;
};

// The lock guard the CAN libraries are written with: the same guard under the name they use.
using CEnterCriticalSection = CCriticalSectionLock;
