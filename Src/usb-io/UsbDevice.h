#pragma once
// CUsbDevice: one opened box of the I/O object. It finds its box on the bus by vendor, product
// and serial, holds the box's inter-process mutex, makes the box's endpoints from the built-in
// table and passes calls and incoming data between the registry and the endpoints. It has no
// lock of its own: the registry guards it with the box entry's reader-writer lock.

#include "usb-io/HostEndpoints.h"

#include "Fundrel/SharedMemory.h"

#include "platform/usb/CyUsb.h"

#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CThreadHead;

// The box mutex. Its name is shared with the other USB layer, so that the two layers keep each
// other off one box. Locking never waits.
class CVyrMutex : public CInterProcessMutex {
public:
    // "Brenlo.Sonvara.VyrBox", a full stop and the serial.
    static CString MutexName(CString const& serial);
};

// One row of the endpoint table.
struct CUsbEndpointRow {
    unsigned number;       // 0: unused row
    unsigned type;         // the kit's Attributes (2 bulk)
    unsigned direction;    // 0 in, 1 out, 2 unused
    unsigned queueLength;  // packets; 0 a direct endpoint
    unsigned blockLength;  // bytes per delivered block of a queued input
};

using CUsbEndpointTable = std::array<CUsbEndpointRow, 16>;

// The built-in table: stream in on 6, commands out on 1 and 2, answers in on 1, flash out on 4.
CUsbEndpointTable const& BuiltInEndpointTable();

class CUsbDevice {
public:
    static constexpr unsigned kSlots = 16;
    using DataCallback = std::function<void(unsigned char const*, unsigned, unsigned)>;

    CUsbDevice(CString const& serial, DataCallback callback, HWND window);
    ~CUsbDevice();
    CUsbDevice(CUsbDevice const&) = delete;
    CUsbDevice& operator=(CUsbDevice const&) = delete;

    bool Open(uint16_t vendor, uint16_t product, uint8_t altSetting);
    bool IsOpen() const;
    bool Close();
    bool ResetAndReconnect();
    // Makes the table's endpoints; a device that has endpoints keeps them and answers as at
    // their making.
    bool CreateEndpoints(CUsbEndpointTable const& table, CThreadHead* delivery);
    int Write(unsigned char const* data, unsigned length, unsigned endpoint);
    int Read(unsigned char* buffer, unsigned length, unsigned endpoint);
    int CurrentFrame();
    HANDLE Handle() const;

    void ServiceEndpoints();
    void AddWaitHandles(std::vector<HANDLE>& handles);
    void AbortEndpoints();
    bool DestroyEndpoints();
    // Before the device is taken for writing: ends the delivery of every queued input endpoint
    // (waits for one that runs now) and wakes callers that wait for the worker, which is about
    // to wait for them.
    void Retire();
    void OnEndpointData(unsigned char const* data, unsigned length, unsigned endpoint);

    // Releases the box mutex if this object holds it; true when it held nothing.
    bool ReleaseMutex();
    CString const& Serial() const { return m_serial; }
    CUsbEndpoint* InputEndpoint(unsigned number) const;
    CUsbEndpoint* OutputEndpoint(unsigned number) const;

private:
    bool CreateEndpoint(CUsbEndpointRow const& row, CUsbQueuedHostInputEndpoint::DataCallback callback,
                        CThreadHead* delivery);
    bool HandleValid() const { return m_kit->DeviceHandle() != nullptr; }

    CString m_serial;
    DataCallback m_callback;
    CVyrMutex m_mutex;
    bool m_mutexHeld = false;
    std::unique_ptr<CCyUSBDevice> m_kit;
    std::array<std::pair<std::unique_ptr<CUsbEndpoint>, std::unique_ptr<CUsbEndpoint>>, kSlots> m_slots;
    std::vector<CUsbQueuedHostInputEndpoint*> m_queuedInputs;
    bool m_endpointsMade = false;
    bool m_endpointsResult = false;
};
