/*
 * Holds the worker's event loop and what it shares with the calling threads. Callers leave one
 * command at a time in a mailbox, each under a rising ticket, and raise the control event; the
 * worker empties the mailbox, executes the command and publishes ticket and result. m_commandLock
 * guards mailbox, state changes and results, while m_drainLock keeps the output queue and the
 * callback lists steady during a drain. Code that needs both takes m_drainLock first. The state
 * runs from stopped through running and stopping back to stopped, or ends in start failed.
 */
#include "can-libraries/Corvane/internal/CanThreadData.h"

#include "Fundrel/CriticalSection.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace ZorCanDriverKvaser {
namespace {

// Whether the deadline of a wait that began at `start` has passed.
bool Expired(ULONGLONG start) { return GetTickCount64() - start >= CanControl::kWorkerWaitMs; }

}  // namespace

CanThreadData::CanThreadData(CanIo& io) : m_io(io) {
    // The receive slot stays unset here, because its event exists only once the channel is open.
    m_handles[eControlEvent] = m_controlEvent;
    m_handles[eWriteEvent] = m_writeEvent;
}

// Wipes the marks of an earlier run; a leftover abandon mark would make the new worker close its
// channel right after opening it.
void CanThreadData::PrepareStart() {
    CEnterCriticalSection lock(m_commandLock);
    m_state.store(eStopped);
    m_abandoned = false;
    m_stopRequested = false;
}

bool CanThreadData::RequestStop() {
    {
        CEnterCriticalSection lock(m_commandLock);
        if (m_state.load() != eRunning)
            return false;
        // A flag of its own instead of a mailbox command, so a mailbox that is occupied cannot
        // delay the stop. Leaving eRunning makes later frames and commands be refused at once.
        m_stopRequested = true;
        m_state.store(eStopping);
    }
    return RaiseControlEvent();
}

bool CanThreadData::AbandonStart() {
    CEnterCriticalSection lock(m_commandLock);
    // Tested under the lock with which InitializeCan sets eRunning, so just one side wins: the
    // start counts, or the worker finds the mark and gives up.
    if (m_state.load() == eRunning)
        return true;
    m_abandoned = true;
    return false;
}

void CanThreadData::Run(bool fd, bitrate_t bitrate, fd_arbitrationrate_t arbitration, fd_datarate_t data) {
    if (!InitializeCan(fd, bitrate, arbitration, data))
        return;
    while (true) {
        // The enum values are the handle indexes, so the result selects its case directly. If
        // several events are signalled, the lowest index is served and the others remain for the
        // next rounds.
        DWORD const result = WaitForMultipleObjects(3, m_handles, FALSE, INFINITE);
        switch (result) {
        case WAIT_OBJECT_0 + eControlEvent:
            if (!ProcessControlCommand())
                return;
            break;
        case WAIT_OBJECT_0 + eWriteEvent: WriteMessages(); break;
        case WAIT_OBJECT_0 + eReceiveEvent: ReadMessages(); break;
        default: ASSERT(false); break;
        }
    }
}

bool CanThreadData::InitializeCan(bool fd, bitrate_t bitrate, fd_arbitrationrate_t arbitration, fd_datarate_t data) {
    // Opening runs without the lock, since it can take long and a caller giving up the start needs
    // that lock.
    if (!m_io.Open(fd, bitrate, arbitration, data)) {
        CEnterCriticalSection lock(m_commandLock);
        m_state.store(eStartFailed);
        return false;
    }
    {
        CEnterCriticalSection lock(m_commandLock);
        if (!m_abandoned) {
            // Filled in before eRunning is published, so the loop has three valid handles.
            m_handles[eReceiveEvent] = m_io.WaitHandle();
            m_state.store(eRunning);
            return true;
        }
    }
    // Start has stopped waiting, so the worker must close what it opened. The lock is released by
    // now and does not cover the call.
    m_io.Close();
    CEnterCriticalSection lock(m_commandLock);
    m_state.store(eStopped);
    return false;
}

bool CanThreadData::ProcessControlCommand() {
    eControlCommand command = eNoCommand;
    uint64_t ticket = 0;
    {
        CEnterCriticalSection lock(m_commandLock);
        // A stop goes before whatever lies in the mailbox. The mailbox is emptied before the
        // command is executed, so the next caller can post meanwhile.
        command = m_stopRequested ? eStop : m_command;
        ticket = m_commandTicket;
        m_command = eNoCommand;
        m_stopRequested = false;
    }
    bool result = true;
    switch (command) {
    case eBusOn: result = m_io.GoOnBus(); break;
    case eBusOff: result = m_io.GoOffBus(); break;
    case eAddCallback:
    case eRemoveCallback: {
        // Same order of locks as in ModifyCanMessageCallback; the reverse order could deadlock
        // with it.
        CEnterCriticalSection drain(m_drainLock);
        CEnterCriticalSection lock(m_commandLock);
        ApplyPendingChange();
        break;
    }
    case eStop: {
        m_io.Close();
        CEnterCriticalSection lock(m_commandLock);
        m_state.store(eStopped);
        // A bus request still in the mailbox was not carried out.
        m_executedTicket = ticket;
        m_executedResult = false;
        m_executedEvent.SetEvent();
        return false;
    }
    default: break;
    }
    // A wake-up that finds the mailbox empty must not overwrite the result of the last command.
    if (command != eNoCommand) {
        CEnterCriticalSection lock(m_commandLock);
        m_executedTicket = ticket;
        m_executedResult = result;
    }
    m_executedEvent.SetEvent();
    return true;
}

bool CanThreadData::ScheduleControlEvent(eControlCommand command, uint64_t* ticket) {
    ULONGLONG const start = GetTickCount64();
    while (true) {
        {
            CEnterCriticalSection lock(m_commandLock);
            if (m_state.load() != eRunning)
                return false;
            // The mailbox holds a single command. While it is occupied the caller gives up the
            // lock, yields and tries again, so that the worker can get in to empty it.
            if (m_command == eNoCommand) {
                m_command = command;
                ++m_commandTicket;
                if (ticket != nullptr)
                    *ticket = m_commandTicket;
                if (command == eStop)
                    m_state.store(eStopping);
                break;
            }
        }
        if (Expired(start)) {
            AfxTrace(L"CAN channel %d: the worker took no command for %u ms\n", m_io.Channel(),
                     CanControl::kWorkerWaitMs);
            return false;
        }
        Sleep(0);
    }
    return RaiseControlEvent();
}

bool CanThreadData::WaitExecuted(uint64_t ticket) {
    ULONGLONG const start = GetTickCount64();
    while (true) {
        {
            CEnterCriticalSection lock(m_commandLock);
            if (m_executedTicket >= ticket)
                return m_executedResult;
            // A stopping worker still answers, because the stop publishes the last ticket. In the
            // other states no answer is to come.
            if (m_state.load() != eRunning && m_state.load() != eStopping)
                return false;
        }
        if (Expired(start)) {
            AfxTrace(L"CAN channel %d: the worker did not answer for %u ms\n", m_io.Channel(),
                     CanControl::kWorkerWaitMs);
            return false;
        }
        // Waiting at most 10 ms at a time makes the loop look at ticket and state again even if
        // another waiter used up the event.
        WaitForSingleObject(m_executedEvent, 10);
    }
}

bool CanThreadData::ModifyCanMessageCallback(eControlCommand command, eCallbacks list, CallbackToken token,
                                             CanMessageCallback callback) {
    Change change{command, list, Entry{token, std::move(callback)}};
    ULONGLONG const start = GetTickCount64();
    while (true) {
        {
            CEnterCriticalSection drain(m_drainLock);
            CEnterCriticalSection lock(m_commandLock);
            eTreadState const state = m_state.load();
            // eStopped also covers a worker that is still opening the channel. It touches no list
            // before eRunning, which it sets under the lock held here.
            if (state == eStopped || state == eStartFailed) {
                // No worker serves the lists: they change here, after a change still pending.
                ApplyPendingChange();
                Apply(change);
                return true;
            }
            // Both tests are needed: the worker empties the mailbox first and applies the change
            // later, and in between the change must not be overwritten.
            if (m_command == eNoCommand && !m_pendingChange) {
                m_pendingChange = std::move(change);
                m_pendingList = list;
                m_command = command;
                ++m_commandTicket;
                break;
            }
        }
        if (Expired(start)) {
            AfxTrace(L"CAN channel %d: the worker took no callback change for %u ms\n", m_io.Channel(),
                     CanControl::kWorkerWaitMs);
            return false;
        }
        Sleep(0);
    }
    // The caller does not wait for the change to be applied; true means that the worker has it.
    RaiseControlEvent();
    return true;
}

void CanThreadData::ApplyPendingChange() {
    if (!m_pendingChange)
        return;
    Change const change = std::move(*m_pendingChange);
    m_pendingChange.reset();
    // Takes back the command that belonged to this change, while any other command, such as a bus
    // request posted meanwhile, stays in the mailbox.
    if (m_command == eAddCallback || m_command == eRemoveCallback)
        m_command = eNoCommand;
    Apply(change);
}

void CanThreadData::Apply(Change const& change) {
    std::vector<Entry>& entries = m_lists[change.list];
    if (change.command == eAddCallback)
        entries.push_back(change.entry);
    else
        std::erase_if(entries, [&](Entry const& entry) { return entry.token == change.entry.token; });
}

bool CanThreadData::QueueOutputMessage(CanMessage const& message) {
    if (m_state.load() != eRunning)
        return false;
    m_queue.push(message);
    return true;
}

void CanThreadData::WriteMessages() {
    // The worker and the caller of SendDirect can both drain; without the lock they could send the
    // same front frame twice and remove two.
    CEnterCriticalSection drain(m_drainLock);
    while (!m_queue.empty()) {
        CanMessage& message = m_queue.front();
        message.time = static_cast<uint32_t>(m_io.TimeStamp());
        message.dir = CanMessage::eSent;
        // The result is not used: a refused frame is still shown to the monitors and removed, so
        // it cannot block those behind it.
        m_io.Write(message);
        for (Entry const& entry : m_lists[eWriteMonitors])
            entry.callback(message);
        // Removed only after the monitors ran, since `message` refers into the queue; until then
        // the frame counts in the queue size.
        m_queue.pop();
    }
}

void CanThreadData::ReadMessages() {
    // One receive event can stand for several frames, so the loop reads until none is left.
    while (m_io.Read(m_readBuffer)) {
        // Read has counted the error frame already; here it is only kept from the callbacks.
        if ((m_readBuffer.flags & canMSG_ERROR_FRAME) != 0)
            continue;
        m_readBuffer.dir = CanMessage::eReceived;
        // No lock is needed for the lists: while the worker runs, changes to them are applied on
        // this same thread.
        for (Entry const& entry : m_lists[eReadMonitors])
            entry.callback(m_readBuffer);
        for (Entry const& entry : m_lists[eReadbacks])
            if (entry.callback(m_readBuffer))
                break;
    }
}

}  // namespace ZorCanDriverKvaser
