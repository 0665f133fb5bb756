#pragma once
// The two faces of a box container: CVyrBoxModuleInterface, what a box and its command I/O ask
// of the container that joins them to their USB connection (records out on endpoint 1, replies
// in from 0x51, the acknowledge counter of numbered acknowledges), and CVyrContainerClient, the
// notices of the modules in a container's subtree that follow the box's sample stream.

#include "platform/core/CString.h"
#include "acquisition-box/FenwickExport.h"

class CVyrBox;

class FENWICK_EXPORT CVyrBoxModuleInterface {
public:
    virtual ~CVyrBoxModuleInterface() = default;
    // The box, or null.
    virtual CVyrBox* Box() = 0;
    // Empty without a box.
    virtual CString BoxName() = 0;
    // The serial of the box's USB device; empty when unknown.
    virtual CString BoxSerial() { return CString(); }
    virtual bool DataFlowing() = 0;
    virtual bool StreamStructureOk() = 0;
    // The USB frame number, -1 when the device is not open.
    virtual int UsbTime() = 0;
    virtual int ReconnectDevice() = 0;
    // 0 queued, 2 not open, 4 no free transfer within 3000 ms.
    virtual int Write(unsigned char const* bytes, unsigned length, bool hold) = 0;
    // The length of the next reply, 0 when none came within 3000 ms.
    virtual int Read(unsigned char* buffer, unsigned capacity) = 0;

    // Each numbered acknowledge takes the counter's value and advances it (255 wraps to 0).
    unsigned char TakeAcknowledgeNumber() { return m_acknowledgeCounter++; }

private:
    unsigned char m_acknowledgeCounter = 0;
};

class FENWICK_EXPORT CVyrContainerClient {
public:
    virtual ~CVyrContainerClient() = default;
    virtual void RequestSetup() {}
    virtual bool StreamConsistent() { return true; }
    virtual void SetVerbose(bool) {}
    // Whether data came since the last call; the mark is cleared.
    virtual bool TakeReceivedFlag() { return false; }
    virtual void OnScalingChanged() {}
};
