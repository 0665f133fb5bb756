#pragma once
// CUsbIo, the transfer object of one USB interface module: it owns the kit device of the box,
// opens the box by vendor, product and serial, files the box's endpoints by slot (endpoint 0:
// slot 0; n out: 2n - 1; n in: 2n) and runs the transfer thread "CUsbIo", which waits on every
// endpoint's events at once and services them (at most 64 handles: the exit event, the wake-up
// event of added endpoints and two per slot). The endpoint set is shared: a worker that
// delivers received data keeps it alive; dropping it deletes the endpoints and closes the device.
// open, add_endpoint, start, stop, usb_frame, reconnect and program_eeprom run on the main
// thread; write, read and endpoint_failed on their callers' threads.

#include "usb-interface/UsbEndpoint.h"

#include "Runcible/ThreadController.h"

#include "platform/usb/CyUsb.h"

#include "platform/core/CString.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "usb-interface/LinkwellExport.h"

class CThreadHead;

class LINKWELL_EXPORT CUsbIo : public CThreadController {
public:
    static constexpr unsigned kSlots = 31;
    // Status of write for a slot without an output endpoint.
    static constexpr int kNoEndpoint = 2;

    class CEndpoints {
    public:
        explicit CEndpoints(CUsbIo& owner);
        // Deletes the endpoints in slot order, then closes the owner's device when it is still
        // the device this set was made for.
        ~CEndpoints();
        CEndpoints(CEndpoints const&) = delete;
        CEndpoints& operator=(CEndpoints const&) = delete;

        // Any thread: endpoints are filed while others read the set.
        CUsbEndpoint* At(unsigned slot) const;

    private:
        friend class CUsbIo;
        CUsbIo& m_owner;
        HANDLE m_device;
        std::array<std::unique_ptr<CUsbEndpoint>, kSlots> m_endpoints;
    };

    explicit CUsbIo(HWND window);
    ~CUsbIo() override;

    // The slot of an endpoint number and direction (1 box to host).
    static unsigned Slot(int number, int direction);
    // The slot of an endpoint address (n out, 0x50 + n in, 0 control).
    static unsigned SlotOfAddress(int address);

    bool open(int vendor, int product, CString const& serial, int altSetting);
    // False without an open device, for a filled slot, for a direction without endpoint class
    // (2, control) and when the endpoint could not be made; each with a message.
    bool add_endpoint(int number, int transferType, int direction, uint32_t queueLength, uint32_t blockLength,
                      CThreadHead* head, CUsbEndpoint::Receiver receiver);
    void start();
    bool stop();
    bool stop_if_device(HANDLE device);
    // 0 queued, 2 no output endpoint in the slot, 4 no free packet within 3000 ms.
    int write(unsigned char const* data, uint32_t length, unsigned slot, bool hold);
    // Reads from the input endpoint of the slot (nothing without one), then releases the output
    // endpoint of the slot below.
    void read(unsigned char* buffer, uint32_t& length, unsigned slot);
    bool endpoint_failed(unsigned slot);
    int usb_frame();
    int reconnect();
    // False without a loader or without a device.
    bool program_eeprom(std::vector<std::string> const& loader, std::vector<uint8_t> const& image);
    bool select_alt_interface(int setting);
    void deliver(unsigned slot);

    CCyUSBDevice& Device() { return *m_device; }
    // The endpoint filed in the slot of the current set; null without one.
    CUsbEndpoint* EndpointAt(unsigned slot) const;
    bool HasEndpoints() const;
    bool Running() { return !ThreadHasTerminated(); }

protected:
    UINT Thread() override;

private:
    std::shared_ptr<CEndpoints> Endpoints() const;
    void DropEndpoints();
    // The endpoints of the set in slot order, taken under the lock.
    std::vector<CUsbEndpoint*> Filed(CEndpoints const& set) const;

    std::unique_ptr<CCyUSBDevice> m_device;
    mutable std::mutex m_setLock;
    std::shared_ptr<CEndpoints> m_set;
    // Sets not yet fully destroyed: a set's last owner may be a delivery that closes the device
    // after the set's weak pointers have already expired.
    std::atomic<int> m_liveSets{0};
    bool m_priorityReported = false;
};
