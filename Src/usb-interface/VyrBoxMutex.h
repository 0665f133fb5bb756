#pragma once
// CVyrBoxMutex: the inter-process mutex of one box, named after its serial, so that one box
// serves one process. Taking it never waits; a mutex left by a process that ended is taken over.
// Main thread only.

#include "Fundrel/SharedMemory.h"

#include "platform/core/CString.h"
#include "usb-interface/LinkwellExport.h"

class LINKWELL_EXPORT CVyrBoxMutex : public CInterProcessMutex {
public:
    // "Brenlo.Sonvara.VyrBox", a full stop and the serial as the box gives it.
    static CString MutexName(CString const& serial);
    // Names the mutex after the serial (a held mutex of another serial is released first).
    bool SetBoxSerial(CString const& serial);
};
