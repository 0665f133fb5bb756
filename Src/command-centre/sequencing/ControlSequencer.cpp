#include "command-centre/sequencing/ControlSequencer.h"

#include "command-centre/sequencing/ControlSequenceMgr.h"

#include "module-framework/ThreadHead.h"

#include "Runcible/CentralMessageService.h"
#include "Runcible/SystemControlState.h"
#include "Runcible/ThreadSynch.h"

#include "Bellcove/PrWin.h"

IMPLEMENT_DYNCREATE(CControlSequencer, CWiredModule)

CControlSequencer::CControlSequencer() : m_mainThread(std::this_thread::get_id()) {
    SetupInput(AsCommandHandler(&CControlSequencer::OnCommand), L"Commands", true);
    // The machines join the manager when first used; they must be there before the first command.
    CCandidateMachine::CandidateMachine();
    CMeasureMachine::MeasureMachine();
    CRatioTestMachine::RatioTestMachine();
    CFlowControlMachine::FlowControlMachine();
    CModeMachine::ModeMachine();
    CSgwEgwMachine::SgwEgwMachine();
}

CControlSequencer::~CControlSequencer() {
    if (m_ownsTable && CThreadSynch::ThreadSynch().IsInitialized())
        CThreadSynch::ThreadSynch().Terminate();
}

void CControlSequencer::PostCreate() {
    CModule::PostCreate();
    CThreadSynch& synch = CThreadSynch::ThreadSynch();
    if (synch.IsInitialized()) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"%s: the thread-synchronisation table exists already; only one CControlSequencer may be "
                      L"configured.\n",
                      static_cast<wchar_t const*>(Name()));
        return;
    }
    synch.Initialize([this](CSimpleCallbackDataPacket const& packet) { DeliverReceipt(packet); });
    m_ownsTable = true;
}

long CControlSequencer::OnSpecialShutdown() {
    // The workers still give receipts into the table: they stop before it goes, whichever order
    // the tree's shutdown takes (a thread head's own shutdown later finds its worker ended).
    CModuleList heads(true);
    CModule* top = TopModule() != nullptr ? TopModule() : this;
    top->FindModules(heads, nullptr, RUNTIME_CLASS(CThreadHead), -1);
    for (POSITION position = heads.GetHeadPosition(); position != nullptr;)
        static_cast<CThreadHead*>(heads.GetNext(position))->OnSpecialShutdown();
    if (m_ownsTable && CThreadSynch::ThreadSynch().IsInitialized())
        CThreadSynch::ThreadSynch().Terminate();
    m_ownsTable = false;
    CSCSManager::SCSManager().Clear();
    return CWiredModule::OnSpecialShutdown();
}

long CControlSequencer::OnCommand(unsigned long, void const* data, wchar_t const*, void const*) {
    if (data == nullptr)
        return 0;
    auto const& packet = *static_cast<CControlSequencerCommandPacket const*>(data);
    CControlSequencerCommand const command = packet.Command();
    CSCDelivery const first(command.Tag(), packet.FirstCall());
    CSCDelivery const last(command.Tag(), packet.LastCall());
    if (CSCSManager::SCSManager().ProcessCommand(command) == -1) {
        // No machine took it: answered at once, nothing published.
        if (last.Callback())
            last.Callback()(CSCReceipt(last, -2).MakePacket());
        return 0;
    }
    // A state change that cannot be published (no free object, no injector) is refused: the
    // sender hears of it as a discarded command instead of waiting for receipts that never come.
    if (!CControlSequenceMgr::Instance().Publish(first, last) && last.Callback())
        last.Callback()(CSCReceipt(last, -1).MakePacket());
    return 0;
}

void CControlSequencer::DeliverReceipt(CSimpleCallbackDataPacket const& packet) const {
    if (std::this_thread::get_id() == m_mainThread)
        packet.CallDelegate();
    else
        CCentralMessageService::ScheduleMessage(packet);
}
