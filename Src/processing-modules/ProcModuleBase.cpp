#include "processing-modules/ProcModuleBase.h"

#include "processing-modules/ProcModuleWindows.h"
#include "processing-modules/TessilStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TrainWires.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"

#include "platform/core/Thread.h"

IMPLEMENT_DYNAMIC(CProcModuleBase, CRailwayStation)

wchar_t const CProcModuleBase::standard_input_wire_name[] = L"Input";
wchar_t const CProcModuleBase::standard_output_wire_name[] = L"Output";

CProcModuleBase::CProcModuleBase(int wiringBits)
    : CRailwayStation(false, {}), creator_thread_id(::GetCurrentThreadId()), wiring(wiringBits),
      param_instance(nullptr), key_buffer(-1, -1) {
    SetupInput([this](CTrain const& train) { OnTrainDataProtected(train); }, standard_input_wire_name,
               (wiring & input_required) != 0);
    SetupOutput(standard_output_wire_name, (wiring & output_required) != 0);
}

CProcModuleBase::~CProcModuleBase() {
    delete m_ownServer;
    m_ownServer = nullptr;
}

void CProcModuleBase::Create(CString const& name, CModule* parent) {
    CRailwayStation::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CProcModuleBase::OnPrivateInsertCandidate),
                              UserIfName(), nullptr);
    if (!own_dialog) {
        dialog = std::make_unique<CProcModuleBaseDialog>();
        dialog->SetModuleName(Name());
        dialog->SetDialogTitle(TessilFormatString(tessil_text::ParameterTitle, UserIfName()));
        dialog->SetApplyCallback([this] { OnNeueBasisDialogDatenPrivate(); });
    }
    scs_client.Register(CCandidateMachine::CandidateMachine());
    scs_client.Register(CModeMachine::ModeMachine());
    scs_client.Register(CMeasureMachine::MeasureMachine());
    LookupParams(1);
}

CThreadMessageServer* CProcModuleBase::LiefertThreadMessageServer(CModule* module) {
    if (auto* server = dynamic_cast<CThreadMessageServer*>(module))
        return server;
    if (auto* processing = dynamic_cast<CProcModuleBase*>(module))
        return processing->m_threadServer;
    // A dialog module's dialog lives in the window library; it asks the window hook.
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        return windows->DialogMessageServer(module);
    return nullptr;
}

void CProcModuleBase::FindThreadMessageServer() {
    for (CModule* ancestor = ContainerModule(); ancestor != nullptr && m_threadServer == nullptr;
         ancestor = ancestor->ContainerModule())
        m_threadServer = LiefertThreadMessageServer(ancestor);
    if (m_threadServer == nullptr && m_ownServer == nullptr) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"%s: *keinen* Thread Message Server gefunden!\n",
                      UserIfName().GetString());
        m_ownServer = new CThreadMessageServer();
    }
}

long CProcModuleBase::OnSpecialCreate() {
    FindThreadMessageServer();
    long const result = CRailwayStation::OnSpecialCreate();
    input_wire = InWire(0);
    output_wire = OutWire(0);
    return result;
}

void CProcModuleBase::LookupParams(int lookupMode) {
    if (!own_dialog && dialog)
        dialog->ClearChanged();
    CRailwayStation::LookupParams(lookupMode);
}

bool CProcModuleBase::DialogDataChanged() { return !own_dialog && dialog && dialog->DataChanged(); }

void CProcModuleBase::OnPopupDialog() {
    if (own_dialog || !dialog)
        return;
    dialog->AufDenSchirm();
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        windows->ShowBaseDialog(*this, *dialog);
}

int CProcModuleBase::BuildContextMenu(CMenu* menu) {
    if (m_threadServer != nullptr || menu == nullptr)
        return 0;
    tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows();
    return windows != nullptr ? windows->AddStatisticsEntries(menu) : 0;
}

void CProcModuleBase::ProcessContextMenu(int item) {
    if (m_ownServer == nullptr)
        return;
    CThreadPipeScdp* const queues[2] = {&m_ownServer->WtMessageQueue(), &m_ownServer->MtMessageQueue()};
    if (item == 2) {
        for (CThreadPipeScdp* queue : queues)
            queue->ResetStatistics();
        return;
    }
    if (item != 1)
        return;
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s Thread Messages:\n", UserIfName().GetString());
    wchar_t const* const formats[2] = {L"Main --> Worker: nrIn = %d, nrOut = %d, fill %d = %d%%\n",
                                       L"Worker --> Main: nrIn = %d, nrOut = %d, fill %d = %d%%\n"};
    for (int i = 0; i < 2; ++i) {
        unsigned int in = 0, out = 0;
        double ratio = 0.0, level = 0.0;
        bool overflow = false;
        queues[i]->GetStatistics(in, out, ratio, level, overflow);
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, formats[i], static_cast<int>(in), static_cast<int>(out),
                      static_cast<int>(level), static_cast<int>(100.0 * ratio));
    }
}

void CProcModuleBase::SendOutputData(CTrain const& train) {
    if (CtOutputWire* wire = OutWire(0))
        wire->SendData(train);
}

void CProcModuleBase::SendOutputDataF(CTrain& train) {
    if (CtOutputWire* wire = OutWire(0))
        wire->SendDataF(train);
}

bool CProcModuleBase::DetectStateChanges(CTrain const& train) {
    tso_seen = false;
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor);
    if (wagon == train.end())
        return false;
    CThreadSynch::Key const* key = CWagonBuffer<CThreadSynch::Key>::Get(wagon, key_buffer);
    if (key == nullptr || !scs_client.Process(*key))
        return false;

    CSCSClient::result_t const candidate = scs_client.State(CCandidateMachine::CandidateMachine());
    if (candidate.valid) {
        candidate_changed = candidate.changed;
        if (candidate.state == 4)
            candidate_state = 1;  // a milestone counts as insertion
        else if (candidate.state != 0)
            candidate_state = candidate.state;
        if (candidate_changed && candidate_state == 1) {
            mode = -1;
            vmode = -1;
        }
    }

    CSCSClient::result_t const modeState = scs_client.State(CModeMachine::ModeMachine());
    if (modeState.valid) {
        mode_changed = modeState.changed;
        if (mode_changed) {
            if (modeState.state == -1) {
                vmode = -1;
                mode = -1;
                mode_flags = 0;
            } else {
                vmode = modeState.state;
                mode = CQtParamInstance::VirtMode2BaseMode(vmode);
                auto const& properties = param_instance.ModeProperty();
                auto const it = properties.find(QIdx1(mode));
                mode_flags = it != properties.end() ? static_cast<int>(it->second.ModeTypeFlags) : 1;
            }
        }
    }
    if (mode_changed && mode != -1 && (mode_flags & 1) != 0)
        ReadTables(mode);

    CSCSClient::result_t const measure = scs_client.State(CMeasureMachine::MeasureMachine());
    if (measure.valid) {
        measure_changed = measure.changed;
        measure_started = measure.changed && measure.state == 2;
        measure_stopped = measure.changed && measuring && (measure.state == 1 || measure.state == 3);
        measuring = measure.state == 2;
    }
    tso_seen = true;
    return true;
}

void CProcModuleBase::OnTrainDataProtected(CTrain const& train) {
    DetectStateChanges(train);
    OnTrainData(train);
    mode_changed = false;
    measure_changed = false;
    measure_started = false;
    measure_stopped = false;
    candidate_changed = false;
    ProcessWtMessages();
}

void CProcModuleBase::OnTrainDataFilterProtected(CTrain const& train) {
    DetectStateChanges(train);
    OnTrainDataFilter(train);
    mode_changed = false;
    measure_started = false;
    measure_stopped = false;
    ProcessWtMessages();
}

long CProcModuleBase::OnPrivateInsertCandidate(unsigned long, void const*, wchar_t const* text, void const*) {
    return OnInsertCandidate(text);
}
