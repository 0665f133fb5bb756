#pragma once
// The endpoints of an open box. Each owns a fixed set of 4096-byte transfer packets that move
// between a free, a pending and a done queue:
// - CUsbQueuedHostInputEndpoint keeps every free packet in flight and hands what arrives, cut or
//   joined into blocks of the receiver block length, to a receiver on a thread head's worker;
// - CUsbQueuedHostOutputEndpoint sends what any thread writes, in order; a packet with the hold
//   flag stops later ones from going out until ReleaseOutput;
// - CUsbDirectHostInputEndpoint reads one block at a time for a caller that waits (3000 ms).
// ServiceTransfers, AddWaitHandles and AbortTransfers run on the transfer thread only;
// DeliverReceived on the thread head's worker; WriteData, ReadData, TakeErrorFlag and
// ReleaseOutput on any thread. The queue lock guards the queues; receivers run without it.

#include "Fundrel/CriticalSection.h"
#include "Fundrel/FastVectors.h"

#include "platform/usb/CyUsb.h"

#include "platform/core/Sync.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "usb-interface/LinkwellExport.h"

class CThreadHead;

// One transfer packet: its buffer, its transfer's event and state.
class LINKWELL_EXPORT CCypressDataTransfer {
public:
    static constexpr uint32_t kCapacity = 4096;

    CCypressDataTransfer(CCyUSBEndPoint* endpoint, uint32_t capacity);
    ~CCypressDataTransfer();
    CCypressDataTransfer(CCypressDataTransfer const&) = delete;
    CCypressDataTransfer& operator=(CCypressDataTransfer const&) = delete;

    void SetData(unsigned char const* source, uint32_t n);
    void SetLength(uint32_t n);
    // Starts a transfer of n bytes (0: of the length set before).
    bool Begin(uint32_t n);
    // Ends the transfer: the length becomes the bytes moved (0 when it failed or none ran).
    uint32_t Finish();
    bool IsComplete() const;

    unsigned char* Buffer() { return m_buffer.get(); }
    uint32_t Length() const { return m_length; }
    HANDLE Event() const { return m_event; }
    bool m_hold = false;

private:
    struct AlignedFree {
        void operator()(unsigned char* p) const;
    };

    CCyUSBEndPoint* m_endpoint;
    OVERLAPPED m_overlapped;
    std::unique_ptr<unsigned char, AlignedFree> m_buffer;
    CCyXferContext* m_context = nullptr;
    bool m_pending = false;
    CEvent m_event{FALSE, TRUE};
    uint32_t m_length = 0;
    uint32_t m_capacity;
};

// Joins an input endpoint to a thread head's worker: setting the event runs the function there.
class LINKWELL_EXPORT CEndpointNotifier {
public:
    CEndpointNotifier(std::function<void()> notify, CThreadHead& head);
    ~CEndpointNotifier();
    CEndpointNotifier(CEndpointNotifier const&) = delete;
    CEndpointNotifier& operator=(CEndpointNotifier const&) = delete;
    // False when the thread head refused the registration.
    bool Registered() const { return m_registered; }
    void Signal() { m_event.SetEvent(); }

private:
    std::function<void()> m_notify;
    CThreadHead& m_head;
    CEvent m_event{FALSE, FALSE};
    bool m_registered = false;
};

class LINKWELL_EXPORT CUsbEndpoint {
public:
    using Receiver = std::function<void(unsigned char const*, uint32_t)>;
    // Status of WriteData.
    static constexpr int kQueued = 0;
    static constexpr int kTimedOut = 4;
    static constexpr DWORD kWaitMs = 3000;

    CUsbEndpoint() = default;
    CUsbEndpoint(CUsbEndpoint const&) = delete;
    CUsbEndpoint& operator=(CUsbEndpoint const&) = delete;
    virtual ~CUsbEndpoint();

    // Finds the kit endpoint of the number and direction with that transfer type and makes the
    // packets; false (with a message) when it is missing or the settings serve no transfer.
    virtual bool Create(int number, int transferType, int direction, CCyUSBDevice& device, uint32_t queueLength,
                        uint32_t blockLength, CThreadHead* head, Receiver receiver, std::function<void()> notify);
    // Bytes wanted in, bytes read out; the base reads nothing.
    virtual void ReadData(unsigned char* buffer, uint32_t& length);
    virtual bool TakeErrorFlag();
    virtual void ServiceTransfers() = 0;
    virtual void ReleaseOutput() {}

    // At most 4096 bytes go out; 0 queued, 4 when no packet came free within 3000 ms.
    int WriteData(unsigned char const* data, uint32_t length, bool hold);
    void DeliverReceived();
    void AddWaitHandles(std::vector<HANDLE>& handles);
    void AbortTransfers();
    void ResetReassembly() { m_fill = 0; }

    int Direction() const { return m_direction; }
    uint32_t TransferLength() const { return m_transferLength; }
    bool SplitMode() const { return m_split; }
    uint32_t StagingFill() const { return m_fill; }

protected:
    bool FindEndpoint(int number, int transferType, int direction, CCyUSBDevice& device);
    void PassOn(CCypressDataTransfer& packet);

    uint32_t m_queueLength = 0;
    CCyUSBEndPoint* m_endpoint = nullptr;
    int m_transferType = 0;
    int m_direction = 0;
    uint32_t m_blockLength = 0;
    uint32_t m_transferLength = 0;
    std::vector<unsigned char> m_staging;
    uint32_t m_fill = 0;
    bool m_split = false;
    std::atomic<long> m_errorFlag{0};
    std::unique_ptr<CEndpointNotifier> m_notifier;
    Receiver m_receiver;
    FastDeque<CCypressDataTransfer*> m_pending;
    FastDeque<CCypressDataTransfer*> m_done;
    FastDeque<CCypressDataTransfer*> m_free;
    CCriticalSection m_queueLock;
    CEvent m_serviceEvent{FALSE, FALSE};
    CEvent m_returnEvent{FALSE, FALSE};
};

class LINKWELL_EXPORT CUsbQueuedHostInputEndpoint : public CUsbEndpoint {
public:
    void ServiceTransfers() override;
};

class LINKWELL_EXPORT CUsbQueuedHostOutputEndpoint : public CUsbEndpoint {
public:
    void ServiceTransfers() override;
    // Also wakes the transfer thread: packets held back go out now, not at the next write.
    void ReleaseOutput() override;
    bool Holding() const { return m_hold; }

private:
    std::atomic<bool> m_hold{false};
};

class LINKWELL_EXPORT CUsbDirectHostInputEndpoint : public CUsbEndpoint {
public:
    bool Create(int number, int transferType, int direction, CCyUSBDevice& device, uint32_t queueLength,
                uint32_t blockLength, CThreadHead* head, Receiver receiver, std::function<void()> notify) override;
    void ReadData(unsigned char* buffer, uint32_t& length) override;
    void ServiceTransfers() override;
};
