#include "usb-io/UsbIo.h"

#include "Bellcove/PrWin.h"

#include "Fundrel/CriticalSection.h"

#include "platform/core/CodePage.h"
#include "platform/core/Thread.h"
#include "platform/core/Time.h"
#include "platform/core/WindowMessages.h"

#include <algorithm>

namespace {

// The notices, posted to the window by its own device-change handler.
constexpr UINT kArrivalNotice = WM_APP + 0x121;
constexpr UINT kRemovalNotice = WM_APP + 0x122;

}  // namespace

bool CUsbIo::CSerialOrder::operator()(CString const& a, CString const& b) const {
    return platform::WideToUtf16(a.GetString()) < platform::WideToUtf16(b.GetString());
}

CUsbIo::CDummyWnd::CDummyWnd(std::function<void()> arrival, std::function<void(void*)> removal)
    : m_arrival(std::move(arrival)), m_removal(std::move(removal)) {
    CreateEx(0, L"UsbIoDummyWindowClass", L"UsbIoDummyWindow", WS_DISABLED, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

CUsbIo::CDummyWnd::~CDummyWnd() {
    if (m_hWnd != nullptr)
        DestroyWindow();
}

LRESULT CUsbIo::CDummyWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICECHANGE) {
        auto const* header = reinterpret_cast<DEV_BROADCAST_HDR const*>(lParam);
        switch (wParam) {
        case DBT_DEVICEARRIVAL:
            TRACE(L"DEVICEARRIVAL\n");
            // Every kit device of the object tells of an arrival; one rescan serves them all.
            if (!m_arrivalPending.exchange(true))
                PostMessage(kArrivalNotice);
            break;
        case 0x8001: TRACE(L"DEVICEQUERYREMOVE\n"); break;
        case 0x8002: TRACE(L"DEVICEQUERYREMOVEFAILED\n"); break;
        case 0x8003: TRACE(L"DEVICEREMOVEPENDING\n"); break;
        case DBT_DEVICEREMOVECOMPLETE:
            if (header != nullptr && header->dbch_devicetype == DBT_DEVTYP_HANDLE) {
                TRACE(L"DEVICEREMOVECOMPLETE\n");
                auto const* notice = reinterpret_cast<DEV_BROADCAST_HANDLE const*>(lParam);
                PostMessage(kRemovalNotice, 0, reinterpret_cast<LPARAM>(notice->dbch_handle));
            }
            break;
        default: break;
        }
    } else if (message == kArrivalNotice) {
        m_arrivalPending.store(false);
        if (m_arrival)
            m_arrival();
        return 0;
    } else if (message == kRemovalNotice) {
        if (m_removal)
            m_removal(reinterpret_cast<void*>(lParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CUsbIo::CUsbIo()
    : m_window(std::make_unique<CDummyWnd>([this] { OnArrival(); }, [this](void* handle) { OnRemoval(handle); })) {
    m_enumeration = std::make_unique<CCyUSBDevice>(m_window->GetSafeHwnd(), CYUSBDRV_GUID, true);
    GetDevices();
}

CUsbIo::~CUsbIo() {
    StopEverything();
    Registry registry;
    {
        CCriticalSectionLock guard(m_registryLock);
        registry.swap(m_registry);
    }
    for (auto& [serial, entry] : registry)
        if (entry.device)
            Destroy(std::move(entry.device), entry.lock);
    {
        std::lock_guard<std::mutex> guard(m_enumerationLock);
        m_enumeration.reset();
    }
    m_window.reset();
}

void CUsbIo::Destroy(std::unique_ptr<CUsbDevice> device, std::shared_ptr<CBoxLock> const& lock) {
    if (!device)
        return;
    {
        // Delivery may call the client, and callers may wait for the worker, all under the lock
        // held for reading: end and wake them first.
        CReadLockGuard reading(*lock);
        device->Retire();
    }
    CWriteLockGuard writing(*lock);
    lock->deviceGone.store(true);
    device.reset();
}

size_t CUsbIo::GetDevices() {
    Registry fresh;
    {
        std::lock_guard<std::mutex> guard(m_enumerationLock);
        for (int pass = 0; pass < 2; ++pass) {
            bool failed = false;
            UCHAR const count = m_enumeration->DeviceCount();
            for (UCHAR index = 0; index < count; ++index) {
                if (!m_enumeration->Open(index)) {
                    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                                  L"CUsbIo::GetDevices(): Open failed. Trying to reset device %u of %u.\n",
                                  static_cast<unsigned>(index), static_cast<unsigned>(count));
                    m_enumeration->Reset();
                    if (!m_enumeration->Open(index)) {
                        PrWin::Output(L"CUsbIo::GetDevices(): Still failed, trying to reconnect the device\n",
                                      PrWin::CatInternal, PrWin::StyleLine);
                        m_enumeration->ReConnect();
                        fresh.clear();
                        failed = true;
                        break;
                    }
                }
                if (m_enumeration->VendorID != kVendor || m_enumeration->ProductID != kProduct)
                    continue;
                CString const serial = m_enumeration->SerialNumber;
                if (fresh.emplace(serial, CBoxEntry{}).second) {
                    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Opened device '%s' successfully\n",
                                  serial.GetString());
                } else {
                    PrWin::Output(L"CUsbIo::GetDevices(): There are multiple VYR' with serial '" + serial +
                                      L"' connected\n",
                                  PrWin::CatInternal, PrWin::StyleStandard);
                }
            }
            if (!failed)
                break;
            if (pass == 1)
                PrWin::Output(L"CUsbIo::GetDevices(): giving up.\n", PrWin::CatInternal, PrWin::StyleLine);
        }
        m_enumeration->Close();
    }
    std::vector<std::pair<std::unique_ptr<CUsbDevice>, std::shared_ptr<CBoxLock>>> gone;
    size_t found = 0;
    {
        CCriticalSectionLock guard(m_registryLock);
        for (auto& [serial, entry] : fresh) {
            auto old = m_registry.find(serial);
            if (old != m_registry.end() && old->second.device) {
                entry.device = std::move(old->second.device);
                entry.lock = old->second.lock;
                entry.closeRequest = old->second.closeRequest;
            }
        }
        for (auto& [serial, entry] : m_registry)
            if (entry.device)
                gone.emplace_back(std::move(entry.device), entry.lock);
        m_registry.swap(fresh);
        found = m_registry.size();
    }
    // Devices of boxes that are gone: destroyed outside the registry lock, so that a delivery
    // that calls the client can end.
    for (auto& [device, lock] : gone)
        Destroy(std::move(device), lock);
    return found;
}

std::vector<CString> CUsbIo::device_serials() {
    std::vector<CString> serials;
    serials.reserve(8);
    CCriticalSectionLock guard(m_registryLock);
    for (auto const& [serial, entry] : m_registry)
        serials.push_back(serial);
    return serials;
}

bool CUsbIo::set_client(CUsbIoClient* client, CThreadHead* delivery) {
    m_client.store(client);
    m_delivery.store(delivery);
    return true;
}

CUsbIo::Copy CUsbIo::Find(CString const& serial) {
    CCriticalSectionLock guard(m_registryLock);
    auto found = m_registry.find(serial);
    if (found == m_registry.end() || !found->second.device)
        return {};
    return {found->second.device.get(), found->second.lock};
}

std::vector<CUsbIo::Copy> CUsbIo::OpenBoxes() {
    std::vector<Copy> boxes;
    CCriticalSectionLock guard(m_registryLock);
    for (auto const& [serial, entry] : m_registry)
        if (entry.device)
            boxes.push_back({entry.device.get(), entry.lock});
    return boxes;
}

bool CUsbIo::open_device(CString const& serial) {
    ASSERT(m_delivery.load() != nullptr);
    std::shared_ptr<CBoxLock> lock;
    CUsbDevice* device = nullptr;
    size_t others = 0;
    {
        CCriticalSectionLock guard(m_registryLock);
        auto found = m_registry.find(serial);
        if (found == m_registry.end())
            return false;
        lock = found->second.lock;
        device = found->second.device.get();
        for (auto const& [key, entry] : m_registry)
            if (entry.device && key != serial)
                ++others;
    }
    // One wait of the worker takes at most 64 handles.
    if (others >= kMaxOpenBoxes) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CUsbIo::open_device(): Box '%s' not opened: %u boxes are open, as many as one worker serves\n",
                      serial.GetString(), kMaxOpenBoxes);
        return false;
    }
    if (device == nullptr) {
        auto made = std::make_unique<CUsbDevice>(
            serial,
            [this, serial](unsigned char const* data, unsigned length, unsigned endpoint) {
                OnData(serial, data, length, endpoint);
            },
            m_window->GetSafeHwnd());
        if (!made->Open(kVendor, kProduct, kAltSetting))
            return false;
        CCriticalSectionLock guard(m_registryLock);
        auto found = m_registry.find(serial);
        // A rescan that dropped the box, or another open that came first: this one gives way.
        if (found == m_registry.end() || found->second.device) {
            made->ReleaseMutex();
            return false;
        }
        device = made.get();
        lock = found->second.lock;
        found->second.device = std::move(made);
    }
    bool made = false;
    {
        // The worker reads the endpoint slots under the lock held for reading: they are made
        // under it held for writing.
        CWriteLockGuard writing(*lock);
        if (lock->deviceGone.load())
            return false;
        made = device->Open(kVendor, kProduct, kAltSetting) &&
               device->CreateEndpoints(BuiltInEndpointTable(), m_delivery.load());
    }
    if (!made)
        return false;
    StartWorker();
    return true;
}

void CUsbIo::StartWorker() {
    if (ThreadHasTerminated()) {
        Launch(L"CUsbIo");
        SetThreadPriority(ThreadHandle(), THREAD_PRIORITY_HIGHEST);
    } else {
        m_inputEvent.SetEvent();
    }
}

bool CUsbIo::RequestClose(CString const& serial) {
    {
        CCriticalSectionLock guard(m_registryLock);
        auto found = m_registry.find(serial);
        if (found != m_registry.end() && found->second.device) {
            CReadLockGuard reading(*found->second.lock);
            found->second.device->ReleaseMutex();
            found->second.closeRequest = true;
        }
    }
    m_inputEvent.SetEvent();
    return true;
}

bool CUsbIo::close_device(CString const& serial) {
    m_closeDone.ResetEvent();
    RequestClose(serial);
    // A pass that collected before the request came ends too: wait on until the request was
    // taken (or the box went), within the one wait.
    DWORD const start = GetTickCount();
    for (;;) {
        DWORD const spent = GetTickCount() - start;
        if (spent >= kCloseWaitMs || WaitForSingleObject(m_closeDone, kCloseWaitMs - spent) != WAIT_OBJECT_0) {
            TRACE(L"CUsbIo::close_device: Closing device failed\n");
            return false;
        }
        CCriticalSectionLock guard(m_registryLock);
        auto found = m_registry.find(serial);
        if (found == m_registry.end() || !found->second.closeRequest)
            break;
    }
    {
        CCriticalSectionLock guard(m_registryLock);
        for (auto const& [key, entry] : m_registry)
            if (entry.device)
                return true;
    }
    StopEverything();
    return true;
}

UINT CUsbIo::Thread() {
    std::vector<HANDLE> handles;
    handles.reserve(258);
    for (;;) {
        std::vector<Copy> const boxes = OpenBoxes();
        for (Copy const& box : boxes) {
            CReadLockGuard reading(*box.lock);
            if (!box.lock->deviceGone.load())
                box.device->ServiceEndpoints();
        }
        handles.clear();
        handles.push_back(PleaseExitEvent());
        handles.push_back(m_inputEvent);
        for (Copy const& box : boxes) {
            CReadLockGuard reading(*box.lock);
            if (!box.lock->deviceGone.load())
                box.device->AddWaitHandles(handles);
        }
        DWORD const result =
            WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);

        std::vector<std::pair<std::unique_ptr<CUsbDevice>, std::shared_ptr<CBoxLock>>> closing;
        {
            CCriticalSectionLock guard(m_registryLock);
            for (auto& [serial, entry] : m_registry) {
                if (!entry.closeRequest)
                    continue;
                entry.closeRequest = false;
                closing.emplace_back(std::move(entry.device), entry.lock);
            }
        }
        for (auto& [device, lock] : closing)
            Destroy(std::move(device), lock);
        m_closeDone.SetEvent();

        if (result == WAIT_OBJECT_0) {
            for (Copy const& box : OpenBoxes()) {
                CReadLockGuard reading(*box.lock);
                if (!box.lock->deviceGone.load())
                    box.device->AbortEndpoints();
            }
            return 0;
        }
    }
}

void CUsbIo::OnArrival() {
    GetDevices();
    std::vector<CString> arrived;
    {
        CCriticalSectionLock guard(m_registryLock);
        for (auto const& [serial, entry] : m_registry)
            if (!entry.device)
                arrived.push_back(serial);
    }
    if (CUsbIoClient* client = m_client.load())
        for (CString const& serial : arrived)
            client->on_device_arrived(serial);
}

void CUsbIo::OnRemoval(void* handle) {
    CString serial;
    bool found = false;
    {
        CCriticalSectionLock guard(m_registryLock);
        for (auto const& [key, entry] : m_registry) {
            if (entry.device && handle != nullptr && entry.device->Handle() == handle) {
                serial = key;
                found = true;
                break;
            }
        }
    }
    if (!found)
        return;
    RequestClose(serial);
    if (CUsbIoClient* client = m_client.load())
        client->on_device_removed(serial);
}

void CUsbIo::OnData(CString const& serial, unsigned char const* data, unsigned length, unsigned endpoint) {
    if (CUsbIoClient* client = m_client.load())
        client->on_data(data, length, serial, endpoint);
}

int CUsbIo::write_data(unsigned char const* data, unsigned length, CString const& serial, unsigned endpoint) {
    Copy const box = Find(serial);
    if (box.device == nullptr)
        return kNoBox;
    CReadLockGuard reading(*box.lock);
    if (box.lock->deviceGone.load())
        return kNoBox;
    return box.device->Write(data, length, endpoint);
}

int CUsbIo::read_data(unsigned char* buffer, unsigned length, CString const& serial, unsigned endpoint) {
    Copy const box = Find(serial);
    if (box.device == nullptr)
        return 0;
    CReadLockGuard reading(*box.lock);
    if (box.lock->deviceGone.load())
        return 0;
    return box.device->Read(buffer, length, endpoint);
}

int CUsbIo::current_frame(CString const& serial) {
    Copy const box = Find(serial);
    if (box.device == nullptr)
        return -1;
    CReadLockGuard reading(*box.lock);
    if (box.lock->deviceGone.load())
        return -1;
    return box.device->CurrentFrame();
}

bool CUsbIo::reset_device(CString const& serial) {
    Copy const box = Find(serial);
    if (box.device == nullptr)
        return false;
    {
        CReadLockGuard reading(*box.lock);
        if (box.lock->deviceGone.load())
            return false;
        box.device->Retire();
    }
    CWriteLockGuard writing(*box.lock);
    if (box.lock->deviceGone.load())
        return false;
    return box.device->ResetAndReconnect();
}

bool CUsbIo::StopEverything() {
    bool result = Terminate();
    // A client thread may still use a device for reading: closing its endpoints waits for it.
    for (Copy const& box : OpenBoxes()) {
        {
            CReadLockGuard reading(*box.lock);
            if (box.lock->deviceGone.load())
                continue;
            box.device->Retire();
        }
        CWriteLockGuard writing(*box.lock);
        if (!box.lock->deviceGone.load() && !box.device->Close())
            result = false;
    }
    return result;
}

bool CUsbIo::reset_all_devices() {
    for (Copy const& box : OpenBoxes()) {
        CReadLockGuard reading(*box.lock);
        if (!box.lock->deviceGone.load())
            box.device->ReleaseMutex();
    }
    m_inputEvent.SetEvent();
    StopEverything();
    bool result = true;
    std::lock_guard<std::mutex> guard(m_enumerationLock);
    UCHAR const count = m_enumeration->DeviceCount();
    for (UCHAR index = 0; index < count; ++index) {
        m_enumeration->Open(index);
        TRACE(L"Trying to reset/reconnect device with serial '%s'\n", m_enumeration->SerialNumber.GetString());
        m_enumeration->Reset();
        if (!m_enumeration->ReConnect())
            result = false;
    }
    m_enumeration->Close();
    return result;
}
