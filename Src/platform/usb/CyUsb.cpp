/*
 * Puts a device class and its endpoint classes on top of the shared platform::usb bus. The device
 * object lists what the bus offers, opens one entry by index and builds endpoint objects that pass
 * their transfers to the opened device. Asynchronous transfers run as a pair: BeginDataXfer
 * returns a context, and FinishDataXfer must receive it once to collect the result and free it.
 * m_openLock guards opening, closing and rebuilding endpoints, while m_deviceLock guards just the
 * handle and device pointer that bus notices read. Arrivals and removals reach the owner's window
 * as WM_DEVICECHANGE messages.
 */
#include "platform/usb/CyUsb.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Sync.h"
#include "platform/core/WindowMessages.h"

#include <chrono>
#include <condition_variable>
#include <cstring>

using platform::usb::TransferStatus;

// One running transfer; the bus's completion and FinishDataXfer share it.
struct CCyXferContext {
    struct State {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
        TransferStatus status = TransferStatus::Failed;
        uint32_t length = 0;
    };
    // Shared, because the completion may still be using the state after FinishDataXfer has deleted
    // the context.
    std::shared_ptr<State> state = std::make_shared<State>();
};

CCyUSBEndPoint::CCyUSBEndPoint(std::shared_ptr<platform::usb::Device> device,
                               platform::usb::EndpointDescriptor const& descriptor)
    : Address(descriptor.address), Attributes(descriptor.attributes), MaxPktSize(descriptor.maxPacketSize),
      m_device(std::move(device)) {}

CCyUSBEndPoint::~CCyUSBEndPoint() = default;

CCyXferContext* CCyUSBEndPoint::BeginDataXfer(PUCHAR buffer, LONG length, OVERLAPPED* overlapped) {
    HANDLE event = overlapped != nullptr ? overlapped->hEvent : nullptr;
    // Reset before submitting; a transfer that completes at once would otherwise have its signal
    // wiped out.
    if (event != nullptr)
        ResetEvent(event);
    auto* context = new CCyXferContext;
    std::shared_ptr<CCyXferContext::State> state = context->state;
    // Captures the state and not the context, whose lifetime ends in FinishDataXfer. The event is
    // set last, so whoever wakes on it finds the result already stored.
    auto done = [state, event](TransferStatus status, uint32_t moved) {
        {
            std::lock_guard<std::mutex> guard(state->lock);
            state->status = status;
            state->length = moved;
            state->done = true;
        }
        state->ended.notify_all();
        if (event != nullptr)
            SetEvent(event);
    };
    uint32_t const wanted = length > 0 ? static_cast<uint32_t>(length) : 0;
    // A refused transfer is completed here as failed with 0 bytes, so the event is still signalled
    // and FinishDataXfer does not sit out its timeout.
    if (!m_device->Submit(Address, buffer, wanted, done))
        done(TransferStatus::Failed, 0);
    return context;
}

bool CCyUSBEndPoint::FinishDataXfer(PUCHAR, LONG& length, OVERLAPPED*, CCyXferContext* context, void*) {
    length = 0;
    if (context == nullptr)
        return false;
    std::shared_ptr<CCyXferContext::State> state = context->state;
    delete context;
    std::unique_lock<std::mutex> lock(state->lock);
    // On a timeout the transfer is aborted and then waited for without limit, so the call does not
    // return while the transfer is still running on the caller's buffer. The lock is released
    // around Abort because the completion takes the same lock, possibly on this very thread.
    if (!state->ended.wait_for(lock, std::chrono::milliseconds(TimeOut), [&] { return state->done; })) {
        lock.unlock();
        Abort();
        lock.lock();
        state->ended.wait(lock, [&] { return state->done; });
    }
    // The moved byte count is reported even when the transfer failed or was aborted, so a false
    // result can come with a length above 0.
    length = static_cast<LONG>(state->length);
    return state->status == TransferStatus::Completed;
}

void CCyUSBEndPoint::Abort() { m_device->Abort(Address); }

CCyControlEndPoint::CCyControlEndPoint(std::shared_ptr<platform::usb::Device> device)
    : CCyUSBEndPoint(std::move(device), platform::usb::EndpointDescriptor{0, 0, 64}) {}

bool CCyControlEndPoint::Write(PUCHAR buffer, LONG& length) {
    Direction = 0;
    return Transfer(buffer, length);
}

bool CCyControlEndPoint::Read(PUCHAR buffer, LONG& length) {
    Direction = 1;
    return Transfer(buffer, length);
}

bool CCyControlEndPoint::Transfer(PUCHAR buffer, LONG& length) {
    // A control transfer carries at most 65535 bytes.
    if (length < 0 || length > 0xFFFF || (length > 0 && buffer == nullptr)) {
        length = 0;
        return false;
    }
    platform::usb::ControlSetup setup;
    // Bit 7 is the direction, bits 5 and 6 the request type, bits 0 to 4 the recipient. Direction
    // 1, ReqType 2 and Target 0 give 0x80 | 0x40 | 0 = 0xC0.
    setup.requestType = static_cast<uint8_t>((Direction != 0 ? 0x80 : 0) | ((ReqType & 3) << 5) | (Target & 0x1F));
    setup.request = ReqCode;
    setup.value = Value;
    setup.index = Index;
    int const moved = m_device->Control(setup, buffer, static_cast<uint16_t>(length), TimeOut);
    // A negative result means failure and is reported as length 0; moving 0 bytes still counts as
    // success.
    length = moved < 0 ? 0 : moved;
    return moved >= 0;
}

namespace {

// Handles of open kit devices: distinct for every open of the process.
HANDLE NextDeviceHandle() {
    // The first handle is 0x5B001. Numbers are not reused on closing, so a late notice with an old
    // handle cannot match a newer opening.
    static std::atomic<uintptr_t> next{0x5B000};
    return reinterpret_cast<HANDLE>(next.fetch_add(1) + 1);
}

// A USB string descriptor holds at most 126 code units.
constexpr size_t kMaxStringUnits = 126;

}  // namespace

CCyUSBDevice::CCyUSBDevice(HWND window, GUID, bool openAtOnce) : m_bus(platform::usb::CurrentBus()), m_window(window) {
    if (m_window != nullptr)
        m_watch = m_bus->Watch([this](platform::usb::Device* device, bool arrived) { Notify(device, arrived); });
    if (openAtOnce && DeviceCount() > 0)
        Open(0);
}

CCyUSBDevice::~CCyUSBDevice() {
    // The watch callback holds a pointer to this object, so it is removed before anything is torn
    // down.
    if (m_watch >= 0)
        m_bus->Unwatch(m_watch);
    Close();
}

UCHAR CCyUSBDevice::DeviceCount() {
    m_listed = m_bus->Devices();
    // The count is returned as a UCHAR; 256 devices would otherwise be reported as 0.
    if (m_listed.size() > 255)
        m_listed.resize(255);
    return static_cast<UCHAR>(m_listed.size());
}

bool CCyUSBDevice::Open(UCHAR index) {
    std::lock_guard<std::recursive_mutex> open(m_openLock);
    Close();
    // Lists anew only when there is no list yet, so an index keeps the meaning it had at the
    // caller's last DeviceCount. The previous device is closed by now, even if the index turns out
    // to be out of range.
    if (m_listed.empty())
        DeviceCount();
    if (index >= m_listed.size())
        return false;
    std::shared_ptr<platform::usb::Device> device = m_listed[index];
    if (!device->Open())
        return false;
    m_device = device;
    VendorID = device->VendorId();
    ProductID = device->ProductId();
    std::u16string serial = device->Serial();
    if (serial.size() > kMaxStringUnits)
        serial.resize(kMaxStringUnits);
    SerialNumber = CString(platform::Utf16ToWide(serial).c_str());
    MakeEndpoints();
    // Handle and pointer are published together and last, once the endpoints exist; until then
    // Notify does not treat this device as the open one.
    std::lock_guard<std::mutex> guard(m_deviceLock);
    m_openDevice = device.get();
    m_handle = NextDeviceHandle();
    return true;
}

// Compares and closes under one hold of the lock, so no other opening can slip in between. The
// lock is recursive because Close takes it again.
bool CCyUSBDevice::CloseIfOpenAs(HANDLE handle) {
    std::lock_guard<std::recursive_mutex> open(m_openLock);
    if (handle == nullptr || DeviceHandle() != handle)
        return false;
    Close();
    return true;
}

void CCyUSBDevice::Close() {
    std::lock_guard<std::recursive_mutex> open(m_openLock);
    {
        std::lock_guard<std::mutex> guard(m_deviceLock);
        m_openDevice = nullptr;
        m_handle = nullptr;
    }
    m_endpointPointers.clear();
    // Endpoints are set aside, not destroyed, so a call still running in one of them on another
    // thread keeps a live object.
    RetireEndpoints();
    EndPoints = nullptr;
    ControlEndPt = nullptr;
    if (m_device)
        m_device->Close();
    m_device.reset();
    VendorID = 0;
    ProductID = 0;
    SerialNumber.Empty();
}

// The returned pointer keeps the device alive even if another thread closes this object while the
// caller is using it.
std::shared_ptr<platform::usb::Device> CCyUSBDevice::OpenedDevice() const {
    std::shared_ptr<platform::usb::Device> device;
    {
        std::lock_guard<std::recursive_mutex> open(m_openLock);
        device = m_device;
    }
    return device != nullptr && device->IsOpen() ? device : nullptr;
}

bool CCyUSBDevice::IsOpen() const { return OpenedDevice() != nullptr; }

HANDLE CCyUSBDevice::DeviceHandle() const {
    std::lock_guard<std::mutex> guard(const_cast<std::mutex&>(m_deviceLock));
    return m_handle;
}

bool CCyUSBDevice::Reset() {
    std::shared_ptr<platform::usb::Device> const device = OpenedDevice();
    return device != nullptr && device->ResetPort();
}

// The cycle's removal notice may close this object meanwhile; the device stays alive here.
bool CCyUSBDevice::ReConnect() {
    std::shared_ptr<platform::usb::Device> const device = OpenedDevice();
    return device != nullptr && device->CyclePort();
}

bool CCyUSBDevice::SetAltIntfc(UCHAR setting) {
    std::shared_ptr<platform::usb::Device> const device = OpenedDevice();
    if (device == nullptr || !device->SetAltSetting(setting))
        return false;
    std::lock_guard<std::recursive_mutex> open(m_openLock);
    // Closed or opened anew meanwhile: the endpoints are those of that opening.
    if (m_device != device)
        return false;
    MakeEndpoints();
    return true;
}

bool CCyUSBDevice::IoControl(DWORD code, void* buffer, DWORD, DWORD outputSize, DWORD& returned) {
    returned = 0;
    std::shared_ptr<platform::usb::Device> const device = OpenedDevice();
    if (code != IOCTL_ADAPT_GET_CURRENT_FRAME || buffer == nullptr || outputSize < 4 || device == nullptr)
        return false;
    int const frame = device->FrameNumber();
    if (frame < 0)
        return false;
    uint32_t const value = static_cast<uint32_t>(frame);
    // Copied bytewise, so the caller's buffer needs no particular alignment.
    std::memcpy(buffer, &value, 4);
    returned = 4;
    return true;
}

void CCyUSBDevice::RetireEndpoints() {
    for (auto& endpoint : m_endpoints)
        m_retired.push_back(std::move(endpoint));
    m_endpoints.clear();
}

void CCyUSBDevice::MakeEndpoints() {
    m_endpointPointers.clear();
    RetireEndpoints();
    auto control = std::make_unique<CCyControlEndPoint>(m_device);
    ControlEndPt = control.get();
    m_endpoints.push_back(std::move(control));
    for (platform::usb::EndpointDescriptor const& descriptor : m_device->Endpoints()) {
        // The low two bits are the transfer type: 1 is isochronous, 3 is interrupt, and the rest
        // is handled as bulk. Attributes 0x05 give 0x05 & 3 = 1.
        switch (descriptor.attributes & 3) {
        case 1: m_endpoints.push_back(std::make_unique<CCyIsocEndPoint>(m_device, descriptor)); break;
        case 3: m_endpoints.push_back(std::make_unique<CCyInterruptEndPoint>(m_device, descriptor)); break;
        default: m_endpoints.push_back(std::make_unique<CCyBulkEndPoint>(m_device, descriptor)); break;
        }
    }
    // Filled after all endpoints are made, with the control endpoint at index 0. EndPoints points
    // into this vector and is valid only until the next rebuild or Close.
    for (auto const& endpoint : m_endpoints)
        m_endpointPointers.push_back(endpoint.get());
    EndPoints = m_endpointPointers.data();
}

void CCyUSBDevice::Notify(platform::usb::Device* device, bool arrived) {
    if (arrived) {
        DEV_BROADCAST_HDR header{sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_DEVICEINTERFACE, 0};
        SendMessageW(m_window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&header));
        return;
    }
    HANDLE handle = nullptr;
    {
        // The handle is copied out and the lock released before the message is sent, because the
        // window's handler may call back into this object, for instance to CloseIfOpenAs, which
        // needs the same non-recursive lock.
        std::lock_guard<std::mutex> guard(m_deviceLock);
        if (device != nullptr && device == m_openDevice)
            handle = m_handle;
    }
    if (handle != nullptr) {
        // The notice can live on the stack because SendMessageW returns only after the window has
        // handled it.
        DEV_BROADCAST_HANDLE notice{sizeof(DEV_BROADCAST_HANDLE), DBT_DEVTYP_HANDLE, 0, handle};
        SendMessageW(m_window, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&notice));
        return;
    }
    DEV_BROADCAST_HDR header{sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_DEVICEINTERFACE, 0};
    SendMessageW(m_window, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&header));
}
