#pragma once
// CtBufferWire, the input wire through which a train crosses to another thread. An output wire
// schedules the train: it is serialised on the sender's thread into the wire's own ring of
// 1,048,576 bytes; the thread head's worker (or, under a main-thread head and in scope mode, the
// main thread) rebuilds it and delivers it to the wire's handler. A thread-synchronisation key
// riding on the train is counted in for the receiving thread when the train is scheduled and
// out once that thread has delivered it. A wire made by class name writes blocking: a sender
// whose train does not fit waits until the reader has emptied the ring.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/TrainWires.h"

#include "Runcible/ThreadPaternoster.h"
#include "Runcible/ThreadSynch.h"

#include "platform/core/Sync.h"

#include <functional>
#include <memory>
#include "module-framework/NodaraExport.h"

class CThreadHead;

class NODARA_EXPORT CtBufferWire : public CtInputWire, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CtBufferWire)
public:
    static constexpr unsigned int kRingSize = 1048576;

    explicit CtBufferWire(bool blocking = true);
    ~CtBufferWire() override;

    // Finds the thread head and registers for "SetSpecialMode" (only $Shutdown matters here).
    void PostCreate() override;
    // $Shutdown shuts the ring down, which frees a sender waiting for room.
    virtual long OnSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    // The sender's thread; a train that gets no room is dropped with an alarm.
    virtual void ScheduleData(CTrain const& train) const;
    // The receiving thread: delivers every train in the ring.
    void ProcessData();
    using CtInputWire::ProcessData;

    CEvent& DataWaitingEvent() { return m_ring.ready_to_read(); }
    bool DataWaiting() const { return m_ring.to_read() != 0; }
    // A thread head's worker leaves the data event set while it serves the wire and resets it
    // here before it waits; true when nothing is waiting.
    bool ArmDataEvent() { return m_ring.arm_read_event(); }
    // At most one unprocessed ordinary train, delivered on the main thread.
    void SetToScopeMode();
    void GetStatistics(unsigned long& scheduled, unsigned long& processed) const;
    void ResetStatistics();

    void OnPopupDialog() override;
    void ProcessContextMenu(int command) override;

protected:
    // Enters the key a wagon carries for the worker; false when it carries none to count.
    bool HandleIncomingTSO(CTrain::SWagon const* wagon) const;
    // The key a train carries, with the thread part set to the thread head's; false without one.
    bool ReceivingKey(CTrain const& train, CThreadSynch::Key& key) const;
    // Writes the train into the ring without waiting and without a report: false when it does
    // not fit. A key it carries is entered for the thread head; counted: the scheduled count rises.
    bool PutTrain(CTrain const& train, bool counted) const;
    // Has the main thread deliver the ring, unless the thread head's worker serves it.
    void ScheduleMainThreadDelivery() const;

private:
    void PrintStatistics(int style);

    // Set before the trains run (the pending flag changes in scope mode only): both sides read.
    CThreadHead* m_threadHead = nullptr;
    bool m_mainThreadDelivery = false;
    bool m_scopeMode = false;
    mutable std::atomic<bool> m_scopeTrainPending{false};
    mutable CThreadPaternoster m_ring;
    std::function<void()> m_processCall;
    // Cleared by the destructor, so a delivery still queued on the main thread finds no wire.
    std::shared_ptr<bool> m_alive;
    // Keys scheduled and not yet left: the receiver looks for a key wagon only while there are.
    mutable std::atomic<int> m_keysInFlight{0};
    // The senders' and the receiver's counters, each on a line of its own.
    alignas(64) mutable std::atomic<unsigned long> m_scheduled{0};
    alignas(64) std::atomic<unsigned long> m_processed{0};
    bool m_inProcessing = false;
};
