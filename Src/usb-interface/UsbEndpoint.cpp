#include "usb-interface/UsbEndpoint.h"

#include "module-framework/ThreadHead.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kTransferGrain = 512;
constexpr size_t kBufferAlignment = 16;

}  // namespace

void CCypressDataTransfer::AlignedFree::operator()(unsigned char* p) const { std::free(p); }

CCypressDataTransfer::CCypressDataTransfer(CCyUSBEndPoint* endpoint, uint32_t capacity)
    : m_endpoint(endpoint), m_buffer(static_cast<unsigned char*>(std::aligned_alloc(kBufferAlignment, capacity))),
      m_capacity(capacity) {
    if (!m_buffer)
        throw std::bad_alloc();
    m_overlapped.hEvent = m_event;
}

CCypressDataTransfer::~CCypressDataTransfer() = default;

void CCypressDataTransfer::SetData(unsigned char const* source, uint32_t n) {
    m_length = std::min(n, m_capacity);
    if (m_length > 0)
        std::memcpy(m_buffer.get(), source, m_length);
}

void CCypressDataTransfer::SetLength(uint32_t n) { m_length = std::min(n, m_capacity); }

bool CCypressDataTransfer::Begin(uint32_t n) {
    if (n != 0)
        m_length = std::min(n, m_capacity);
    m_context = m_endpoint->BeginDataXfer(m_buffer.get(), static_cast<LONG>(m_length), &m_overlapped);
    m_pending = true;
    return true;
}

uint32_t CCypressDataTransfer::Finish() {
    bool ok = false;
    if (m_pending) {
        LONG moved = static_cast<LONG>(m_length);
        ok = m_endpoint->FinishDataXfer(m_buffer.get(), moved, &m_overlapped, m_context);
        m_context = nullptr;
        m_pending = false;
        m_length = ok ? static_cast<uint32_t>(moved) : 0;
    }
    if (!ok)
        m_length = 0;
    m_event.ResetEvent();
    return m_length;
}

bool CCypressDataTransfer::IsComplete() const { return WaitForSingleObject(m_event, 0) == WAIT_OBJECT_0; }

CEndpointNotifier::CEndpointNotifier(std::function<void()> notify, CThreadHead& head)
    : m_notify(std::move(notify)), m_head(head) {
    m_registered = m_head.RegisterCallback(m_event, m_notify);
}

CEndpointNotifier::~CEndpointNotifier() {
    if (m_registered)
        m_head.ReleaseCallback(m_event);
}

CUsbEndpoint::~CUsbEndpoint() {
    m_notifier.reset();
    for (FastDeque<CCypressDataTransfer*>* queue : {&m_done, &m_pending, &m_free}) {
        while (!queue->empty()) {
            CCypressDataTransfer* packet = queue->front();
            queue->pop_front();
            packet->Finish();
            delete packet;
        }
    }
}

bool CUsbEndpoint::FindEndpoint(int number, int transferType, int direction, CCyUSBDevice& device) {
    int const wanted = direction == 1 ? (number | 0x80) : number;
    for (int i = 0; i < device.EndPointCount(); ++i) {
        CCyUSBEndPoint* candidate = device.EndPoints[i];
        if (candidate->Address == wanted && candidate->Attributes == transferType) {
            m_endpoint = candidate;
            return true;
        }
    }
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                  L"CUsbEndpoint::Create(): Endpoint 0x%02x of transfer type %d not found\n", wanted, transferType);
    return false;
}

bool CUsbEndpoint::Create(int number, int transferType, int direction, CCyUSBDevice& device, uint32_t queueLength,
                          uint32_t blockLength, CThreadHead* head, Receiver receiver, std::function<void()> notify) {
    uint32_t transferLength = blockLength;
    bool split = false;
    if (direction == 1 && (blockLength > CCypressDataTransfer::kCapacity || blockLength % kTransferGrain != 0)) {
        transferLength = std::min(blockLength, CCypressDataTransfer::kCapacity) / kTransferGrain * kTransferGrain;
        split = true;
    }
    // Transfers of no length would complete at once and endlessly; a missing worker would never
    // take what arrives.
    if (direction == 1 && (transferLength == 0 || head == nullptr)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      head == nullptr ? L"CUsbEndpoint::Create(): Endpoint %d needs a thread head\n"
                                      : L"CUsbEndpoint::Create(): Endpoint %d: receiver block length %u is below "
                                        L"512 bytes and no multiple of 512\n",
                      number, blockLength);
        return false;
    }
    if (!FindEndpoint(number, transferType, direction, device))
        return false;
    m_transferType = transferType;
    m_direction = direction;
    m_receiver = std::move(receiver);
    m_queueLength = queueLength;
    m_blockLength = blockLength;
    m_transferLength = 0;
    m_fill = 0;
    m_split = false;
    m_pending.reserve(queueLength + 1);
    m_done.reserve(queueLength + 1);
    m_free.reserve(queueLength + 1);
    for (uint32_t i = 0; i < queueLength; ++i)
        m_free.push_back(new CCypressDataTransfer(m_endpoint, CCypressDataTransfer::kCapacity));
    if (direction == 1) {
        m_notifier = std::make_unique<CEndpointNotifier>(std::move(notify), *head);
        if (!m_notifier->Registered())
            return false;
        m_transferLength = transferLength;
        m_split = split;
        if (split)
            m_staging.resize(blockLength);
    }
    return true;
}

void CUsbEndpoint::ReadData(unsigned char*, uint32_t& length) { length = 0; }

bool CUsbEndpoint::TakeErrorFlag() { return m_errorFlag.exchange(0) != 0; }

int CUsbEndpoint::WriteData(unsigned char const* data, uint32_t length, bool hold) {
    CCypressDataTransfer* packet = nullptr;
    for (;;) {
        {
            CCriticalSectionLock lock(m_queueLock);
            if (!m_free.empty()) {
                packet = m_free.front();
                m_free.pop_front();
            }
        }
        if (packet != nullptr)
            break;
        if (WaitForSingleObject(m_returnEvent, kWaitMs) != WAIT_OBJECT_0)
            return kTimedOut;
    }
    packet->SetData(data, length);
    packet->m_hold = hold;
    {
        CCriticalSectionLock lock(m_queueLock);
        m_done.push_back(packet);
    }
    m_serviceEvent.SetEvent();
    return kQueued;
}

void CUsbEndpoint::DeliverReceived() {
    int count = 0;
    {
        CCriticalSectionLock lock(m_queueLock);
        count = m_done.size();
    }
    for (int i = 0; i < count; ++i) {
        CCypressDataTransfer* packet = nullptr;
        {
            CCriticalSectionLock lock(m_queueLock);
            if (m_done.empty())
                return;
            packet = m_done.front();
        }
        PassOn(*packet);
        {
            CCriticalSectionLock lock(m_queueLock);
            m_done.pop_front();
            m_free.push_back(packet);
        }
        m_serviceEvent.SetEvent();
    }
}

void CUsbEndpoint::PassOn(CCypressDataTransfer& packet) {
    uint32_t const length = packet.Length();
    if (!m_split) {
        if (m_receiver)
            m_receiver(packet.Buffer(), length);
        return;
    }
    bool deliveredFull = false;
    uint32_t taken = 0;
    while (taken < length) {
        uint32_t const n = std::min(length - taken, m_blockLength - m_fill);
        std::memcpy(m_staging.data() + m_fill, packet.Buffer() + taken, n);
        m_fill += n;
        taken += n;
        if (m_fill == m_blockLength) {
            if (m_receiver)
                m_receiver(m_staging.data(), m_blockLength);
            m_fill = 0;
            deliveredFull = true;
        }
    }
    if (length == m_transferLength)
        return;
    // A short packet ends the box's block: what is staged goes out as a short block, also the
    // rest behind a full block of the same packet (the box sent it, the receiver gets it).
    if ((m_fill > 0 || !deliveredFull) && m_receiver)
        m_receiver(m_staging.data(), m_fill);
    m_fill = 0;
}

void CUsbEndpoint::AddWaitHandles(std::vector<HANDLE>& handles) {
    CCriticalSectionLock lock(m_queueLock);
    if (!m_pending.empty())
        handles.push_back(m_pending.front()->Event());
    handles.push_back(m_serviceEvent);
}

void CUsbEndpoint::AbortTransfers() {
    if (m_endpoint != nullptr)
        m_endpoint->Abort();
    m_errorFlag.exchange(1);
}

void CUsbQueuedHostInputEndpoint::ServiceTransfers() {
    CCriticalSectionLock lock(m_queueLock);
    while (!m_free.empty()) {
        CCypressDataTransfer* packet = m_free.front();
        m_free.pop_front();
        packet->Begin(m_transferLength);
        m_pending.push_back(packet);
    }
    while (!m_pending.empty() && m_pending.front()->IsComplete()) {
        CCypressDataTransfer* packet = m_pending.front();
        m_pending.pop_front();
        packet->Finish();
        m_done.push_back(packet);
        m_notifier->Signal();
    }
}

void CUsbQueuedHostOutputEndpoint::ServiceTransfers() {
    CCriticalSectionLock lock(m_queueLock);
    while (!m_hold && !m_done.empty()) {
        CCypressDataTransfer* packet = m_done.front();
        m_done.pop_front();
        m_hold = packet->m_hold;
        packet->m_hold = false;
        packet->Begin(0);
        m_pending.push_back(packet);
    }
    while (!m_pending.empty() && m_pending.front()->IsComplete()) {
        CCypressDataTransfer* packet = m_pending.front();
        m_pending.pop_front();
        if (packet->Finish() == 0)
            m_errorFlag.exchange(1);
        m_free.push_back(packet);
        m_returnEvent.SetEvent();
    }
}

void CUsbQueuedHostOutputEndpoint::ReleaseOutput() {
    m_hold = false;
    m_serviceEvent.SetEvent();
}

bool CUsbDirectHostInputEndpoint::Create(int number, int transferType, int direction, CCyUSBDevice& device, uint32_t,
                                         uint32_t, CThreadHead*, Receiver, std::function<void()>) {
    if (!FindEndpoint(number, transferType, direction, device))
        return false;
    m_pending.reserve(2);
    m_done.reserve(2);
    m_free.reserve(2);
    m_transferType = transferType;
    m_direction = direction;
    m_done.push_back(new CCypressDataTransfer(m_endpoint, CCypressDataTransfer::kCapacity));
    return true;
}

void CUsbDirectHostInputEndpoint::ReadData(unsigned char* buffer, uint32_t& length) {
    {
        CCriticalSectionLock lock(m_queueLock);
        if (m_done.empty()) {
            PrWin::Output(L"CUsbDirectHostInputEndpoint::ReadData(): No free transfer packet\n", PrWin::CatInternal,
                          PrWin::StyleWarning);
            length = 0;
            return;
        }
        CCypressDataTransfer* packet = m_done.front();
        m_done.pop_front();
        packet->SetLength(length);
        m_free.push_back(packet);
    }
    m_serviceEvent.SetEvent();
    WaitForSingleObject(m_returnEvent, kWaitMs);
    CCriticalSectionLock lock(m_queueLock);
    if (!m_done.empty()) {
        CCypressDataTransfer* packet = m_done.front();
        uint32_t const n = std::min(length, packet->Length());
        if (n > 0)
            std::memcpy(buffer, packet->Buffer(), n);
        length = n;
        return;
    }
    AbortTransfers();
    if (!m_pending.empty()) {
        CCypressDataTransfer* packet = m_pending.front();
        m_pending.pop_front();
        packet->Finish();
        m_done.push_back(packet);
    } else if (!m_free.empty()) {
        m_done.push_back(m_free.front());
        m_free.pop_front();
    }
    length = 0;
}

void CUsbDirectHostInputEndpoint::ServiceTransfers() {
    CCriticalSectionLock lock(m_queueLock);
    while (!m_free.empty()) {
        CCypressDataTransfer* packet = m_free.front();
        m_free.pop_front();
        packet->Begin(0);
        m_pending.push_back(packet);
    }
    while (!m_pending.empty() && m_pending.front()->IsComplete()) {
        CCypressDataTransfer* packet = m_pending.front();
        m_pending.pop_front();
        packet->Finish();
        m_done.push_back(packet);
        m_returnEvent.SetEvent();
    }
}
