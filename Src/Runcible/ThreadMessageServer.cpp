#include "Runcible/ThreadMessageServer.h"

#include "Bellcove/PrWin.h"

#include "Fundrel/CriticalSection.h"

#include "platform/core/Thread.h"

#include <new>

namespace {

constexpr unsigned int kPipeSize = 100;
constexpr unsigned int kRingSize = 12000;

using TrainCallback = CThreadMessageServer::TrainCallback;

// A ring entry: the callback, constructed in place in a part of fixed size, then the serialised
// train, padded so that the next entry's callback part is aligned again.
constexpr unsigned int kAlign = 16;
constexpr unsigned int RoundUp(unsigned int n) { return (n + kAlign - 1) / kAlign * kAlign; }
constexpr unsigned int kCallbackPart = RoundUp(sizeof(TrainCallback));
static_assert(alignof(TrainCallback) <= kAlign);

bool IsOpenKey(CThreadSynch::Key const* key) { return key && key->Handle() != -1 && key->Thread() != -1; }

// The train's synchronisation key, if it carries a usable one.
CThreadSynch::Key const* FindKey(CTrain const& train, CThreadSynch::Key& scratch) {
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor);
    if (wagon == train.end())
        return nullptr;
    CThreadSynch::Key const* key = CWagonBuffer<CThreadSynch::Key>::Get(wagon, scratch);
    return IsOpenKey(key) ? key : nullptr;
}

}  // namespace

// ---- CThreadMessageServer ----

CThreadMessageServer::CThreadMessageServer()
    : m_messagesEvent(FALSE, TRUE), m_mainThreadId(::GetCurrentThreadId()), m_wtQueue(kPipeSize), m_mtQueue(kPipeSize),
      m_wtPrioQueue(kPipeSize), m_mtPrioQueue(kPipeSize), m_wtRing(kRingSize, true, false),
      m_mtRing(kRingSize, true, false), m_mainThreadMode(false), m_mainIdle(true), m_mainKey(-1, -1),
      m_workerKey(-1, -1), m_alive(std::make_shared<bool>(true)) {
    m_processMain = [this, alive = m_alive] {
        if (*alive)
            ProcessMessagesMainThread();
    };
}

CThreadMessageServer::~CThreadMessageServer() {
    *m_alive = false;
    DiscardTrains(m_wtRing);
    DiscardTrains(m_mtRing);
}

void CThreadMessageServer::RegisterThreadClient(CThreadMessageClient* client) { m_clients.push_back(client); }

bool CThreadMessageServer::OnMainThread() const { return ::GetCurrentThreadId() == m_mainThreadId; }

void CThreadMessageServer::ScheduleThreadMessage(CTrain const& train, TrainCallback const& callback) {
    if (!OnMainThread() || m_mainThreadMode)
        SendMessagesMainThread(train, callback);
    else
        SendMessagesWorkerThread(train, callback);
}

void CThreadMessageServer::ScheduleTrainMessage(CTrain const& train, TrainCallback const& callback, int destination) {
    ASSERT(destination == worker || destination == main);
    CThreadPaternoster& ring = destination == worker ? m_wtRing : m_mtRing;
    CThreadSynch::Key& scratch = destination == worker ? m_mainKey : m_workerKey;

    unsigned int const size = RoundUp(kCallbackPart + train.len());
    void* block = ring.write(size);
    if (!block) {
        ASSERT(!"no room for a train in the message ring");
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CThreadMessageServer: a train of %u bytes does not fit the message ring of %u bytes and "
                      L"was dropped.",
                      train.len(), ring.len());
        return;
    }
    new (block) TrainCallback(callback);
    if (CThreadSynch::Key const* key = FindKey(train, scratch))
        CThreadSynch::ThreadSynch().Enter(*key);
    train.write(static_cast<unsigned char*>(block) + kCallbackPart);
    ring.commit_write();
}

void CThreadMessageServer::SendMessagesMainThread(CTrain const& train, TrainCallback const& callback) {
    ScheduleTrainMessage(train, callback, main);
    bool wasIdle;
    {
        CCriticalSectionLock lock(m_idleLock);
        wasIdle = m_mainIdle;
        m_mainIdle = false;
    }
    if (wasIdle)
        CCentralMessageService::ScheduleMessage(m_processMain);
}

void CThreadMessageServer::SendMessagesWorkerThread(CTrain const& train, TrainCallback const& callback) {
    if (m_mainThreadMode) {
        SendMessagesMainThread(train, callback);
        return;
    }
    ScheduleTrainMessage(train, callback, worker);
    m_messagesEvent.SetEvent();
}

void CThreadMessageServer::ScheduleThreadMessage(CSimpleDataPacket const& packet, Delegate const& delegate,
                                                 int priority) {
    CSimpleCallbackDataPacket const message(delegate, packet);
    if (!OnMainThread() || m_mainThreadMode)
        SendMessagesMainThread(message, priority);
    else
        SendMessagesWorkerThread(message, priority);
}

void CThreadMessageServer::ScheduleMThreadMessage(CSimpleDataPacket const& packet, Delegate const& delegate,
                                                  int priority) {
    SendMessagesMainThread(CSimpleCallbackDataPacket(delegate, packet), priority);
}

void CThreadMessageServer::ScheduleWThreadMessage(CSimpleDataPacket const& packet, Delegate const& delegate,
                                                  int priority) {
    SendMessagesWorkerThread(CSimpleCallbackDataPacket(delegate, packet), priority);
}

void CThreadMessageServer::SendMessagesMainThread(CSimpleCallbackDataPacket const& packet, int priority) {
    (priority > 0 ? m_mtPrioQueue : m_mtQueue).Push(&packet, true);
    CCentralMessageService::ScheduleMessage(m_processMain);
}

void CThreadMessageServer::SendMessagesWorkerThread(CSimpleCallbackDataPacket const& packet, int priority) {
    if (m_mainThreadMode) {
        SendMessagesMainThread(packet, 0);
        return;
    }
    (priority > 0 ? m_wtPrioQueue : m_wtQueue).Push(&packet, true);
    m_messagesEvent.SetEvent();
}

void CThreadMessageServer::RunPackets(CThreadPipeScdp& prioQueue, CThreadPipeScdp& queue) {
    auto runPriority = [&prioQueue] {
        while (prioQueue.CheckDataPending()) {
            CSimpleCallbackDataPacket* packet = prioQueue.NextOne();
            if (!packet)
                break;
            packet->CallDelegate();
        }
    };
    runPriority();
    while (queue.CheckDataPending()) {
        CSimpleCallbackDataPacket* packet = queue.NextOne();
        if (!packet)
            break;
        packet->CallDelegate();
        runPriority();
    }
}

void CThreadMessageServer::RunTrains(CThreadPaternoster& ring, CThreadSynch::Key& scratch) {
    CTrain train;
    while (ring.to_read() > 0) {
        auto* callback = static_cast<TrainCallback*>(ring.read(kCallbackPart));
        if (!callback)
            break;
        void* bytes = train.read(ring);
        ASSERT(bytes != nullptr);
        if (bytes) {
            unsigned int const padding = RoundUp(kCallbackPart + train.len()) - kCallbackPart - train.len();
            if (padding)
                ring.read(padding);
            if (*callback)
                (*callback)(train);
            if (CThreadSynch::Key const* key = FindKey(train, scratch))
                CThreadSynch::ThreadSynch().Leave(*key);
        }
        std::destroy_at(callback);
        ring.commit_read();
    }
}

void CThreadMessageServer::DiscardTrains(CThreadPaternoster& ring) {
    CTrain train;
    while (ring.to_read() > 0) {
        auto* callback = static_cast<TrainCallback*>(ring.read(kCallbackPart));
        if (!callback)
            break;
        if (train.read(ring)) {
            unsigned int const padding = RoundUp(kCallbackPart + train.len()) - kCallbackPart - train.len();
            if (padding)
                ring.read(padding);
        }
        std::destroy_at(callback);
        ring.commit_read();
    }
}

void CThreadMessageServer::ProcessMessagesMainThread() {
    for (;;) {
        RunPackets(m_mtPrioQueue, m_mtQueue);
        RunTrains(m_mtRing, m_mainKey);
        {
            CCriticalSectionLock lock(m_idleLock);
            m_mainIdle = true;
        }
        // A train committed after the ring was read may have found the flag still clear and
        // scheduled no run: take the flag back and serve it here, unless its sender already did.
        if (m_mtRing.to_read() == 0)
            return;
        CCriticalSectionLock lock(m_idleLock);
        if (!m_mainIdle)
            return;
        m_mainIdle = false;
    }
}

void CThreadMessageServer::ProcessMessagesWorkerThread() {
    for (;;) {
        RunPackets(m_wtPrioQueue, m_wtQueue);
        RunTrains(m_wtRing, m_workerKey);
        if (WorkerMessagesWaiting())
            continue;
        // Reset first and look again, so a message that arrives meanwhile keeps its signal.
        m_messagesEvent.ResetEvent();
        if (WorkerMessagesWaiting())
            m_messagesEvent.SetEvent();
        return;
    }
}

// ---- CThreadMessageClient ----

CThreadMessageClient::CThreadMessageClient()
    : m_threadServer(nullptr), m_ownServer(nullptr),
      m_mainDelegate([this](CSimpleDataPacket const& packet) { PaketFuerMainThreadBase(packet); }) {}

void CThreadMessageClient::SendeDatenAnMainThread(CSimpleDataPacket const& packet) {
    if (m_threadServer) {
        m_threadServer->ScheduleMThreadMessage(packet, m_mainDelegate, 0);
        return;
    }
    CCentralMessageService::ScheduleMessage(CSimpleCallbackDataPacket(m_mainDelegate, packet));
}

void CThreadMessageClient::SendeDatenAnWorkerThread(CSimpleDataPacket const& packet) {
    CThreadMessageServer* server = m_threadServer ? m_threadServer : m_ownServer;
    if (!server)
        return;
    server->ScheduleWThreadMessage(
        packet, [this](CSimpleDataPacket const& p) { PaketFuerWorkerThreadBase(p); }, 0);
}

void CThreadMessageClient::ProcessWtMessages() {
    if (m_ownServer)
        m_ownServer->ProcessMessagesWorkerThread();
}

void CThreadMessageClient::PaketFuerMainThreadBase(CSimpleDataPacket const& packet) {
    PaketFuerMainThread(CSimpleParameterPacket(packet));
}

void CThreadMessageClient::PaketFuerWorkerThreadBase(CSimpleDataPacket const& packet) {
    PaketFuerWorkerThread(CSimpleParameterPacket(packet));
}
