#include "usb-interface/UsbIo.h"

#include "usb-interface/Fx2Loader.h"

#include "Bellcove/PrWin.h"

#include "platform/core/Thread.h"
#include "platform/core/Time.h"

namespace {

// Waiting for a worker that still delivers from a dropped set, at most.
constexpr int kDeliveryWaitMs = 5000;

}  // namespace

CUsbIo::CEndpoints::CEndpoints(CUsbIo& owner) : m_owner(owner), m_device(owner.m_device->DeviceHandle()) {
    m_owner.m_liveSets.fetch_add(1);
}

CUsbIo::CEndpoints::~CEndpoints() {
    for (auto& endpoint : m_endpoints)
        endpoint.reset();
    // A device opened again since this set was made is not this set's to close.
    m_owner.m_device->CloseIfOpenAs(m_device);
    // Last: the owner may go as soon as this is seen.
    m_owner.m_liveSets.fetch_sub(1);
}

CUsbEndpoint* CUsbIo::CEndpoints::At(unsigned slot) const {
    std::lock_guard<std::mutex> guard(m_owner.m_setLock);
    return slot < kSlots ? m_endpoints[slot].get() : nullptr;
}

std::vector<CUsbEndpoint*> CUsbIo::Filed(CEndpoints const& set) const {
    std::vector<CUsbEndpoint*> endpoints;
    std::lock_guard<std::mutex> guard(m_setLock);
    for (auto const& endpoint : set.m_endpoints)
        if (endpoint)
            endpoints.push_back(endpoint.get());
    return endpoints;
}

CUsbIo::CUsbIo(HWND window) : m_device(std::make_unique<CCyUSBDevice>(window, CYUSBDRV_GUID, true)) {
    m_device->Reset();
    m_device->Close();
}

CUsbIo::~CUsbIo() {
    stop();
    DropEndpoints();
    for (int waited = 0; m_liveSets.load() != 0 && waited < kDeliveryWaitMs; ++waited)
        Sleep(1);
    if (m_liveSets.load() != 0) {
        // A delivery still holds endpoints that use the device: it is left to that delivery
        // rather than freed under it.
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine,
                      L"CUsbIo: a delivery outlived the interface; its device is not freed\n");
        static_cast<void>(m_device.release());
        return;
    }
    m_device.reset();
}

unsigned CUsbIo::Slot(int number, int direction) {
    if (number == 0)
        return 0;
    return direction == 1 ? 2u * number : 2u * number - 1;
}

unsigned CUsbIo::SlotOfAddress(int address) {
    if (address == 0)
        return 0;
    unsigned const number = static_cast<unsigned>(address) & ~0x50u;
    // Addresses that name no endpoint 1 to 15 get no slot.
    if (address < 0 || number < 1 || number > 15)
        return kSlots;
    return (static_cast<unsigned>(address) & 0x50u) != 0 ? 2 * number : 2 * number - 1;
}

std::shared_ptr<CUsbIo::CEndpoints> CUsbIo::Endpoints() const {
    std::lock_guard<std::mutex> guard(m_setLock);
    return m_set;
}

void CUsbIo::DropEndpoints() {
    std::shared_ptr<CEndpoints> dropped;
    {
        std::lock_guard<std::mutex> guard(m_setLock);
        dropped = std::move(m_set);
    }
}

CUsbEndpoint* CUsbIo::EndpointAt(unsigned slot) const {
    std::shared_ptr<CEndpoints> set = Endpoints();
    return set ? set->At(slot) : nullptr;
}

bool CUsbIo::HasEndpoints() const { return Endpoints() != nullptr; }

bool CUsbIo::open(int vendor, int product, CString const& serial, int altSetting) {
    if (m_device->IsOpen() && m_device->SerialNumber == serial)
        return true;
    UCHAR const count = m_device->DeviceCount();
    if (m_device->IsOpen())
        m_device->Reset();
    // The transfer thread never sees the set it serves go.
    if (!stop())
        return false;
    m_device->Close();
    bool found = false;
    for (UCHAR i = 0; i < count && !found; ++i)
        found = m_device->Open(i) && m_device->VendorID == vendor && m_device->ProductID == product &&
                (serial.IsEmpty() || m_device->SerialNumber == serial);
    if (!found) {
        m_device->Close();
        return false;
    }
    select_alt_interface(altSetting);
    std::lock_guard<std::mutex> guard(m_setLock);
    m_set = std::make_shared<CEndpoints>(*this);
    return true;
}

bool CUsbIo::add_endpoint(int number, int transferType, int direction, uint32_t queueLength, uint32_t blockLength,
                          CThreadHead* head, CUsbEndpoint::Receiver receiver) {
    std::shared_ptr<CEndpoints> set = Endpoints();
    if (!set)
        return false;
    if (number < 0 || number > 15 || (number == 0 && direction != 2) || direction < 0 || direction > 1) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CUsbIo::add_endpoint(): Endpoint %d of direction %d has no endpoint class\n", number,
                      direction);
        return false;
    }
    unsigned const slot = Slot(number, direction);
    // The transfer thread may be using the endpoint in the slot.
    if (set->At(slot) != nullptr) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CUsbIo::add_endpoint(): Endpoint %d of direction %d is there already\n", number, direction);
        return false;
    }
    std::unique_ptr<CUsbEndpoint> endpoint;
    if (direction == 0)
        endpoint = std::make_unique<CUsbQueuedHostOutputEndpoint>();
    else if (queueLength > 0)
        endpoint = std::make_unique<CUsbQueuedHostInputEndpoint>();
    else
        endpoint = std::make_unique<CUsbDirectHostInputEndpoint>();
    auto notify = [this, slot] { deliver(slot); };
    if (!endpoint->Create(number, transferType, direction, *m_device, queueLength, blockLength, head,
                          std::move(receiver), notify))
        return false;
    {
        std::lock_guard<std::mutex> guard(m_setLock);
        set->m_endpoints[slot] = std::move(endpoint);
    }
    // A running thread starts serving the endpoint now, not at the next event of another one.
    m_inputEvent.SetEvent();
    return true;
}

void CUsbIo::start() {
    Launch(L"CUsbIo");
    // Without the right to raise it, the thread keeps its priority; said once.
    if (!SetThreadPriority(ThreadHandle(), THREAD_PRIORITY_HIGHEST) && !m_priorityReported) {
        m_priorityReported = true;
        PrWin::Output(L"CUsbIo::start(): The transfer thread runs at normal priority\n", PrWin::CatInternal,
                      PrWin::StyleWarning);
    }
}

bool CUsbIo::stop() {
    if (!Terminate())
        return false;
    DropEndpoints();
    return true;
}

bool CUsbIo::stop_if_device(HANDLE device) {
    if (device == nullptr || device != m_device->DeviceHandle())
        return false;
    return stop();
}

int CUsbIo::write(unsigned char const* data, uint32_t length, unsigned slot, bool hold) {
    std::shared_ptr<CEndpoints> set = Endpoints();
    CUsbEndpoint* endpoint = set ? set->At(slot) : nullptr;
    if (endpoint == nullptr || endpoint->Direction() != 0)
        return kNoEndpoint;
    return endpoint->WriteData(data, length, hold);
}

void CUsbIo::read(unsigned char* buffer, uint32_t& length, unsigned slot) {
    std::shared_ptr<CEndpoints> set = Endpoints();
    CUsbEndpoint* endpoint = set ? set->At(slot) : nullptr;
    if (endpoint != nullptr && endpoint->Direction() == 1)
        endpoint->ReadData(buffer, length);
    else
        length = 0;
    if (CUsbEndpoint* output = set ? set->At(slot == 0 ? 0 : slot - 1) : nullptr)
        output->ReleaseOutput();
}

bool CUsbIo::endpoint_failed(unsigned slot) {
    std::shared_ptr<CEndpoints> set = Endpoints();
    CUsbEndpoint* endpoint = set ? set->At(slot) : nullptr;
    return endpoint != nullptr && endpoint->TakeErrorFlag();
}

int CUsbIo::usb_frame() {
    if (!m_device->IsOpen())
        return -1;
    uint32_t frame = 0;
    DWORD returned = 0;
    if (!m_device->IoControl(IOCTL_ADAPT_GET_CURRENT_FRAME, &frame, sizeof frame, sizeof frame, returned) ||
        returned != sizeof frame)
        return -1;
    return static_cast<int>(frame);
}

int CUsbIo::reconnect() {
    m_device->Reset();
    return m_device->ReConnect() ? 1 : 0;
}

bool CUsbIo::program_eeprom(std::vector<std::string> const& loader, std::vector<uint8_t> const& image) {
    if (!m_device || loader.empty())
        return false;
    CFx2Loader fx2(loader);
    return fx2.ProgramEeprom(*m_device, image);
}

bool CUsbIo::select_alt_interface(int setting) { return m_device->SetAltIntfc(static_cast<UCHAR>(setting)); }

void CUsbIo::deliver(unsigned slot) {
    std::shared_ptr<CEndpoints> set = Endpoints();
    if (CUsbEndpoint* endpoint = set ? set->At(slot) : nullptr)
        endpoint->DeliverReceived();
}

UINT CUsbIo::Thread() {
    std::vector<HANDLE> handles;
    handles.reserve(2 + 2 * kSlots);
    for (;;) {
        std::shared_ptr<CEndpoints> set = Endpoints();
        std::vector<CUsbEndpoint*> const endpoints = set ? Filed(*set) : std::vector<CUsbEndpoint*>{};
        for (CUsbEndpoint* endpoint : endpoints)
            endpoint->ServiceTransfers();
        handles.clear();
        handles.push_back(PleaseExitEvent());
        handles.push_back(m_inputEvent);
        for (CUsbEndpoint* endpoint : endpoints)
            endpoint->AddWaitHandles(handles);
        DWORD const result =
            WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
        if (result == WAIT_OBJECT_0) {
            for (CUsbEndpoint* endpoint : endpoints)
                endpoint->AbortTransfers();
            return 0;
        }
    }
}
