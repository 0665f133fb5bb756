#include "module-framework/BufferWire.h"

#include "platform/core/LibraryStrings.h"
#include "module-framework/internal/WireSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/NodaraStrings.h"
#include "module-framework/ThreadHead.h"

#include "Bellcove/PrWin.h"

#include "Runcible/CentralMessageService.h"

#include <cassert>
#include <stdexcept>

IMPLEMENT_DYNCREATE(CtBufferWire, CtInputWire)

CtBufferWire::CtBufferWire(bool blocking) : m_ring(kRingSize, blocking, true), m_alive(std::make_shared<bool>(true)) {
    std::weak_ptr<bool> alive = m_alive;
    m_processCall = [this, alive] {
        if (!alive.expired())
            ProcessData();
    };
}

CtBufferWire::~CtBufferWire() {
    m_alive.reset();
    m_ring.shutdown();
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

void CtBufferWire::PostCreate() {
    m_threadHead = CThreadHead::FindMyThreadHead(*this);
    m_mainThreadDelivery = m_threadHead != nullptr && m_threadHead->ThisIsMainThread();
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CtBufferWire::OnSpecialMode), UserIfName(),
                              nullptr);
}

long CtBufferWire::OnSpecialMode(unsigned long code, void const*, wchar_t const*, void const*) {
    if (code == 3)
        m_ring.shutdown();
    return 0;
}

void CtBufferWire::ScheduleData(CTrain const& train) const {
    if (!m_enabled || m_scopeTrainPending)
        return;
    if (!PutTrain(train, true)) {
        CString text;
        text.Format(L"Wire '%s' - CtBufferWire::ScheduleData(): Couldn't get write buffer to fetch %u bytes\n",
                    UserIfName().GetString(), train.len());
        PrWin::Output(text, PrWin::CatDebugging, PrWin::StyleAlarm);
        return;
    }
    if (m_scopeMode && train.count(MarshalingYard::ID<CThreadSynch::Key>::id()) == 0)
        m_scopeTrainPending = true;
    if (m_mainThreadDelivery)
        CCentralMessageService::ScheduleMessage(m_processCall);
}

bool CtBufferWire::PutTrain(CTrain const& train, bool counted) const {
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* key = train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor);
    if (key == train.end()) {
        // Without a key the block is filled in the writer lock's one turn.
        void* buffer = m_ring.write_held(train.len());
        if (buffer == nullptr)
            return false;
        train.write(buffer);
        m_ring.commit_held();
    } else {
        // Entering a key may run a receipt that sends: not with the writer lock taken.
        void* buffer = m_ring.write(train.len());
        if (buffer == nullptr)
            return false;
        if (m_threadHead != nullptr && HandleIncomingTSO(key))
            m_keysInFlight.fetch_add(1, std::memory_order_relaxed);
        train.write(buffer);
        m_ring.commit_write();
    }
    if (counted)
        m_scheduled.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void CtBufferWire::ScheduleMainThreadDelivery() const {
    if (m_threadHead == nullptr || m_mainThreadDelivery)
        CCentralMessageService::ScheduleMessage(m_processCall);
}

bool CtBufferWire::HandleIncomingTSO(CTrain::SWagon const* wagon) const {
    CThreadSynch::Key scratch(-1, -1);
    CThreadSynch::Key const* key = CWagonBuffer<CThreadSynch::Key>::Get(wagon, scratch);
    if (key == nullptr || key->Handle() == -1 || key->Thread() == -1)
        return false;
    CThreadSynch::ThreadSynch().Enter(CThreadSynch::Key(key->Handle(), m_threadHead->WorkerthreadThreadSynchID()));
    return true;
}

bool CtBufferWire::ReceivingKey(CTrain const& train, CThreadSynch::Key& key) const {
    if (m_threadHead == nullptr)
        return false;
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor);
    if (wagon == train.end())
        return false;
    CThreadSynch::Key scratch(-1, -1);
    CThreadSynch::Key const* found = CWagonBuffer<CThreadSynch::Key>::Get(wagon, scratch);
    if (found == nullptr || found->Handle() == -1 || found->Thread() == -1)
        return false;
    key = CThreadSynch::Key(found->Handle(), m_threadHead->WorkerthreadThreadSynchID());
    return true;
}

void CtBufferWire::ProcessData() {
    assert(!m_inProcessing);
    m_inProcessing = true;
    // A thread head's worker re-arms the data event before it waits.
    bool const workerServed = m_threadHead != nullptr && !m_mainThreadDelivery;
    CTrain train;
    while (m_ring.to_read() != 0) {
        if (train.read(m_ring) == nullptr) {
            m_inProcessing = false;
            throw std::invalid_argument("No serialized train at read position");
        }
        // The count was raised before the train was committed, so it is seen here.
        CThreadSynch::Key key(-1, -1);
        bool const counted = m_keysInFlight.load(std::memory_order_relaxed) > 0 && ReceivingKey(train, key);
        CtInputWire::ProcessData(train);
        if (workerServed)
            m_ring.commit_read_streaming();
        else
            m_ring.commit_read();
        if (counted) {
            CThreadSynch::ThreadSynch().Leave(key);
            m_keysInFlight.fetch_sub(1, std::memory_order_relaxed);
        }
        // Released, so whoever sees the count also sees what the handler did with the train.
        m_processed.fetch_add(1, std::memory_order_release);
    }
    m_inProcessing = false;
    // Stored only when set: the senders read the flag for every train.
    if (m_scopeTrainPending.load(std::memory_order_relaxed))
        m_scopeTrainPending = false;
}

void CtBufferWire::SetToScopeMode() {
    m_scopeMode = true;
    m_threadHead = nullptr;
    m_mainThreadDelivery = true;
}

void CtBufferWire::GetStatistics(unsigned long& scheduled, unsigned long& processed) const {
    scheduled = m_scheduled.load();
    processed = m_processed.load();
}

void CtBufferWire::ResetStatistics() {
    m_scheduled = 0;
    m_processed = 0;
}

void CtBufferWire::PrintStatistics(int style) {
    PrWin::Output(PrWin::CatDebugging, static_cast<PrWin::Style>(style), L"%s %s: %d / %d\n", UserIfName().GetString(),
                  platform::LoadLibraryString(nodara_text::TransferRate).GetString(),
                  static_cast<int>(m_scheduled.load()), static_cast<int>(m_processed.load()));
    ResetStatistics();
}

void CtBufferWire::OnPopupDialog() {
    PrintConnections();
    PrintStatistics(PrWin::StyleLine);
}

void CtBufferWire::ProcessContextMenu(int command) {
    if (command == 1)
        PrintConnections();
    else if (command == 2)
        PrintStatistics(PrWin::StyleStandard);
    else if (command == 3)
        wire_support::CopyName(*this);
}
