#pragma once
// A thread head gives the modules below it a worker thread of their own, named after the module.
// Trains enter through its buffer wires; each buffer wire is paired with one of its output wires,
// which relays the train, now on the worker, to the modules connected to it. The worker waits on
// its exit, reset and wakeup events, its message server's messages event, the data events of at
// most 59 buffer wires and the events other libraries register with a callback, in that order
// (the lowest signalled wins), and serves all wires and messages on every wake-up. Work that
// follows within microseconds is served without a wait, for a bounded number of rounds.
// CThreadHeadMT is the same module without a worker: everything below it runs on the main thread.

#include "module-framework/LifeCycleClient.h"

#include "Runcible/ThreadController.h"
#include "Runcible/ThreadMessageServer.h"

#include "platform/core/Sync.h"

#include <atomic>
#include <memory>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>
#include "module-framework/NodaraExport.h"

class CtBufferWire;
class CtOutputWire;
namespace nodara {
class ModuleWindow;
class ModuleWindows;
}  // namespace nodara

class NODARA_EXPORT CThreadHead : public CSpecialModeClient, public CThreadMessageServer, public CThreadController {
    DECLARE_DYNCREATE(CThreadHead)
public:
    // A wait serves at most 64 handles: 4 fixed ones and at most 59 wires leave room for callbacks.
    static constexpr unsigned int kMaxWires = 59;
    static constexpr unsigned int kFixedHandles = 4;

    CThreadHead();
    // Stops a worker that still runs before the wires below go.
    ~CThreadHead() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    long OnSpecialCreate() override;
    long OnSpecialPostCreate() override;
    long OnSpecialShutdown() override;
    void Lookup(lookup::mode) override {}
    virtual bool ThisIsMainThread() const { return false; }

    // The nearest thread head above the module (the module itself is not a candidate).
    static CThreadHead* FindMyThreadHead(CModule const& module);
    int WorkerthreadThreadSynchID() const { return m_threadSynchId; }
    unsigned long WorkerThreadId() const { return m_workerThreadId; }

    // Any thread. The worker waits on the new list from its next wait on. A callback that
    // would take the wait beyond 64 handles is refused (reported); false then.
    bool RegisterCallback(CEvent& event, std::function<void()> callback);
    // Any thread; an event that was never registered changes nothing.
    void ReleaseCallback(CEvent const& event);
    long ResetWorkerThread(unsigned long code, void* data, wchar_t const* text, void* userData);

    // The wires the worker serves, in pairing order.
    std::vector<CtBufferWire*> const& BufferWires() const { return m_bufferWires; }
    // The statistics dialog, made when first opened with the window library loaded; null before.
    nodara::ModuleWindow* StatisticsWindow() const { return m_statistics.get(); }

protected:
    UINT Thread() override;
    // On the worker, between taking its wait list and waiting on it.
    virtual void OnWaitListTaken() {}
    void WakeupWorkerThread() { m_wakeupEvent.SetEvent(); }
    // On the worker: false when the exit event ended the wait.
    bool WaitForEvent(CEvent& event);
    void NeueDialogDaten() {}
    void KabelPaareSammeln();
    // The fixed handles, then the data events of the served wires (none when `withWires` is false).
    void BuildWaitHandles(bool withWires);

private:
    // Copies of the wait list and callbacks, taken under the lock when they changed.
    struct WaitList {
        unsigned long version = ~0ul;
        std::vector<HANDLE> handles;
        std::vector<std::function<void()>> callbacks;
    };
    void RefreshWaitList(WaitList& list);
    void MakeStatistics(nodara::ModuleWindows& windows);
    void ServeWires();
    // While trains stream in, the worker looks for the next one a few microseconds before it
    // sleeps, so a train costs no wait; true when a wire or the message server has something.
    bool AwaitStreamedWork() const;

    std::vector<CtBufferWire*> m_bufferWires;
    std::unique_ptr<nodara::ModuleWindow> m_statistics;
    std::atomic<unsigned long> m_workerThreadId{0};
    int m_threadSynchId = -1;
    CEvent m_resetEvent{FALSE, TRUE};
    CEvent m_wakeupEvent{FALSE, FALSE};
    std::mutex m_waitLock;
    std::vector<HANDLE> m_fixedHandles;
    std::vector<std::pair<HANDLE, std::function<void()>>> m_callbacks;
    std::atomic<unsigned long> m_waitVersion{0};
};

class NODARA_EXPORT CThreadHeadMT : public CThreadHead {
    DECLARE_DYNCREATE(CThreadHeadMT)
public:
    CThreadHeadMT();

    long OnSpecialCreate() override;
    long OnSpecialPostCreate() override;
    bool ThisIsMainThread() const override { return true; }
};
