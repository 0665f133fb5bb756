#include "legacy/MainThreadSynch.h"

#include "Bellcove/PrWin.h"
#include "Runcible/CentralMessageService.h"
#include "platform/core/WinTypes.h"

#include <thread>

namespace {

constexpr int kPollPeriodMs = 25;

void AssertMainThread() { ASSERT(CMainThreadSynch::IsMainThread()); }

}  // namespace

bool CMainThreadSynch::IsMainThread() {
    static const std::thread::id mainThread = std::this_thread::get_id();
    return std::this_thread::get_id() == mainThread;
}

CMainThreadSynch::CMainThreadSynch() {
    AssertMainThread();
    m_callbackId = CCentralMessageService::RegisterRegularCallback([this] { RoRoCall(); }, kPollPeriodMs, true);
}

CMainThreadSynch::~CMainThreadSynch() {
    AssertMainThread();
    if (m_callbackId == 0)
        return;
    CCentralMessageService::UnRegisterRegularCallback(m_callbackId);
    std::lock_guard<std::mutex> lock(m_postLock);
    m_posts.clear();
}

bool CMainThreadSynch::Cancelled() const {
    std::lock_guard<std::mutex> lock(m_eventLock);
    return m_cancel;
}

bool CMainThreadSynch::Send(const CVoidDelegate& call) {
    if (Cancelled())
        return false;
    if (IsMainThread()) {
        call();
        return true;
    }
    std::lock_guard<std::mutex> sender(m_senderLock);
    unsigned long cancels = 0;
    {
        // Cancel clears the pending call under this lock after counting itself, so a call stored
        // here is either refused now or dropped by that Cancel, which the count shows.
        std::lock_guard<std::recursive_mutex> pending(m_pendingLock);
        {
            std::lock_guard<std::mutex> events(m_eventLock);
            if (m_cancel)
                return false;
            cancels = m_cancels;
            // Before the call can be seen: a request a cancelled sender left may run it at once,
            // and its end must not be overwritten.
            m_done = false;
            m_request = true;
        }
        m_pending = call;
    }
    std::unique_lock<std::mutex> events(m_eventLock);
    // A Cancel followed at once by UnCancel still releases this sender: it counts.
    m_eventChanged.wait(events, [&] { return m_done || m_cancel || m_cancels != cancels; });
    if (m_done) {
        m_done = false;
        return true;
    }
    events.unlock();
    // A call that cancelled from inside may still be running: wait for it before the caller's
    // arguments go, and leave nothing for a later callback to run.
    std::lock_guard<std::recursive_mutex> pending(m_pendingLock);
    m_pending = CVoidDelegate();
    return false;
}

void CMainThreadSynch::Post(const CVoidDelegate& call) {
    CVoidDelegate copy = call.Clone();
    std::lock_guard<std::mutex> lock(m_postLock);
    m_posts.push_back(std::move(copy));
}

void CMainThreadSynch::Cancel() {
    AssertMainThread();
    {
        std::lock_guard<std::mutex> events(m_eventLock);
        m_cancel = true;
        ++m_cancels;
    }
    m_eventChanged.notify_all();
    std::lock_guard<std::recursive_mutex> pending(m_pendingLock);
    m_pending = CVoidDelegate();
    m_cancelledDuringCall = true;
}

void CMainThreadSynch::UnCancel() {
    AssertMainThread();
    std::lock_guard<std::mutex> events(m_eventLock);
    m_cancel = false;
}

void CMainThreadSynch::Receive() {
    {
        std::lock_guard<std::recursive_mutex> pending(m_pendingLock);
        m_cancelledDuringCall = false;
        const CVoidDelegate call = m_pending;
        // A request left by a cancelled sender runs nothing and signals nobody.
        if (call.IsNull())
            return;
        call();
        m_pending = CVoidDelegate();
        if (m_cancelledDuringCall) {
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"%s\n",
                          L"Ganz gefährlicher Fehler: hier lässt jemand einen Callback ausführen, das sich selbst "
                          L"wieder Cancelt! Das ist verboten, weil es nicht wirkungsvoll abgesichert werden kann.");
            ASSERT(false);
            return;
        }
    }
    {
        std::lock_guard<std::mutex> events(m_eventLock);
        m_done = true;
    }
    m_eventChanged.notify_all();
}

void CMainThreadSynch::RoRoCall() {
    bool requested = false;
    {
        std::lock_guard<std::mutex> events(m_eventLock);
        requested = m_request;
        m_request = false;
    }
    if (requested)
        Receive();
    for (;;) {
        CVoidDelegate call;
        {
            std::lock_guard<std::mutex> lock(m_postLock);
            if (m_posts.empty())
                return;
            call = m_posts.front();
            m_posts.pop_front();
        }
        call();
    }
}

CSelfSynch::CSelfSynch() = default;

CSelfSynch::~CSelfSynch() = default;

long CSelfSynch::SendDataToApp(unsigned long length, void const* data, wchar_t const* text, void const* extra) {
    SelfSynchData record{length, data, text, extra, 1};
    const CVoidDelegate call =
        VoidDelegate::MakeReducer(ArgDelegate::MakeClient(this, &CSelfSynch::_ReceiveDataInApp), record);
    m_synch.Send(call);
    return record.result;
}

void CSelfSynch::OnShutdown() { m_synch.Cancel(); }

void CSelfSynch::CancelShutdown() { m_synch.UnCancel(); }

void CSelfSynch::_ReceiveDataInApp(SelfSynchData& record) {
    record.result = ReceiveDataInApp(record.data, record.length, record.text, record.extra);
}
