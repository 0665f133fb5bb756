#pragma once
// CThreadMessageServer connects one worker thread with the main thread in both directions:
// packets with their delegates through four pipes (normal and priority, each way) and trains with
// a callback through two rings. Messages for the main thread run through the central message
// service; messages for the worker run when the worker, woken by the messages event, calls
// ProcessMessagesWorkerThread. CThreadMessageClient is the part of a processing module that talks
// through the server of its thread head.

#include "Runcible/CentralMessageService.h"
#include "Runcible/SimpleDataPacket.h"
#include "Runcible/ThreadPaternoster.h"
#include "Runcible/ThreadPipe.h"
#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"

#include "platform/core/Sync.h"

#include <functional>
#include <memory>
#include <vector>
#include "Runcible/RuncibleExport.h"

class CThreadMessageClient;

class RUNCIBLE_EXPORT CThreadMessageServer {
public:
    // The destination of a train.
    enum thread {
        worker = 0,
        main = 1
    };

    using TrainCallback = std::function<void(CTrain const&)>;
    using Delegate = CSimpleCallbackDataPacket::Delegate;

    // Made on the main thread, whose id it records.
    CThreadMessageServer();
    CThreadMessageServer(CThreadMessageServer const&) = delete;
    CThreadMessageServer& operator=(CThreadMessageServer const&) = delete;
    ~CThreadMessageServer();

    // Not owned; a client must live as long as the server may call it.
    void RegisterThreadClient(CThreadMessageClient* client);

    // Trains, serialised into the ring of the other side: to the main thread when called off the
    // main thread or in main-thread mode, else to the worker.
    void ScheduleThreadMessage(CTrain const& train, TrainCallback const& callback);
    void SendMessagesMainThread(CTrain const& train, TrainCallback const& callback);
    void SendMessagesWorkerThread(CTrain const& train, TrainCallback const& callback);

    // Packets; a priority above 0 selects the priority queue.
    void ScheduleThreadMessage(CSimpleDataPacket const& packet, Delegate const& delegate, int priority);
    void ScheduleMThreadMessage(CSimpleDataPacket const& packet, Delegate const& delegate, int priority);
    void ScheduleWThreadMessage(CSimpleDataPacket const& packet, Delegate const& delegate, int priority);
    void SendMessagesMainThread(CSimpleCallbackDataPacket const& packet, int priority);
    void SendMessagesWorkerThread(CSimpleCallbackDataPacket const& packet, int priority);

    // On the worker: runs its waiting messages, priority packets first, trains last.
    void ProcessMessagesWorkerThread();
    // Any thread: a packet or train waits for the worker.
    bool WorkerMessagesWaiting() const {
        return m_wtQueue.CheckDataPending() || m_wtPrioQueue.CheckDataPending() || m_wtRing.to_read() > 0;
    }

    CThreadPipeScdp& MtMessageQueue() { return m_mtQueue; }
    CThreadPipeScdp& MtPrioMessageQueue() { return m_mtPrioQueue; }
    CThreadPipeScdp& WtMessageQueue() { return m_wtQueue; }
    CThreadPipeScdp& WtPrioMessageQueue() { return m_wtPrioQueue; }
    CThreadPaternoster& MtPaternoster() { return m_mtRing; }
    CThreadPaternoster& WtPaternoster() { return m_wtRing; }

protected:
    void ScheduleTrainMessage(CTrain const& train, TrainCallback const& callback, int destination);
    // On the main thread, through the central message service.
    void ProcessMessagesMainThread();
    CEvent& MessagesEvent() { return m_messagesEvent; }
    // The worker side is the main thread itself: everything goes to the main thread.
    void SetMainThreadMode(bool on) { m_mainThreadMode = on; }
    std::vector<CThreadMessageClient*> const& ThreadClients() const { return m_clients; }

private:
    bool OnMainThread() const;
    static void RunPackets(CThreadPipeScdp& prioQueue, CThreadPipeScdp& queue);
    // Runs every train entry of the ring; `scratch` is the reading thread's key.
    static void RunTrains(CThreadPaternoster& ring, CThreadSynch::Key& scratch);
    static void DiscardTrains(CThreadPaternoster& ring);

    CEvent m_messagesEvent;
    DWORD m_mainThreadId;
    CThreadPipeScdp m_wtQueue;
    CThreadPipeScdp m_mtQueue;
    CThreadPipeScdp m_wtPrioQueue;
    CThreadPipeScdp m_mtPrioQueue;
    CThreadPaternoster m_wtRing;
    CThreadPaternoster m_mtRing;
    std::vector<CThreadMessageClient*> m_clients;
    CCentralMessageService m_service;
    bool m_mainThreadMode;
    bool m_mainIdle;
    CCriticalSection m_idleLock;
    CThreadSynch::Key m_mainKey;
    CThreadSynch::Key m_workerKey;
    // Cleared by the destructor, so a run still queued in the message service finds no server.
    std::shared_ptr<bool> m_alive;
    std::function<void()> m_processMain;
};

class RUNCIBLE_EXPORT CThreadMessageClient {
public:
    CThreadMessageClient();
    // Copies the server pointers and the main delegate, which stays bound to the source client.
    CThreadMessageClient(CThreadMessageClient const& other) = default;
    ~CThreadMessageClient() = default;

    // Received as parameter records, on the main thread and on the worker.
    virtual void PaketFuerMainThread(CSimpleParameterPacket const&) {}
    virtual void PaketFuerWorkerThread(CSimpleParameterPacket const&) {}
    virtual void OnThreadStartup(unsigned long) {}
    virtual void OnThreadShutdown() {}

    void SendeDatenAnMainThread(CSimpleDataPacket const& packet);
    void SendeDatenAnWorkerThread(CSimpleDataPacket const& packet);
    // Runs the worker messages of the own server, on the thread that delivers the trains.
    void ProcessWtMessages();

protected:
    void PaketFuerMainThreadBase(CSimpleDataPacket const& packet);
    void PaketFuerWorkerThreadBase(CSimpleDataPacket const& packet);

    // Set by the owner: the server of the client's thread head, or else one of its own.
    CThreadMessageServer* m_threadServer;
    CThreadMessageServer* m_ownServer;
    CSimpleCallbackDataPacket::Delegate m_mainDelegate;
};
