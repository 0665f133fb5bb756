#include "usb-io/HostEndpoints.h"

#include "module-framework/ThreadHead.h"

#include "Bellcove/PrWin.h"

#include "Fundrel/CriticalSection.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, 0 when it has passed.
DWORD Remaining(Clock::time_point deadline) {
    auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<DWORD>(left) : 0;
}

bool Signalled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}  // namespace

CUsbTransferPacket::CUsbTransferPacket(CCyUSBEndPoint* endpoint, unsigned capacity)
    : m_endpoint(endpoint), m_buffer(capacity, nullptr, 16), m_capacity(capacity) {
    m_overlapped.hEvent = m_event;
}

CUsbTransferPacket::~CUsbTransferPacket() { Cancel(); }

void CUsbTransferPacket::SetData(unsigned char const* data, unsigned n) {
    m_length = std::min(n, m_capacity);
    if (m_length > 0)
        std::memcpy(m_buffer.data(), data, m_length);
}

bool CUsbTransferPacket::Begin(unsigned n) {
    if (n != 0)
        m_length = std::min(n, m_capacity);
    m_context = m_endpoint->BeginDataXfer(m_buffer.data(), static_cast<LONG>(m_length), &m_overlapped);
    return true;
}

unsigned CUsbTransferPacket::Finish() {
    bool moved = false;
    LONG length = static_cast<LONG>(m_length);
    if (m_context != nullptr) {
        moved = m_endpoint->FinishDataXfer(m_buffer.data(), length, &m_overlapped, m_context, nullptr);
        m_context = nullptr;
    }
    m_event.ResetEvent();
    m_length = moved && length > 0 ? static_cast<unsigned>(length) : 0;
    return m_length;
}

bool CUsbTransferPacket::IsComplete() const { return Signalled(m_event); }

void CUsbTransferPacket::Cancel() {
    if (m_context != nullptr) {
        m_endpoint->Abort();
        LONG length = 0;
        m_endpoint->FinishDataXfer(m_buffer.data(), length, &m_overlapped, m_context, nullptr);
        m_context = nullptr;
    }
    m_event.ResetEvent();
}

CEndpointNotifier::CEndpointNotifier(CThreadHead* head, std::function<void()> callback)
    : m_shared(std::make_shared<Shared>()), m_head(head) {
    m_shared->callback = std::move(callback);
    if (m_head == nullptr)
        return;
    std::shared_ptr<Shared> shared = m_shared;
    m_registered = m_head->RegisterCallback(m_event, [shared] {
        std::lock_guard<std::mutex> guard(shared->running);
        if (shared->alive && shared->callback)
            shared->callback();
    });
}

CEndpointNotifier::~CEndpointNotifier() {
    if (m_registered)
        m_head->ReleaseCallback(m_event);
    // A callback that runs now ends before this returns; a later call finds it dead.
    std::lock_guard<std::mutex> guard(m_shared->running);
    m_shared->alive = false;
    m_shared->callback = nullptr;
}

CUsbEndpoint::CUsbEndpoint(CCyUSBEndPoint* endpoint, unsigned queueLength)
    : m_queueLength(std::max(1u, queueLength)), m_endpoint(endpoint) {
    CCriticalSectionLock guard(m_lock);
    for (unsigned i = 0; i < m_queueLength; ++i)
        m_third.push_back(new CUsbTransferPacket(m_endpoint, CUsbTransferPacket::kCapacity));
}

CUsbEndpoint::~CUsbEndpoint() {
    CCriticalSectionLock guard(m_lock);
    for (Queue* queue : {&m_second, &m_inFlight, &m_third}) {
        for (CUsbTransferPacket* packet : *queue)
            delete packet;
        queue->clear();
    }
}

int CUsbEndpoint::WriteData(unsigned char const*, unsigned) { return 2; }

int CUsbEndpoint::ReadData(unsigned char*, unsigned) { return 0; }

void CUsbEndpoint::AddWaitHandles(std::vector<HANDLE>& handles) {
    CCriticalSectionLock guard(m_lock);
    if (!m_inFlight.empty())
        handles.push_back(m_inFlight.front()->Event());
    handles.push_back(m_serviceEvent);
}

void CUsbEndpoint::AbortTransfers() { m_endpoint->Abort(); }

void CUsbEndpoint::Shutdown() {
    m_closing.store(true);
    m_closedEvent.SetEvent();
}

bool CUsbEndpoint::Closing() const { return m_closing.load(); }

bool CUsbEndpoint::WaitForReturn(DWORD milliseconds) {
    HANDLE const handles[] = {m_returnEvent, m_closedEvent};
    DWORD const result = WaitForMultipleObjects(2, handles, FALSE, milliseconds);
    return result == WAIT_OBJECT_0 || result == WAIT_OBJECT_0 + 1;
}

void CUsbEndpoint::PassReturnOn() {
    if (!m_third.empty())
        m_returnEvent.SetEvent();
}

CUsbTransferPacket* CUsbEndpoint::QueueForSending(unsigned char const* data, unsigned length) {
    auto const deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
        if (Closing())
            return nullptr;
        {
            CCriticalSectionLock guard(m_lock);
            if (!m_third.empty()) {
                CUsbTransferPacket* packet = m_third.front();
                m_third.pop_front();
                packet->SetData(data, length);
                m_second.push_back(packet);
                // One signal may stand for several packets back: the next waiter takes another.
                PassReturnOn();
                return packet;
            }
        }
        // None is free: wait for one to come back, then try again.
        DWORD const left = Remaining(deadline);
        if (left == 0 || !WaitForReturn(left))
            return nullptr;
    }
}

void CUsbHostOutputEndpoint::ServiceTransfers() {
    CCriticalSectionLock guard(m_lock);
    while (!m_second.empty()) {
        CUsbTransferPacket* packet = m_second.front();
        m_second.pop_front();
        packet->Begin(0);
        m_inFlight.push_back(packet);
    }
    while (!m_inFlight.empty() && m_inFlight.front()->IsComplete()) {
        CUsbTransferPacket* packet = m_inFlight.front();
        m_inFlight.pop_front();
        packet->Finish();
        m_third.push_back(packet);
        m_returnEvent.SetEvent();
    }
}

CUsbDirectHostOutputEndpoint::CUsbDirectHostOutputEndpoint(CCyUSBEndPoint* endpoint)
    : CUsbHostOutputEndpoint(endpoint, 0) {}

int CUsbDirectHostOutputEndpoint::WriteData(unsigned char const* data, unsigned length) {
    if (length == 0)
        return 0;
    CUsbTransferPacket* packet = QueueForSending(data, length);
    if (packet == nullptr)
        return 1;
    m_serviceEvent.SetEvent();
    // The worker may start, finish and free the packet before this thread looks: a packet back
    // among the free ones was sent as well as one whose event is set.
    auto const deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
        {
            CCriticalSectionLock guard(m_lock);
            // Back among the free ones: a caller waiting for it may have lost the signal to us.
            if (std::find(m_third.begin(), m_third.end(), packet) != m_third.end()) {
                PassReturnOn();
                return 0;
            }
        }
        if (Signalled(packet->Event()))
            return 0;
        DWORD const left = Remaining(deadline);
        if (left == 0 || Closing())
            return 1;
        HANDLE const handles[] = {packet->Event(), m_returnEvent, m_closedEvent};
        WaitForMultipleObjects(3, handles, FALSE, left);
    }
}

CUsbQueuedHostOutputEndpoint::CUsbQueuedHostOutputEndpoint(CCyUSBEndPoint* endpoint, unsigned queueLength)
    : CUsbHostOutputEndpoint(endpoint, queueLength) {}

int CUsbQueuedHostOutputEndpoint::WriteData(unsigned char const* data, unsigned length) {
    if (length == 0)
        return 0;
    if (QueueForSending(data, length) == nullptr)
        return 1;
    m_serviceEvent.SetEvent();
    return 0;
}

CUsbHostInputEndpoint::CUsbHostInputEndpoint(CCyUSBEndPoint* endpoint, unsigned queueLength)
    : CUsbEndpoint(endpoint, queueLength) {}

void CUsbHostInputEndpoint::ServiceTransfers() {
    CCriticalSectionLock guard(m_lock);
    while (!m_third.empty()) {
        CUsbTransferPacket* packet = m_third.front();
        m_third.pop_front();
        packet->Begin(m_requestSize);
        m_inFlight.push_back(packet);
    }
    while (!m_inFlight.empty() && m_inFlight.front()->IsComplete()) {
        CUsbTransferPacket* packet = m_inFlight.front();
        m_inFlight.pop_front();
        packet->Finish();
        m_second.push_back(packet);
        OnTransferDone();
    }
}

CUsbDirectHostInputEndpoint::CUsbDirectHostInputEndpoint(CCyUSBEndPoint* endpoint)
    : CUsbHostInputEndpoint(endpoint, 0) {
    CCriticalSectionLock guard(m_lock);
    std::swap(m_second, m_third);
}

void CUsbDirectHostInputEndpoint::OnTransferDone() { m_returnEvent.SetEvent(); }

int CUsbDirectHostInputEndpoint::ReadData(unsigned char* buffer, unsigned length) {
    if (Closing())
        return 0;
    {
        CCriticalSectionLock guard(m_lock);
        if (!m_second.empty()) {
            CUsbTransferPacket* packet = m_second.front();
            m_second.pop_front();
            packet->SetLength(std::min(packet->Capacity(), length));
            m_third.push_back(packet);
            // No packet of this endpoint is out: a set return event is left from an earlier read.
            m_returnEvent.ResetEvent();
        } else {
            buffer = nullptr;
        }
    }
    if (buffer == nullptr) {
        PrWin::Output(L"CUsbDirectHostInputEndpoint::ReadData(): No free transfer packet\n", PrWin::CatInternal,
                      PrWin::StyleWarning);
        return 0;
    }
    m_serviceEvent.SetEvent();
    WaitForReturn(kWaitMs);
    bool empty = Closing();
    {
        CCriticalSectionLock guard(m_lock);
        empty = empty || m_second.empty();
    }
    if (empty) {
        AbortTransfers();
        CCriticalSectionLock guard(m_lock);
        if (m_inFlight.empty()) {
            if (!m_third.empty()) {
                m_second.push_back(m_third.front());
                m_third.pop_front();
            }
        } else {
            CUsbTransferPacket* packet = m_inFlight.front();
            m_inFlight.pop_front();
            packet->Finish();
            m_second.push_back(packet);
        }
        return 0;
    }
    CUsbTransferPacket* packet = nullptr;
    {
        CCriticalSectionLock guard(m_lock);
        packet = m_second.front();
    }
    unsigned const n = std::min(packet->Length(), length);
    if (n > 0)
        std::memcpy(buffer, packet->Buffer(), n);
    return static_cast<int>(n);
}

CUsbQueuedHostInputEndpoint::CUsbQueuedHostInputEndpoint(CCyUSBEndPoint* endpoint, unsigned queueLength,
                                                         unsigned blockLength, DataCallback callback,
                                                         CThreadHead* delivery)
    : CUsbHostInputEndpoint(endpoint, queueLength), m_blockLength(blockLength), m_callback(std::move(callback)) {
    if (blockLength <= CUsbTransferPacket::kCapacity && blockLength % 512 == 0) {
        m_requestSize = blockLength;
    } else {
        m_requestSize = std::min(blockLength, CUsbTransferPacket::kCapacity) / 512 * 512;
        m_block = CAlignedMem<unsigned char>(blockLength, nullptr, 16);
    }
    ASSERT(delivery != nullptr);
    m_notifier = std::make_unique<CEndpointNotifier>(delivery, [this] { Deliver(); });
}

CUsbQueuedHostInputEndpoint::~CUsbQueuedHostInputEndpoint() {
    // Delivery ends first: the callback and the block buffer are not touched by it any more.
    StopDelivery();
    m_callback = nullptr;
    m_block.free();
}

void CUsbQueuedHostInputEndpoint::StopDelivery() {
    std::unique_ptr<CEndpointNotifier> notifier;
    {
        CCriticalSectionLock guard(m_lock);
        notifier = std::move(m_notifier);
    }
    notifier.reset();
}

void CUsbQueuedHostInputEndpoint::ResetReassembly() { m_assembled = 0; }

void CUsbQueuedHostInputEndpoint::OnTransferDone() {
    if (m_notifier)
        m_notifier->Signal();
}

void CUsbQueuedHostInputEndpoint::Deliver() {
    size_t count = 0;
    {
        CCriticalSectionLock guard(m_lock);
        count = m_second.size();
    }
    for (size_t i = 0; i < count; ++i) {
        CUsbTransferPacket* packet = nullptr;
        {
            CCriticalSectionLock guard(m_lock);
            if (m_second.empty())
                break;
            packet = m_second.front();
            m_second.pop_front();
        }
        if (m_block.size() != 0)
            Reassemble(*packet);
        else if (m_callback)
            m_callback(packet->Buffer(), packet->Length());
        {
            CCriticalSectionLock guard(m_lock);
            m_third.push_back(packet);
        }
        m_serviceEvent.SetEvent();
    }
}

void CUsbQueuedHostInputEndpoint::Reassemble(CUsbTransferPacket& packet) {
    unsigned char const* bytes = packet.Buffer();
    unsigned left = packet.Length();
    bool delivered = false;
    while (left > 0) {
        unsigned const n = std::min(left, m_blockLength - m_assembled);
        std::memcpy(m_block.data() + m_assembled, bytes, n);
        m_assembled += n;
        bytes += n;
        left -= n;
        if (m_assembled == m_blockLength) {
            if (m_callback)
                m_callback(m_block.data(), m_blockLength);
            m_assembled = 0;
            delivered = true;
        }
    }
    if (packet.Length() == m_requestSize)
        return;
    // A short transfer ends a burst: the partial block goes out, unless a block was just
    // delivered from this packet or nothing is assembled.
    if (!delivered && m_assembled > 0 && m_callback)
        m_callback(m_block.data(), m_assembled);
    m_assembled = 0;
}
