#include "command-centre/sequencing/SystemStateInjector.h"

#include "command-centre/sequencing/ControlSequenceMgr.h"

#include "module-framework/ThreadHead.h"
#include "module-framework/TrainWires.h"

#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"

#include "Bellcove/PrWin.h"

IMPLEMENT_DYNCREATE(CSystemStateInjector, CRailwayStation)

CSystemStateInjector::CSystemStateInjector() {
    SetupOutput(L"Output", true);
    CControlSequenceMgr::Instance().RegisterInjector(this);
}

CSystemStateInjector::~CSystemStateInjector() { CControlSequenceMgr::Instance().UnregisterInjector(this); }

void CSystemStateInjector::PostCreate() {
    CModule::PostCreate();
    m_threadHead = CThreadHead::FindMyThreadHead(*this);
    if (m_threadHead == nullptr)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm, L"%s: Must have ThreadHead! Check configuration.\n",
                      static_cast<wchar_t const*>(Name()));
}

bool CSystemStateInjector::Publish(CSCDelivery const& first, CSCDelivery const& last) {
    // Without a worker the change cannot travel with the data; the fault was reported at
    // post-create.
    if (m_threadHead == nullptr)
        return false;
    CThreadSynch& synch = CThreadSynch::ThreadSynch();
    int const handle = synch.Publish(CSCSManager::SCSManager().CurrentState(), first, last);
    if (handle == CThreadSynch::TsInvalidHandle) {
        // A blocked system refuses the command; closing the main window mid-test would lose the run.
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                      L"CSystemStateInjector::Publish(): System blockiert -- Alle TSOs verbraucht!\n");
        return false;
    }
    CThreadSynch::Key const key(handle, m_threadHead->WorkerthreadThreadSynchID());
    synch.Enter(key);
    CSCSManager::SCSManager().OnPostPublish();
    CSimpleCallbackDataPacket const packet([this](CSimpleDataPacket const& data) { OnWorkerPacket(data); },
                                           CThreadSynch::MakePacket(key));
    m_threadHead->SendMessagesWorkerThread(packet, 1);
    return true;
}

void CSystemStateInjector::OnWorkerPacket(CSimpleDataPacket const& packet) {
    CThreadSynch::Key key = CThreadSynch::UnpackFrom(packet);
    CTrain train;
    CTrain::SWagon const wagon{static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id()), 0, &key, nullptr};
    train.append(&wagon);
    if (CtOutputWire* wire = OutWire(0))
        wire->SendData(train);
    CThreadSynch::ThreadSynch().Leave(key);
}
