#pragma once
// The interfaces between the USB interface module and the box system: CUsbInterface, the ten
// operations of one box's USB connection (endpoint addresses: n out is n, n in is 0x50 + n, 0 the
// control endpoint), and CUsbInterfaceClient, the one receiver in the process of the notices that
// a box was connected or disconnected. All operations run on the main thread except write, read
// and endpoint_failed, which any thread may call.

#include "platform/core/CString.h"

#include <cstdint>
#include <string>
#include "usb-interface/LinkwellExport.h"

class LINKWELL_EXPORT CUsbInterface {
public:
    // Status of write.
    static constexpr int kQueued = 0;
    static constexpr int kNotOpen = 2;
    static constexpr int kTimedOut = 4;

    virtual bool open_usb_device() = 0;
    // Bits 1 to 14 name endpoint numbers.
    virtual bool open_endpoints(uint32_t endpoints) = 0;
    virtual bool start_io() = 0;
    // 0 queued, 2 not open or no such endpoint, 4 no free packet within 3000 ms. With `hold`, later
    // writes of the endpoint wait until the reply to this one was read.
    virtual int write(unsigned char const* data, unsigned length, int address, bool hold) = 0;
    // One block of at most `length` bytes (waits up to 3000 ms); the bytes read.
    virtual unsigned read(unsigned char* buffer, unsigned length, int address) = 0;
    // Whether a transfer of the endpoint failed since the last call.
    virtual bool endpoint_failed(int address);
    // The bus's frame number, -1 when there is none.
    virtual int usb_frame() = 0;
    virtual int reconnect_usb_device() = 0;
    virtual bool program_fx2_eeprom(std::string const& image);
    virtual CString serial() = 0;

protected:
    ~CUsbInterface() = default;
};

class LINKWELL_EXPORT CUsbInterfaceClient {
public:
    // The last client made receives the notices.
    CUsbInterfaceClient();
    CUsbInterfaceClient(CUsbInterfaceClient const&) = delete;
    CUsbInterfaceClient& operator=(CUsbInterfaceClient const&) = delete;
    virtual void OnUsbDeviceDisconnected() = 0;
    virtual void OnUsbDeviceConnected() = 0;

protected:
    // Destroying any client stops the notices.
    ~CUsbInterfaceClient();
};

struct LINKWELL_EXPORT CUsbInterfaceClientRegister {
    static CUsbInterfaceClient* m_client;
};
