#pragma once
// The USB kit the USB layers are written against: a device class that finds boxes behind the
// driver interface, opens one, and offers its control endpoint and data endpoints; the data
// endpoints move overlapped transfers whose completion sets the caller's manual-reset event.
// Everything runs over the bus of UsbBus.h (libusb, or the simulated boxes).
//
// A device made with a window tells it of bus changes with WM_DEVICECHANGE, sent on a thread of
// the bus: DBT_DEVICEARRIVAL for any arrival (a DEV_BROADCAST_HDR of DBT_DEVTYP_DEVICEINTERFACE),
// DBT_DEVICEREMOVECOMPLETE with a DEV_BROADCAST_HANDLE when the device it has open is removed,
// and with a DEV_BROADCAST_HDR of DBT_DEVTYP_DEVICEINTERFACE for any other removal. lParam
// points to the record for the duration of the call.

#include "platform/usb/UsbBus.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include "platform/usb/PlatformUsbExport.h"

// The kit's byte types (an alias may be declared again with the same type).
using UCHAR = unsigned char;
using PUCHAR = UCHAR*;

constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 5;
constexpr DWORD DBT_DEVTYP_HANDLE = 6;

struct DEV_BROADCAST_HDR {
    DWORD dbch_size;
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
};

struct DEV_BROADCAST_HANDLE {
    DWORD dbch_size;
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
    HANDLE dbch_handle;
};

// The event of an overlapped transfer: a manual-reset event of the caller.
struct OVERLAPPED {
    HANDLE hEvent = nullptr;
};

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

// The driver interface of the boxes.
constexpr GUID CYUSBDRV_GUID = {0xAE18AA60, 0x7F6A, 0x11D4, {0x97, 0xDD, 0x00, 0x01, 0x02, 0x29, 0xB9, 0x59}};

// The driver request for the bus's current frame number: 4 bytes out.
constexpr DWORD IOCTL_ADAPT_GET_CURRENT_FRAME = 0x220050;

// The running transfer of a BeginDataXfer, handed back to FinishDataXfer.
struct CCyXferContext;

class PLATFORMUSB_EXPORT CCyUSBEndPoint {
public:
    CCyUSBEndPoint(std::shared_ptr<platform::usb::Device> device, platform::usb::EndpointDescriptor const& descriptor);
    CCyUSBEndPoint(CCyUSBEndPoint const&) = delete;
    CCyUSBEndPoint& operator=(CCyUSBEndPoint const&) = delete;
    // Aborts what still runs.
    virtual ~CCyUSBEndPoint();

    UCHAR Address = 0;
    UCHAR Attributes = 0;
    USHORT MaxPktSize = 0;
    // Milliseconds of synchronous transfers.
    ULONG TimeOut = 10000;

    // Starts the transfer; the event of `overlapped` is reset now and set at the end. Null when
    // it could not start (then the event is set at once and FinishDataXfer gives false).
    CCyXferContext* BeginDataXfer(PUCHAR buffer, LONG length, OVERLAPPED* overlapped);
    // Waits for the transfer's end (aborting it after TimeOut), frees the context; `length`
    // becomes the bytes moved. False for a failed, stalled or aborted transfer.
    bool FinishDataXfer(PUCHAR buffer, LONG& length, OVERLAPPED* overlapped, CCyXferContext* context,
                        void* packetInfo = nullptr);
    // Ends every running transfer of this endpoint: their events are set, FinishDataXfer fails.
    void Abort();

protected:
    std::shared_ptr<platform::usb::Device> m_device;
};

class PLATFORMUSB_EXPORT CCyControlEndPoint : public CCyUSBEndPoint {
public:
    explicit CCyControlEndPoint(std::shared_ptr<platform::usb::Device> device);

    UCHAR Target = 0;     // 0 device, 1 interface, 2 endpoint, 3 other
    UCHAR ReqType = 0;    // 0 standard, 1 class, 2 vendor
    UCHAR Direction = 0;  // 0 to the device, 1 from it
    UCHAR ReqCode = 0;
    WORD Value = 0;
    WORD Index = 0;

    // One control transfer with the fields as set; `length` becomes the bytes moved.
    bool Write(PUCHAR buffer, LONG& length);
    bool Read(PUCHAR buffer, LONG& length);

private:
    bool Transfer(PUCHAR buffer, LONG& length);
};

class PLATFORMUSB_EXPORT CCyBulkEndPoint : public CCyUSBEndPoint {
public:
    using CCyUSBEndPoint::CCyUSBEndPoint;
};

class PLATFORMUSB_EXPORT CCyInterruptEndPoint : public CCyUSBEndPoint {
public:
    using CCyUSBEndPoint::CCyUSBEndPoint;
};

class PLATFORMUSB_EXPORT CCyIsocEndPoint : public CCyUSBEndPoint {
public:
    using CCyUSBEndPoint::CCyUSBEndPoint;
};

class PLATFORMUSB_EXPORT CCyUSBDevice {
public:
    // On the current bus; with `openAtOnce` the first device is opened.
    explicit CCyUSBDevice(HWND window = nullptr, GUID guid = CYUSBDRV_GUID, bool openAtOnce = true);
    CCyUSBDevice(CCyUSBDevice const&) = delete;
    CCyUSBDevice& operator=(CCyUSBDevice const&) = delete;
    ~CCyUSBDevice();

    // Devices on the bus now, at most 255.
    UCHAR DeviceCount();
    // Closes the open device, then opens the device of that index of the last count (or of a new
    // listing when none was made). On success the identity fields and endpoints are filled.
    bool Open(UCHAR index);
    void Close();
    // Closes the device when it is still the one opened under this handle; false otherwise.
    bool CloseIfOpenAs(HANDLE handle);
    bool IsOpen() const;
    // The open device's handle (compared with removal notices); null when closed.
    HANDLE DeviceHandle() const;

    bool Reset();
    bool ReConnect();
    bool SetAltIntfc(UCHAR setting);

    // The driver requests of the kit; only IOCTL_ADAPT_GET_CURRENT_FRAME is known.
    bool IoControl(DWORD code, void* buffer, DWORD inputSize, DWORD outputSize, DWORD& returned);

    UCHAR EndPointCount() const { return static_cast<UCHAR>(m_endpoints.size()); }

    USHORT VendorID = 0;
    USHORT ProductID = 0;
    // The serial-number string (UTF-16 on the bus).
    CString SerialNumber;
    // Entry 0 is the control endpoint; the others follow in the device's order.
    CCyUSBEndPoint** EndPoints = nullptr;
    CCyControlEndPoint* ControlEndPt = nullptr;

private:
    void Notify(platform::usb::Device* device, bool arrived);
    void MakeEndpoints();
    void RetireEndpoints();
    // The device, copied under the open lock, while it is open (null otherwise).
    std::shared_ptr<platform::usb::Device> OpenedDevice() const;

    std::shared_ptr<platform::usb::Bus> m_bus;
    HWND m_window = nullptr;
    int m_watch = -1;
    std::vector<std::shared_ptr<platform::usb::Device>> m_listed;
    std::shared_ptr<platform::usb::Device> m_device;
    std::vector<std::unique_ptr<CCyUSBEndPoint>> m_endpoints;
    std::vector<CCyUSBEndPoint*> m_endpointPointers;
    // Endpoints of an earlier opening: a transfer a worker still finishes on one of them after a
    // close or a new opening finds it alive (its device gone, so the transfer fails).
    std::vector<std::unique_ptr<CCyUSBEndPoint>> m_retired;
    // Held by Open and Close, and while the device is read: a transfer thread that lets go of the
    // last endpoints of an opening closes its device while the main thread may open, close or use it.
    mutable std::recursive_mutex m_openLock;
    // Read by the bus's notice thread.
    std::mutex m_deviceLock;
    platform::usb::Device* m_openDevice = nullptr;
    HANDLE m_handle = nullptr;
};
