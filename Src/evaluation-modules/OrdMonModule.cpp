#include "evaluation-modules/OrdMonModule.h"

#include "evaluation-modules/OstrelWindows.h"
#include "evaluation-modules/ShiftSupport.h"

#include "processing-modules/SignalWagons.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/ThreadMessageServer.h"

IMPLEMENT_DYNCREATE(COrdMonModule, CProcModuleBase)

namespace {

template <class Table>
bool Knows(Table const& table, int id) {
    return table.find(QIdx1(id)) != table.end();
}

}  // namespace

COrdMonDialog::~COrdMonDialog() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void COrdMonDialog::Open() {
    m_rowText = m_module->Params().InstrumentName(2001);
    m_checked = m_module->RmsGauge();
    m_open = true;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowOrdMonDialog(*this);
}

void COrdMonDialog::Apply() {
    m_module->RmsGauge(m_checked);
    m_module->RequestReset();
}

void COrdMonDialog::Restart() {
    CSimpleDataPacket packet;
    CSimpleParameterPacket(packet, 0, 0, 0).SetNumArg(COrdMonModule::kRestart);
    m_module->SendeDatenAnWorkerThread(packet);
}

COrdMonModule::COrdMonModule() : CProcModuleBase(input_required | output_required), m_dialog(this) {
    own_dialog = true;
}

COrdMonModule::~COrdMonModule() = default;

void COrdMonModule::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetTitle(UserIfName());
}

void COrdMonModule::OnPopupDialog() {
    if (!m_dialog.IsOpen())
        m_dialog.Open();
}

void COrdMonModule::Lookup(lookup::mode mode) {
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        bool gauge = m_rmsGauge.load();
        sea->LookupBool(mode, Name() + L"-Parameter", gauge, 0);
        m_rmsGauge.store(gauge);
    }
    CProcModuleBase::Lookup(mode);
}

void COrdMonModule::PaketFuerWorkerThread(CSimpleParameterPacket const& packet) {
    if (packet.NumArg() == kRestart)
        ResetAll(false);
}

void COrdMonModule::ResetAll(bool force) {
    for (auto& [point, collection] : m_collections)
        collection->ResetCores(force);
    m_undefinedReported = false;
}

void COrdMonModule::OnTrainData(CTrain const& train) {
    if (CandidateInserting()) {
        m_collections.clear();
        m_inserted = true;
    }
    if (m_resetRequested.exchange(false))
        ResetAll(true);
    else if (tso_seen)
        ResetAll(false);
    CSignalieee32 const* spectrum = FindWagonObject(train, m_receive);
    if (spectrum == nullptr || spectrum->description().YDims() > 1) {
        SendOutputData(train);
        return;
    }
    if (COrdMon* collection = Collection(*spectrum); collection != nullptr && !collection->IsInitialised())
        collection->Build(*spectrum, m_rmsGauge.load());
    if (ProcessTriggers(train, *spectrum))
        return;
    CTrain const keys = ostrel::KeyWagons(train);
    if (!keys.empty())
        SendOutputData(keys);
}

// A collection is made with the first spectrum of a point the tables know (rather than for
// every combination of their channels, locations and signals at the insertion).
COrdMon* COrdMonModule::Collection(CSignalieee32 const& spectrum) {
    CClavis const key(spectrum.clavis());
    PointKey const point{key.Channel(), key.Location(), key.Sensor()};
    auto found = m_collections.find(point);
    if (found != m_collections.end())
        return found->second.get();
    bool const known = m_inserted && Knows(param_instance.Channel(), key.Channel()) &&
                       Knows(param_instance.Location(), key.Location()) &&
                       Knows(param_instance.ApplicationSignal(), key.Sensor());
    if (!known) {
        ReportUndefined(point);
        return nullptr;
    }
    auto made = m_collections.emplace(point, std::make_unique<COrdMon>(&param_instance, &scs_client));
    return made.first->second.get();
}

void COrdMonModule::ReportUndefined(PointKey const& point) {
    if (m_undefinedReported)
        return;
    m_undefinedReported = true;
    auto const [channel, location, sensor] = point;
    CString part;
    if (!Knows(param_instance.Channel(), channel))
        part.Format(L"channel-id '%d", channel);
    else if (!Knows(param_instance.Location(), location))
        part.Format(L"location-id '%d", location);
    else if (!Knows(param_instance.ApplicationSignal(), sensor))
        part.Format(L"signal-id '%d", sensor);
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                  L"COrdMonModule::OnTrainData(): received input with undefined %s'\n", part.GetString());
}

bool COrdMonModule::ProcessTriggers(CTrain const& train, CSignalieee32 const& spectrum) {
    if (!m_counters.fill(train, CTriggerCounters::std_mask))
        return false;
    CTrain copy(train);
    copy.uncouple_id(MarshalingYard::ID<CSignalieee32>::id());
    copy.uncouple_id(MarshalingYard::ID<CTriggerInfo>::id());
    CClavis const key(spectrum.clavis());
    auto const found = m_collections.find(PointKey{key.Channel(), key.Location(), key.Sensor()});
    if (found == m_collections.end() || !found->second->IsInitialised())
        return false;
    m_counters.calculate_positions(key.Channel());
    for (auto const& [trigger, counter] : m_counters) {
        if (!counter.any())
            continue;
        if (CTriggerInfo const* info = m_counters.info(trigger, CTriggerCounters::middle_leave))
            found->second->Process(copy, spectrum, *info);
    }
    if (copy.empty())
        return false;
    SendOutputData(copy);
    return true;
}
