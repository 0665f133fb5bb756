#include "usb-io/UsbDevice.h"

#include "platform/core/Sync.h"

CString CVyrMutex::MutexName(CString const& serial) { return CString(L"Brenlo.Sonvara.VyrBox.") + serial; }

CUsbEndpointTable const& BuiltInEndpointTable() {
    static CUsbEndpointTable const table = {{
        {6, 2, 0, 60, 16384},
        {2, 2, 1, 20, 0},
        {1, 2, 1, 5, 0},
        {1, 2, 0, 0, 0},
        {4, 2, 1, 0, 0},
        {0, 0, 2, 0, 0},
        {0, 0, 2, 0, 0},
        {0, 0, 2, 0, 0},
        {0, 0, 2, 0, 0},
        {0, 0, 2, 0, 0},
        {0, 0, 2, 0, 0},
        {0, 0, 2, 0, 0},
        {0, 0, 2, 0, 0},
        {0, 0, 2, 0, 0},
        {0, 0, 2, 0, 0},
        {0, 0, 2, 0, 0},
    }};
    return table;
}

CUsbDevice::CUsbDevice(CString const& serial, DataCallback callback, HWND window)
    : m_serial(serial), m_callback(std::move(callback)),
      m_kit(std::make_unique<CCyUSBDevice>(window, CYUSBDRV_GUID, true)) {
    m_kit->Close();
}

CUsbDevice::~CUsbDevice() { Close(); }

bool CUsbDevice::IsOpen() const { return HandleValid() && m_kit->SerialNumber == m_serial; }

bool CUsbDevice::Open(uint16_t vendor, uint16_t product, uint8_t altSetting) {
    if (IsOpen())
        return true;
    UCHAR const count = m_kit->DeviceCount();
    bool found = false;
    for (UCHAR index = 0; index < count && !found; ++index)
        found = m_kit->Open(index) && m_kit->VendorID == vendor && m_kit->ProductID == product &&
                m_kit->SerialNumber == m_serial;
    // A failed open leaves the kit device closed, so that IsOpen never reports a box whose
    // mutex is not held.
    if (!found) {
        m_kit->Close();
        return false;
    }
    if (!m_mutex.Create(CVyrMutex::MutexName(m_serial), 0) || !m_mutex.Lock()) {
        m_kit->Close();
        return false;
    }
    m_mutexHeld = true;
    m_kit->Reset();
    if (!m_kit->SetAltIntfc(altSetting)) {
        ReleaseMutex();
        m_kit->Close();
        return false;
    }
    return true;
}

bool CUsbDevice::ReleaseMutex() {
    if (!m_mutexHeld)
        return true;
    m_mutexHeld = false;
    return m_mutex.Release();
}

bool CUsbDevice::CreateEndpoints(CUsbEndpointTable const& table, CThreadHead* delivery) {
    if (m_endpointsMade)
        return m_endpointsResult;
    bool result = true;
    for (CUsbEndpointRow const& row : table) {
        if (row.number == 0)
            continue;
        unsigned const number = row.number;
        auto callback = [this, number](unsigned char const* data, unsigned length) {
            OnEndpointData(data, length, number);
        };
        if (!CreateEndpoint(row, callback, delivery))
            result = false;
    }
    m_endpointsMade = true;
    m_endpointsResult = result;
    return result;
}

bool CUsbDevice::CreateEndpoint(CUsbEndpointRow const& row, CUsbQueuedHostInputEndpoint::DataCallback callback,
                                CThreadHead* delivery) {
    if (row.number >= kSlots)
        return false;
    UCHAR const address = static_cast<UCHAR>(row.direction == 0 ? (row.number | 0x80) : row.number);
    CCyUSBEndPoint* kit = nullptr;
    UCHAR const count = m_kit->EndPointCount();
    for (UCHAR i = 0; i < count && kit == nullptr; ++i) {
        CCyUSBEndPoint* candidate = m_kit->EndPoints[i];
        if (candidate->Address == address && candidate->Attributes == static_cast<UCHAR>(row.type))
            kit = candidate;
    }
    if (kit == nullptr)
        return false;
    auto& slot = m_slots[row.number];
    if (row.direction == 1) {
        if (row.queueLength != 0)
            slot.second = std::make_unique<CUsbQueuedHostOutputEndpoint>(kit, row.queueLength);
        else
            slot.second = std::make_unique<CUsbDirectHostOutputEndpoint>(kit);
    } else if (row.direction == 0) {
        if (row.queueLength != 0) {
            ASSERT(delivery != nullptr);
            auto endpoint = std::make_unique<CUsbQueuedHostInputEndpoint>(kit, row.queueLength, row.blockLength,
                                                                          std::move(callback), delivery);
            m_queuedInputs.push_back(endpoint.get());
            slot.first = std::move(endpoint);
        } else {
            slot.first = std::make_unique<CUsbDirectHostInputEndpoint>(kit);
        }
    } else {
        ASSERT(false);
    }
    return true;
}

void CUsbDevice::OnEndpointData(unsigned char const* data, unsigned length, unsigned endpoint) {
    if (m_callback)
        m_callback(data, length, endpoint);
}

CUsbEndpoint* CUsbDevice::InputEndpoint(unsigned number) const {
    return number < kSlots ? m_slots[number].first.get() : nullptr;
}

CUsbEndpoint* CUsbDevice::OutputEndpoint(unsigned number) const {
    return number < kSlots ? m_slots[number].second.get() : nullptr;
}

int CUsbDevice::Write(unsigned char const* data, unsigned length, unsigned endpoint) {
    CUsbEndpoint* output = OutputEndpoint(endpoint);
    return output != nullptr ? output->WriteData(data, length) : 2;
}

int CUsbDevice::Read(unsigned char* buffer, unsigned length, unsigned endpoint) {
    CUsbEndpoint* input = InputEndpoint(endpoint);
    return input != nullptr ? input->ReadData(buffer, length) : 0;
}

int CUsbDevice::CurrentFrame() {
    uint32_t frame = 0;
    DWORD returned = 0;
    if (!HandleValid() ||
        !m_kit->IoControl(IOCTL_ADAPT_GET_CURRENT_FRAME, &frame, sizeof frame, sizeof frame, returned) ||
        returned != sizeof frame)
        return -1;
    return static_cast<int>(frame);
}

HANDLE CUsbDevice::Handle() const { return m_kit->DeviceHandle(); }

void CUsbDevice::ServiceEndpoints() {
    for (auto& [input, output] : m_slots) {
        if (input)
            input->ServiceTransfers();
        if (output)
            output->ServiceTransfers();
    }
}

void CUsbDevice::AddWaitHandles(std::vector<HANDLE>& handles) {
    if (!HandleValid())
        return;
    for (auto& [input, output] : m_slots) {
        if (input)
            input->AddWaitHandles(handles);
        if (output)
            output->AddWaitHandles(handles);
    }
}

void CUsbDevice::AbortEndpoints() {
    for (auto& [input, output] : m_slots) {
        if (input)
            input->AbortTransfers();
        if (output)
            output->AbortTransfers();
    }
}

void CUsbDevice::Retire() {
    for (CUsbQueuedHostInputEndpoint* endpoint : m_queuedInputs)
        endpoint->StopDelivery();
    for (auto& [input, output] : m_slots) {
        if (input)
            input->Shutdown();
        if (output)
            output->Shutdown();
    }
}

bool CUsbDevice::DestroyEndpoints() {
    if (HandleValid())
        AbortEndpoints();
    m_queuedInputs.clear();
    for (auto& [input, output] : m_slots) {
        input.reset();
        output.reset();
    }
    m_endpointsMade = false;
    m_endpointsResult = false;
    return true;
}

bool CUsbDevice::Close() {
    DestroyEndpoints();
    if (HandleValid())
        m_kit->Close();
    return ReleaseMutex();
}

bool CUsbDevice::ResetAndReconnect() {
    DestroyEndpoints();
    m_kit->Reset();
    bool const reconnected = m_kit->ReConnect();
    m_kit->Close();
    return reconnected;
}
