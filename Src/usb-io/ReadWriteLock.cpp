#include "usb-io/ReadWriteLock.h"

#include "Fundrel/CriticalSection.h"

CReadWriteLock::CReadWriteLock() = default;

void CReadWriteLock::ReadLock() {
    for (;;) {
        WaitForSingleObject(m_noWriter, INFINITE);
        {
            CCriticalSectionLock guard(m_countSection);
            ++m_readers;
            m_noReaders.ResetEvent();
        }
        // A writer that came in meanwhile goes first: count out again and wait for it.
        if (WaitForSingleObject(m_noWriter, 0) == WAIT_OBJECT_0)
            return;
        ReadUnlock();
    }
}

void CReadWriteLock::ReadUnlock() {
    CCriticalSectionLock guard(m_countSection);
    if (--m_readers < 1)
        m_noReaders.SetEvent();
}

void CReadWriteLock::WriteLock() {
    CCriticalSectionLock guard(m_writerSection);
    WaitForSingleObject(m_noWriter, INFINITE);
    m_noWriter.ResetEvent();
    WaitForSingleObject(m_noReaders, INFINITE);
}

void CReadWriteLock::WriteUnlock() { m_noWriter.SetEvent(); }
