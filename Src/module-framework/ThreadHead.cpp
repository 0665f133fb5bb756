#include "module-framework/ThreadHead.h"

#include "module-framework/BufferWire.h"
#include "module-framework/ModuleWindows.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/PrWin.h"

#include "Runcible/ThreadSynch.h"

#include "platform/core/Thread.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CThreadHead, CSpecialModeClient)
IMPLEMENT_DYNCREATE(CThreadHeadMT, CThreadHead)

namespace {

enum FixedHandle : DWORD {
    HandleExit = 0,
    HandleReset = 1,
    HandleWakeup = 2,
    HandleMessages = 3
};

void ReportConfigError(CString const& text) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s\n", text.GetString());
}

// Buffer wires and output wires among the direct sub-modules of `list`, appended in list order.
void CollectPairs(CModuleList const& list, CModuleList& inputs, CModuleList& outputs) {
    list.FindModules(inputs, L"", RUNTIME_CLASS(CtBufferWire), 0);
    list.FindModules(outputs, L"", RUNTIME_CLASS(CtOutputWire), 0);
}

}  // namespace

CThreadHead::CThreadHead() = default;

CThreadHead::~CThreadHead() { Terminate(); }

void CThreadHead::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    m_threadSynchId = CThreadSynch::ThreadSynch().RegisterThread(Name());
    // The dialog takes the display name the module has now; without the window library it is
    // made when first asked for.
    if (nodara::ModuleWindows* windows = nodara::GetModuleWindows())
        MakeStatistics(*windows);
}

void CThreadHead::MakeStatistics(nodara::ModuleWindows& windows) {
    m_statistics = windows.MakeThreadHeadStatistics(*this, [this] { NeueDialogDaten(); });
}

void CThreadHead::OnPopupDialog() {
    if (!m_statistics)
        if (nodara::ModuleWindows* windows = nodara::ModuleWindowsOrReport(L"ThreadHead statistics"))
            MakeStatistics(*windows);
    if (m_statistics)
        m_statistics->Open();
}

void CThreadHead::KabelPaareSammeln() {
    m_bufferWires.clear();
    if (SubModules().IsEmpty()) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"ThreadHead '%s': no sub-modules found in configuration!\n", UserIfName().GetString());
        return;
    }
    CModuleList inputs(true);
    CModuleList outputs(true);
    CollectPairs(SubModules(), inputs, outputs);
    CModule* first = SubModules().GetHead() != nullptr ? static_cast<CModule*>(SubModules().GetHead()) : nullptr;
    if (first != nullptr && first->GetRuntimeClass() == RUNTIME_CLASS(CModule))
        CollectPairs(first->SubModules(), inputs, outputs);

    POSITION in = inputs.GetHeadPosition();
    POSITION out = outputs.GetHeadPosition();
    while (in != nullptr && out != nullptr)
        static_cast<CtBufferWire*>(inputs.GetNextModule(in))
            ->ConnectRelaisOutput(static_cast<CtOutputWire*>(outputs.GetNextModule(out)));
    if (inputs.GetCount() != outputs.GetCount()) {
        CString text;
        text.Format(L"Config Error in Thread Head %s (%s):\ninput wire list and output wire list differ in length!",
                    UserIfName().GetString(), Name().GetString());
        ReportConfigError(text);
    }
    for (POSITION position = inputs.GetHeadPosition(); position != nullptr;)
        m_bufferWires.push_back(static_cast<CtBufferWire*>(inputs.GetNextModule(position)));
}

long CThreadHead::OnSpecialCreate() {
    CSpecialModeClient::OnSpecialCreate();
    KabelPaareSammeln();
    if (m_bufferWires.size() > kMaxWires) {
        CString text;
        text.Format(L"Config Error in Thread Head %s (%s):\ntoo many input/output wire pairs (%u, must be less than "
                    L"%d)!",
                    UserIfName().GetString(), Name().GetString(), static_cast<unsigned int>(m_bufferWires.size()),
                    static_cast<int>(kMaxWires));
        ReportConfigError(text);
        // A wire the worker never waits on would take trains that nobody delivers, and hold its
        // senders back for good once its ring is full: the surplus wires take no trains at all.
        for (size_t i = kMaxWires; i < m_bufferWires.size(); ++i) {
            m_bufferWires[i]->Disconnect();
            m_bufferWires[i]->SuspendTraffic(true);
        }
        m_bufferWires.resize(kMaxWires);
    }
    BuildWaitHandles(true);
    return 0;
}

void CThreadHead::BuildWaitHandles(bool withWires) {
    std::lock_guard<std::mutex> guard(m_waitLock);
    m_fixedHandles.clear();
    if (withWires) {
        m_fixedHandles = {PleaseExitEvent(), m_resetEvent, m_wakeupEvent, MessagesEvent()};
        for (CtBufferWire* wire : m_bufferWires)
            m_fixedHandles.push_back(wire->DataWaitingEvent());
    }
    m_waitVersion.fetch_add(1);
}

long CThreadHead::OnSpecialPostCreate() {
    CSpecialModeClient::OnSpecialPostCreate();
    Launch(Name());
    return 0;
}

long CThreadHead::OnSpecialShutdown() {
    CSpecialModeClient::OnSpecialShutdown();
    Terminate();
    return 0;
}

CThreadHead* CThreadHead::FindMyThreadHead(CModule const& module) {
    for (CModule* walk = module.ContainerModule(); walk != nullptr; walk = walk->ContainerModule())
        if (auto* head = dynamic_cast<CThreadHead*>(walk))
            return head;
    return nullptr;
}

bool CThreadHead::RegisterCallback(CEvent& event, std::function<void()> callback) {
    {
        std::lock_guard<std::mutex> guard(m_waitLock);
        size_t const fixed = m_fixedHandles.empty() ? kFixedHandles + m_bufferWires.size() : m_fixedHandles.size();
        if (fixed + m_callbacks.size() >= MAXIMUM_WAIT_OBJECTS) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                          L"ThreadHead '%s': no room for another callback (at most %d handles per wait)!\n",
                          UserIfName().GetString(), static_cast<int>(MAXIMUM_WAIT_OBJECTS));
            return false;
        }
        m_callbacks.emplace_back(static_cast<HANDLE>(event), std::move(callback));
        m_waitVersion.fetch_add(1);
    }
    WakeupWorkerThread();
    return true;
}

void CThreadHead::ReleaseCallback(CEvent const& event) {
    {
        std::lock_guard<std::mutex> guard(m_waitLock);
        HANDLE const handle = event;
        auto found = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                                  [handle](auto const& entry) { return entry.first == handle; });
        if (found == m_callbacks.end())
            return;
        m_callbacks.erase(found);
        m_waitVersion.fetch_add(1);
    }
    WakeupWorkerThread();
}

long CThreadHead::ResetWorkerThread(unsigned long code, void*, wchar_t const*, void*) {
    if (code == 1)
        m_resetEvent.SetEvent();
    return 1;
}

bool CThreadHead::WaitForEvent(CEvent& event) {
    HANDLE const handles[] = {PleaseExitEvent(), event};
    return WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + HandleExit;
}

void CThreadHead::RefreshWaitList(WaitList& list) {
    if (list.version == m_waitVersion.load())
        return;
    std::lock_guard<std::mutex> guard(m_waitLock);
    list.version = m_waitVersion.load();
    list.handles = m_fixedHandles;
    list.callbacks.clear();
    for (auto const& [handle, callback] : m_callbacks) {
        list.handles.push_back(handle);
        list.callbacks.push_back(callback);
    }
}

void CThreadHead::ServeWires() {
    for (CtBufferWire* wire : m_bufferWires)
        while (wire->DataWaiting())
            wire->ProcessData();
}

namespace {

// Some microseconds of looking before a sleep (a pause is some tens of nanoseconds), and at most this
// many rounds between two waits, so exit, reset and callbacks keep their turn.
constexpr int kThreadHeadStreamSpins = 128;
constexpr int kThreadHeadStreamRounds = 256;

inline void ThreadHeadPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

}  // namespace

bool CThreadHead::AwaitStreamedWork() const {
    for (int spin = 0; spin < kThreadHeadStreamSpins; ++spin) {
        for (CtBufferWire const* wire : m_bufferWires)
            if (wire->DataWaiting())
                return true;
        if (WorkerMessagesWaiting())
            return true;
        ThreadHeadPause();
    }
    return false;
}

UINT CThreadHead::Thread() {
    m_workerThreadId = GetCurrentThreadId();
    for (CThreadMessageClient* client : ThreadClients())
        client->OnThreadStartup(m_workerThreadId);
    WaitList list;
    for (;;) {
        RefreshWaitList(list);
        if (list.handles.empty())
            break;
        // The wires leave their data events set while they are served; a wire with trains
        // keeps it set, so the wait returns at once.
        for (CtBufferWire* wire : m_bufferWires)
            wire->ArmDataEvent();
        OnWaitListTaken();
        DWORD const signalled =
            WaitForMultipleObjects(static_cast<DWORD>(list.handles.size()), list.handles.data(), FALSE, INFINITE);
        // A callback released since the list was taken may have closed its event: the wait fails
        // on it, and the new list no longer holds it.
        if (signalled == WAIT_FAILED && list.version != m_waitVersion.load())
            continue;
        DWORD const index = signalled - WAIT_OBJECT_0;
        if (index >= list.handles.size() || index == HandleExit)
            break;
        if (index == HandleReset) {
            WtMessageQueue().Reset();
            WtPrioMessageQueue().Reset();
            m_resetEvent.ResetEvent();
            continue;
        }
        if (index == HandleWakeup)
            continue;
        ServeWires();
        ProcessMessagesWorkerThread();
        size_t const firstCallback = list.handles.size() - list.callbacks.size();
        if (index >= firstCallback)
            list.callbacks[index - firstCallback]();
        for (int round = 0; round < kThreadHeadStreamRounds && AwaitStreamedWork(); ++round) {
            ServeWires();
            ProcessMessagesWorkerThread();
        }
    }
    for (CThreadMessageClient* client : ThreadClients())
        client->OnThreadShutdown();
    return 0;
}

// ---- CThreadHeadMT ----

CThreadHeadMT::CThreadHeadMT() { SetMainThreadMode(true); }

long CThreadHeadMT::OnSpecialCreate() {
    CSpecialModeClient::OnSpecialCreate();
    KabelPaareSammeln();
    BuildWaitHandles(false);
    return 0;
}

long CThreadHeadMT::OnSpecialPostCreate() { return CSpecialModeClient::OnSpecialPostCreate(); }
