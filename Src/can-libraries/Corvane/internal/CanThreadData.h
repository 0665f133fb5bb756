#pragma once
// What the owner's threads and a control's worker share: the mailbox (one pending command and
// one pending callback change, under the command lock), the output queue, the three events the
// worker sleeps on, the worker state and the callback lists. The lists change only on the
// worker, or on the caller while no worker runs; a drain of the output queue holds the drain
// lock, and so does every list change, so that drains never overlap and never see the
// write-monitor list change. Lock order: drain lock, then command lock; the queue's own lock
// is never held with the command lock.

#include "can-libraries/Corvane/CanControl.h"
#include "can-libraries/Corvane/CanIo.h"
#include "can-libraries/Corvane/ThreadSafeMessageQueue.h"
#include "platform/core/Sync.h"

#include <atomic>
#include <optional>
#include <vector>

namespace ZorCanDriverKvaser {

class CanThreadData {
public:
    enum eControlCommand {
        eNoCommand = 0,
        eBusOn = 1,
        eBusOff = 2,
        eStop = 3,
        eAddCallback = 4,
        eRemoveCallback = 5,
        ePump = 6,
    };
    enum eTreadState {
        eStopped = 0,
        eRunning = 1,
        eStopping = 2,
        eStartFailed = 3,
    };
    enum eCallbacks {
        eReadbacks = 0,
        eReadMonitors = 1,
        eWriteMonitors = 2,
        eNoList = 3,
    };
    enum eHandles {
        eControlEvent = 0,
        eWriteEvent = 1,
        eReceiveEvent = 2,
    };

    explicit CanThreadData(CanIo& io);
    CanThreadData(CanThreadData const&) = delete;
    CanThreadData& operator=(CanThreadData const&) = delete;

    // The worker's life: opens the channel, then serves the events until the stop.
    void Run(bool fd, bitrate_t bitrate, fd_arbitrationrate_t arbitration, fd_datarate_t data);

    // Owner side.
    eTreadState State() const { return m_state.load(); }
    void PrepareStart();
    // After a Start that waited in vain: true when the worker runs after all, else the worker
    // closes the channel as soon as it has opened it.
    bool AbandonStart();
    // Hands a command to the running worker; false when none runs or the mailbox stayed busy.
    // `ticket` names the command for WaitExecuted.
    bool ScheduleControlEvent(eControlCommand command, uint64_t* ticket = nullptr);
    // Has the running worker close the channel and end at its next turn, whatever the mailbox
    // holds (a pending callback change stays pending); false when none runs.
    bool RequestStop();
    int Channel() const { return m_io.Channel(); }
    // The worker's result of the command, false when it did not come in time.
    bool WaitExecuted(uint64_t ticket);
    bool OnBus() const { return m_io.State() == CanIo::eOnBus; }
    bool ModifyCanMessageCallback(eControlCommand command, eCallbacks list, CallbackToken token,
                                  CanMessageCallback callback);
    bool QueueOutputMessage(CanMessage const& message);
    unsigned OutputQueueSize() const { return static_cast<unsigned>(m_queue.size()); }
    unsigned ErrorFrameCount() const { return m_io.ErrorFrameCount(); }
    bool RaiseWriteDataAvailable() { return m_writeEvent.SetEvent() != FALSE; }
    bool RaiseControlEvent() { return m_controlEvent.SetEvent() != FALSE; }
    // Drains the output queue on the calling thread.
    void WriteMessages();

private:
    struct Entry {
        CallbackToken token;
        CanMessageCallback callback;
    };
    struct Change {
        eControlCommand command;
        eCallbacks list;
        Entry entry;
    };

    bool InitializeCan(bool fd, bitrate_t bitrate, fd_arbitrationrate_t arbitration, fd_datarate_t data);
    bool ProcessControlCommand();
    void ReadMessages();
    // With the drain and command locks held.
    void ApplyPendingChange();
    void Apply(Change const& change);

    CCriticalSection m_drainLock;
    CCriticalSection m_commandLock;
    CThreadSafeMessageQueue m_queue;
    eControlCommand m_command = eNoCommand;
    uint64_t m_commandTicket = 0;
    uint64_t m_executedTicket = 0;
    bool m_executedResult = false;
    std::optional<Change> m_pendingChange;
    eCallbacks m_pendingList = eNoList;
    std::atomic<eTreadState> m_state{eStopped};
    bool m_abandoned = false;
    bool m_stopRequested = false;
    std::vector<Entry> m_lists[eNoList];
    CanIo& m_io;
    CanMessage m_readBuffer;
    CEvent m_controlEvent{FALSE, FALSE};
    CEvent m_writeEvent{FALSE, FALSE};
    CEvent m_executedEvent{FALSE, FALSE};
    HANDLE m_handles[3] = {};
};

}  // namespace ZorCanDriverKvaser
