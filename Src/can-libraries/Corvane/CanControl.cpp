/*
 * Starts and stops the worker thread of a channel and turns calls from other threads into work for
 * it. Start hands over the arguments and polls the shared thread data until the channel is open,
 * refused or overdue. Bus requests are posted as commands and waited for by ticket, while Send
 * queues a frame and raises an event. A worker that outlives a bounded wait moves from m_thread to
 * m_lingering, which blocks the next Start and is joined by the destructor. Both pointers change
 * without a lock, so Start and Stop of one control must not overlap.
 */
#include "can-libraries/Corvane/CanControl.h"

#include "can-libraries/Corvane/internal/CanThreadData.h"
#include "platform/core/Thread.h"
#include "platform/core/Time.h"

#include <atomic>
#include <memory>

namespace ZorCanDriverKvaser {
namespace {

// The start arguments, owned by the worker from its first instruction.
struct CThreadArg {
    // Not owned: it belongs to the control, whose destructor joins the worker before releasing it.
    CanThreadData* data;
    bool fd;
    bitrate_t bitrate;
    fd_arbitrationrate_t arbitration;
    fd_datarate_t rate;
    CString name;
};

UINT ThreadFunc(LPVOID argument) {
    if (argument == nullptr)
        return 0;
    // From here the worker frees the arguments; Start frees them itself only when no thread was
    // created.
    std::unique_ptr<CThreadArg> const arg(static_cast<CThreadArg*>(argument));
    platform::SetThreadName(L"CAN " + arg->name);
    arg->data->Run(arg->fd, arg->bitrate, arg->arbitration, arg->rate);
    return 0;
}

// Shared by all controls and lists, so no two callbacks get the same token. It is incremented
// before use: the first token is 1, and 0 stays free for "none".
std::atomic<CallbackToken> g_nextToken{0};

// With 0 milliseconds this only polls whether the thread has ended; with INFINITE it joins it.
bool Ended(CWinThread* thread, DWORD milliseconds) {
    return WaitForSingleObject(thread->m_hThread, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace

CanControl::CanControl(CString const& name, CanIo& io) : m_data(std::make_unique<CanThreadData>(io)), m_name(name) {}

CanControl::~CanControl() {
    if (m_thread != nullptr)
        Stop();
    // A worker that still runs uses the thread data: it must end first.
    for (CWinThread* thread : {m_thread, m_lingering}) {
        if (thread != nullptr) {
            Ended(thread, INFINITE);
            delete thread;
        }
    }
}

bool CanControl::Start(bool fd, bitrate_t bitrate, fd_arbitrationrate_t arbitration, fd_datarate_t data) {
    if (m_thread != nullptr && m_data->State() == CanThreadData::eRunning)
        return true;
    if (m_lingering != nullptr) {
        // A second worker would share the thread data and the channel with the old one, so nothing
        // starts until that one has ended.
        if (!Ended(m_lingering, 0)) {
            AfxTrace(L"CanControl '%s': the previous worker has not ended; not started\n",
                     static_cast<LPCWSTR>(m_name));
            return false;
        }
        delete m_lingering;
        m_lingering = nullptr;
    }
    if (m_thread != nullptr) {
        // A worker that ended by itself.
        Ended(m_thread, INFINITE);
        delete m_thread;
        m_thread = nullptr;
    }
    // Has to come before the thread exists: a failed state left by an earlier attempt would
    // otherwise be read by the loop below as the result of this one.
    m_data->PrepareStart();
    auto* arg = new CThreadArg{m_data.get(), fd, bitrate, arbitration, data, m_name};
    // Created suspended so that automatic deletion is off before the worker runs. A worker that
    // failed quickly could otherwise delete its thread object while this function still waits on
    // its handle.
    CWinThread* thread = AfxBeginThread(ThreadFunc, arg, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (thread == nullptr) {
        delete arg;
        return false;
    }
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    ULONGLONG const start = GetTickCount64();
    while (true) {
        CanThreadData::eTreadState const state = m_data->State();
        if (state == CanThreadData::eRunning) {
            m_thread = thread;
            return true;
        }
        if (state == CanThreadData::eStartFailed) {
            Ended(thread, INFINITE);
            delete thread;
            return false;
        }
        if (GetTickCount64() - start >= kWorkerWaitMs)
            break;
        Sleep(10);
    }
    // The worker may have opened the channel since the last poll. The thread data decides this
    // under its lock: either the worker is running and the start counts, or it finds the mark
    // later and closes the channel itself.
    if (m_data->AbandonStart()) {
        m_thread = thread;
        return true;
    }
    AfxTrace(L"CanControl '%s': the worker did not open channel %d within %u ms\n", static_cast<LPCWSTR>(m_name),
             m_data->Channel(), kWorkerWaitMs);
    m_lingering = thread;
    return false;
}

bool CanControl::Stop() {
    m_data->RequestStop();
    m_status.store(eOffBus);
    if (m_thread == nullptr)
        return true;
    CWinThread* const thread = m_thread;
    // Cleared before the wait, so Thread() gives null and bus requests are refused even when the
    // worker is overdue.
    m_thread = nullptr;
    if (!Ended(thread, kWorkerWaitMs)) {
        AfxTrace(L"CanControl '%s': the worker did not end within %u ms\n", static_cast<LPCWSTR>(m_name),
                 kWorkerWaitMs);
        // The slot is free here, because Start launches no worker while it is occupied.
        m_lingering = thread;
        return false;
    }
    delete thread;
    return true;
}

bool CanControl::GoOnBus() {
    uint64_t ticket = 0;
    if (m_thread == nullptr || !m_data->ScheduleControlEvent(CanThreadData::eBusOn, &ticket))
        return false;
    bool const done = m_data->WaitExecuted(ticket);
    // A refused clock scale still leaves the channel on bus.
    if (m_data->OnBus())
        m_status.store(eOnBus);
    return done;
}

bool CanControl::GoOffBus() {
    uint64_t ticket = 0;
    if (m_thread == nullptr || !m_data->ScheduleControlEvent(CanThreadData::eBusOff, &ticket))
        return false;
    bool const done = m_data->WaitExecuted(ticket);
    if (!m_data->OnBus())
        m_status.store(eOffBus);
    return done;
}

bool CanControl::Send(CanMessage const& message) {
    if (!m_data->QueueOutputMessage(message))
        return false;
    // Raised after the frame is queued; the other way round, the worker could wake to an empty
    // queue and go back to waiting.
    m_data->RaiseWriteDataAvailable();
    return true;
}

void CanControl::SendDirect(CanMessage const& message) {
    m_data->QueueOutputMessage(message);
    m_data->WriteMessages();
}

unsigned CanControl::QueueSize() const { return m_data->OutputQueueSize(); }

unsigned CanControl::ErrorFrameCount() const { return m_data->ErrorFrameCount(); }

void CanControl::Pump() { m_data->ScheduleControlEvent(CanThreadData::ePump); }

CanControl::eStatus CanControl::Status() const { return m_status.load(); }

namespace {

CallbackToken Add(CanThreadData& data, CanThreadData::eCallbacks list, CanMessageCallback callback) {
    // An empty std::function throws when called, so it must not reach a list.
    if (!callback)
        return 0;
    CallbackToken const token = ++g_nextToken;
    return data.ModifyCanMessageCallback(CanThreadData::eAddCallback, list, token, std::move(callback)) ? token : 0;
}

bool Remove(CanThreadData& data, CanThreadData::eCallbacks list, CallbackToken token) {
    // True tells that the change was taken; a token that matches no entry also gives true and
    // removes nothing.
    return token != 0 && data.ModifyCanMessageCallback(CanThreadData::eRemoveCallback, list, token, {});
}

}  // namespace

CallbackToken CanControl::AddCanReadback(CanMessageCallback callback) {
    return Add(*m_data, CanThreadData::eReadbacks, std::move(callback));
}
CallbackToken CanControl::AddCanReadMonitor(CanMessageCallback callback) {
    return Add(*m_data, CanThreadData::eReadMonitors, std::move(callback));
}
CallbackToken CanControl::AddCanWriteMonitor(CanMessageCallback callback) {
    return Add(*m_data, CanThreadData::eWriteMonitors, std::move(callback));
}
bool CanControl::RemoveCanReadback(CallbackToken token) { return Remove(*m_data, CanThreadData::eReadbacks, token); }
bool CanControl::RemoveCanReadMonitor(CallbackToken token) {
    return Remove(*m_data, CanThreadData::eReadMonitors, token);
}
bool CanControl::RemoveCanWriteMonitor(CallbackToken token) {
    return Remove(*m_data, CanThreadData::eWriteMonitors, token);
}

}  // namespace ZorCanDriverKvaser
