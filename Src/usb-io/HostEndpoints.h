#pragma once
// The host endpoints of an open box. Each owns a fixed set of 4096-byte transfer packets that
// move between three queues (see each class): client threads fill or request packets, the
// worker thread of the I/O object starts and finishes their transfers (ServiceTransfers,
// AddWaitHandles, AbortTransfers), and a queued input endpoint hands what arrived to its data
// callback on a delivery thread head. The endpoint lock guards the queues and is never held
// across a wait or a callback.

#include "Fundrel/AlignedMem.h"

#include "platform/usb/CyUsb.h"

#include "platform/core/Sync.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CThreadHead;

class CUsbTransferPacket {
public:
    static constexpr unsigned kCapacity = 4096;

    CUsbTransferPacket(CCyUSBEndPoint* endpoint, unsigned capacity);
    // Cancels a transfer still pending.
    ~CUsbTransferPacket();
    CUsbTransferPacket(CUsbTransferPacket const&) = delete;
    CUsbTransferPacket& operator=(CUsbTransferPacket const&) = delete;

    // Takes at most the capacity.
    void SetData(unsigned char const* data, unsigned n);
    void SetLength(unsigned n) { m_length = n < m_capacity ? n : m_capacity; }
    // Starts a transfer of n bytes (0: of the length set before).
    bool Begin(unsigned n);
    // Ends the transfer; the length becomes the bytes moved, 0 when it failed or none ran.
    unsigned Finish();
    bool IsComplete() const;
    void Cancel();

    unsigned char* Buffer() { return m_buffer.data(); }
    unsigned Length() const { return m_length; }
    unsigned Capacity() const { return m_capacity; }
    HANDLE Event() const { return m_event; }

private:
    CCyUSBEndPoint* m_endpoint;
    OVERLAPPED m_overlapped;
    CAlignedMem<unsigned char> m_buffer;
    CCyXferContext* m_context = nullptr;
    CEvent m_event{FALSE, TRUE};
    unsigned m_length = 0;
    unsigned m_capacity;
};

// Runs a callback on a thread head's thread whenever it is signalled. Its destruction waits for
// a callback that runs at that moment; none runs after it.
class CEndpointNotifier {
public:
    CEndpointNotifier(CThreadHead* head, std::function<void()> callback);
    ~CEndpointNotifier();
    CEndpointNotifier(CEndpointNotifier const&) = delete;
    CEndpointNotifier& operator=(CEndpointNotifier const&) = delete;

    void Signal() { m_event.SetEvent(); }
    bool Registered() const { return m_registered; }

private:
    struct Shared {
        std::mutex running;
        bool alive = true;
        std::function<void()> callback;
    };
    std::shared_ptr<Shared> m_shared;
    CThreadHead* m_head;
    CEvent m_event{FALSE, FALSE};
    bool m_registered = false;
};

class CUsbEndpoint {
public:
    static constexpr DWORD kWaitMs = 3000;

    CUsbEndpoint(CCyUSBEndPoint* endpoint, unsigned queueLength);
    virtual ~CUsbEndpoint();
    CUsbEndpoint(CUsbEndpoint const&) = delete;
    CUsbEndpoint& operator=(CUsbEndpoint const&) = delete;

    // 0 sent or queued, 1 no packet came free or the transfer did not end within 3000 ms,
    // 2 not an output endpoint.
    virtual int WriteData(unsigned char const* data, unsigned length);
    // Bytes read; 0 on failure and for any endpoint but a direct input.
    virtual int ReadData(unsigned char* buffer, unsigned length);
    virtual void ResetReassembly() {}
    virtual void ServiceTransfers() = 0;

    void AddWaitHandles(std::vector<HANDLE>& handles);
    void AbortTransfers();
    // Before the endpoint goes: callers that wait for the worker give up now (1 or 0), and
    // later calls do at once.
    void Shutdown();

    unsigned QueueLength() const { return m_queueLength; }
    CCyUSBEndPoint* KitEndpoint() const { return m_endpoint; }

protected:
    using Queue = std::deque<CUsbTransferPacket*>;

    // Output: takes a free packet with the data into the second queue within the wait; null when
    // none came free.
    CUsbTransferPacket* QueueForSending(unsigned char const* data, unsigned length);

    unsigned m_queueLength;
    CCyUSBEndPoint* m_endpoint;
    Queue m_inFlight;
    Queue m_second;
    Queue m_third;
    CCriticalSection m_lock;
    // True once it is shut down; the closed event stays set, so every wait ends.
    bool Closing() const;
    // Waits for a packet back or the shutdown; false when the time ran out.
    bool WaitForReturn(DWORD milliseconds);
    // Under m_lock, by a caller that leaves with a packet: while one is still free the return
    // event is set again, since this caller may have taken the signal another waiter needs.
    void PassReturnOn();

    CEvent m_serviceEvent{FALSE, FALSE};
    CEvent m_returnEvent{FALSE, FALSE};
    CEvent m_closedEvent{FALSE, TRUE};
    std::atomic<bool> m_closing{false};
};

// Output: free packets in the third queue, filled ones in the second.
class CUsbHostOutputEndpoint : public CUsbEndpoint {
public:
    using CUsbEndpoint::CUsbEndpoint;
    void ServiceTransfers() override;
};

// One packet; the writer waits for its transfer.
class CUsbDirectHostOutputEndpoint : public CUsbHostOutputEndpoint {
public:
    explicit CUsbDirectHostOutputEndpoint(CCyUSBEndPoint* endpoint);
    int WriteData(unsigned char const* data, unsigned length) override;
};

// Many packets; the writer only queues.
class CUsbQueuedHostOutputEndpoint : public CUsbHostOutputEndpoint {
public:
    CUsbQueuedHostOutputEndpoint(CCyUSBEndPoint* endpoint, unsigned queueLength);
    int WriteData(unsigned char const* data, unsigned length) override;
};

class CUsbHostInputEndpoint : public CUsbEndpoint {
public:
    CUsbHostInputEndpoint(CCyUSBEndPoint* endpoint, unsigned queueLength);
    void ServiceTransfers() override;
    unsigned RequestSize() const { return m_requestSize; }

protected:
    // Under the endpoint lock, for a packet that just came back into the second queue.
    virtual void OnTransferDone() = 0;

    unsigned m_requestSize = 0;
};

// One packet, idle in the second queue; ReadData requests it and waits.
class CUsbDirectHostInputEndpoint : public CUsbHostInputEndpoint {
public:
    explicit CUsbDirectHostInputEndpoint(CCyUSBEndPoint* endpoint);
    int ReadData(unsigned char* buffer, unsigned length) override;

protected:
    void OnTransferDone() override;
};

// Keeps every packet in flight; finished packets go to the data callback on the delivery thread,
// whole or joined into blocks of the block length.
class CUsbQueuedHostInputEndpoint : public CUsbHostInputEndpoint {
public:
    using DataCallback = std::function<void(unsigned char const*, unsigned)>;

    CUsbQueuedHostInputEndpoint(CCyUSBEndPoint* endpoint, unsigned queueLength, unsigned blockLength,
                                DataCallback callback, CThreadHead* delivery);
    ~CUsbQueuedHostInputEndpoint() override;

    void ResetReassembly() override;
    // Ends delivery: waits for a delivery that runs now; no later one runs.
    void StopDelivery();
    bool HasBlockBuffer() const { return m_block.size() != 0; }

protected:
    void OnTransferDone() override;

private:
    // On the delivery thread.
    void Deliver();
    void Reassemble(CUsbTransferPacket& packet);

    unsigned m_blockLength;
    CAlignedMem<unsigned char> m_block;
    unsigned m_assembled = 0;
    DataCallback m_callback;
    std::unique_ptr<CEndpointNotifier> m_notifier;
};
