#include "evaluation/MainStation.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/VerdanWindows.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/ThreadHead.h"

#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"

#include "Runcible/SystemControlState.h"
#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"

#include "Bellcove/PrWin.h"

#include "platform/core/MessageBox.h"

#include <limits>

IMPLEMENT_DYNCREATE(CMainStation, CRailwayStation)

namespace {

CModuleRegister g_mainStationRegister(RUNTIME_CLASS(CMainStation), L"CMainStation");

constexpr int kMainStationSpectralTrackInstrument = 2001;
constexpr unsigned kMainStationSetPointSlots = 16;
constexpr unsigned char kMainStationPacketInts = 10;

QClavis MainStationKey(CMeasuringResultBase const& result) {
    auto const& clavis = result.clavis();
    return QClavis(clavis.Mode(), clavis.Instrument(), clavis.Channel(), clavis.Location(), clavis.Parameter(),
                   clavis.Sensor());
}

// The scalar a wagon carries, directly or as the scalar part of a result with target.
CMeasuringResultScalar const* MainStationScalar(CTrain::SWagon const* wagon, CMeasuringResultScalar& scalar,
                                                CMeasuringResultScalarTarget& target) {
    if (CMeasuringResultScalar const* found = CWagonBuffer<CMeasuringResultScalar>::Get(wagon, scalar))
        return found;
    return CWagonBuffer<CMeasuringResultScalarTarget>::Get(wagon, target);
}

// A signal of one Y dimension, else null.
CSignalieee32 const* MainStationSignal(CTrain::SWagon const* wagon, CSignalieee32& buffer) {
    CSignalieee32 const* signal = CWagonBuffer<CSignalieee32>::Get(wagon, buffer);
    return signal != nullptr && signal->description().YDims() == 1 ? signal : nullptr;
}

CQEvValueStore* MainStationValueStore() { return CEvStoreServer<CQEvValueStore>::Object().Store(-1); }

}  // namespace

CMainStation::CMainStation() : m_trackParameters(m_trackPacket, 0, kMainStationPacketInts, 0) {
    SetupInput([this](CTrain const& train) { work_triggered(train); }, L"TriggeredInput", true);
    SetupInput([this](CTrain const& train) { work_final(train); }, L"FinalInput", true);
    m_scsClient.Register(CModeMachine::ModeMachine());
    m_scsClient.Register(CCandidateMachine::CandidateMachine());
}

CMainStation::~CMainStation() = default;

long CMainStation::OnSpecialCreate() {
    long const result = CRailwayStation::OnSpecialCreate();
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(L"TransferMeasurementTrain", this,
                              AsCommandHandler(&CMainStation::OnTransferMeasurementTrain), UserIfName(), nullptr);
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CMainStation::OnInsertCandidate), UserIfName(),
                              nullptr);
    }
    if (CThreadHead* head = CThreadHead::FindMyThreadHead(*this); head != nullptr && !head->ThisIsMainThread())
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"CMainStation %s has to be in main thread context\n",
                      Name().GetString());
    m_trackQuinterOutput = CModuleOutputWire::FindAndConnectOutWire(this, L"TrackQuinterOutput", true);
    return result;
}

void CMainStation::OnPopupDialog() {
    CString text;
    text.Format(L"%s receives measured values from the worker threads and sorts them into the internal result tables.",
                UserIfName().GetString());
    AfxMessageBox(text, MB_ICONINFORMATION);
}

int CMainStation::BuildContextMenu(CMenu* menu) {
    verdan::VerdanWindows* windows = verdan::VerdanWindowsOrReport(L"CMainStation menu");
    if (windows == nullptr || menu == nullptr)
        return 0;
    unsigned int const base = windows->MenuBase(menu);
    windows->InsertMenuEntry(menu, 0, base + 1, L"Debug mode (final)", m_debugFinal);
    windows->InsertMenuEntry(menu, -1, base + 2, L"Debug mode (spectral tracks)", m_debugSpectralTracks);
    windows->InsertMenuEntry(menu, -1, base + 3, L"Debug mode (other tracks)", m_debugOtherTracks);
    return 1;
}

void CMainStation::ProcessContextMenu(int command) {
    if (command == 1)
        m_debugFinal = !m_debugFinal;
    else if (command == 2)
        m_debugSpectralTracks = !m_debugSpectralTracks;
    else if (command == 3)
        m_debugOtherTracks = !m_debugOtherTracks;
}

long CMainStation::OnTransferMeasurementTrain(unsigned long, void const* data, wchar_t const*, void const*) {
    if (data != nullptr)
        work_final(*static_cast<CTrain const*>(data));
    return 1;
}

// The station reads no parameters of its own.
long CMainStation::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) { return 0; }

CString CMainStation::KeyText(QClavis const& key) const {
    return m_instance.FormatClavisText(key, std::bitset<6>(0x3F));
}

void CMainStation::work_triggered(CTrain const& train) {
    if (CQEvValueStore* store = MainStationValueStore()) {
        CSignalieee32 signalBuffer;
        CMeasuringResultScalar scalarBuffer;
        CMeasuringResultScalarTarget targetBuffer;
        for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon) {
            if (CSignalieee32 const* signal = MainStationSignal(wagon, signalBuffer);
                signal && signal->trigger() != -1) {
                QClavis const key = MainStationKey(*signal);
                QEvSigCurve const curve(signal->begin(), signal->description());
                if (m_debugOtherTracks)
                    PrWin::Output(PrWin::CatDebugging, L"MainStation::work_triggered() received %s [len: %d]\n",
                                  KeyText(key).GetString(), curve.dlen(0));
                store->TrackCurveStore().InsertValue(key, signal->cell(), curve, 0);
                PublishTrackKey(key, signal->cell());
            }
            if (CMeasuringResultScalar const* scalar = MainStationScalar(wagon, scalarBuffer, targetBuffer);
                scalar != nullptr && scalar->trigger() != -1)
                InsertTriggeredScalar(*store, *scalar);
        }
    }
    HandleSynchKey(train);
}

void CMainStation::InsertTriggeredScalar(CQEvValueStore& store, CMeasuringResultScalar const& result) {
    QClavis const key = MainStationKey(result);
    store.TrackScalarStore().InsertValue(key, result.cell(), result.value(), result.unit(), result.context(),
                                         result.expire(), 0);
    bool const spectral = key.part[1] == kMainStationSpectralTrackInstrument;
    if ((spectral && m_debugSpectralTracks) || (!spectral && m_debugOtherTracks))
        PrWin::Output(PrWin::CatDebugging, L"MainStation::work_triggered() received %s [val: %5.3f]\n",
                      KeyText(key).GetString(), static_cast<double>(result.value()));
    PublishTrackKey(key, result.cell());
}

void CMainStation::work_final(CTrain const& train) {
    if (CQEvValueStore* store = MainStationValueStore()) {
        CSignalieee32 signalBuffer;
        CMeasuringResultScalar scalarBuffer;
        CMeasuringResultScalarTarget targetBuffer;
        for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon) {
            if (CSignalieee32 const* signal = MainStationSignal(wagon, signalBuffer)) {
                QClavis const key = MainStationKey(*signal);
                QEvSigCurve curve;
                curve = *signal;
                if (key.part[0] == -1)
                    PrWin::Output(PrWin::CatDebugging, L"MainStation::work_final() received Mode-Nil-result: %s\n",
                                  KeyText(key).GetString());
                else if (m_debugFinal)
                    PrWin::Output(PrWin::CatDebugging, L"MainStation::work_final() received %s [len: %d]\n",
                                  KeyText(key).GetString(), curve.dlen(0));
                store->InsertSigCurve(key, curve, 1);
            }
            if (CMeasuringResultScalar const* scalar = MainStationScalar(wagon, scalarBuffer, targetBuffer))
                InsertFinalScalar(*store, *scalar);
        }
    }
    HandleSynchKey(train);
}

void CMainStation::InsertFinalScalar(CQEvValueStore& store, CMeasuringResultScalar const& result) {
    QClavis const key = MainStationKey(result);
    if (key.part[0] == -1)
        PrWin::Output(PrWin::CatDebugging, L"MainStation::work_final() received Mode-Nil-result: %s\n",
                      KeyText(key).GetString());
    QEvStoreSValue value(result.value(), SetPointPosition(result), QVInstrumentParam::evalNone, 0.0f, 0.0f);
    value.SetItemBase(QValueStoreItemBase(result.context(), result.expire()));
    store.InsertSValue(key, value, result.unit(), 1);
    if (m_debugFinal)
        PrWin::Output(PrWin::CatDebugging, L"MainStation::work_final() received %s [val: %5.3f]\n",
                      KeyText(key).GetString(), static_cast<double>(result.value()));
}

float CMainStation::SetPointPosition(CMeasuringResultScalar const& result) const {
    CSetPoint const& setPoint = result.set_point();
    unsigned defined = 0;
    unsigned last = 0;
    for (unsigned slot = 0; slot < kMainStationSetPointSlots; ++slot)
        if (setPoint.is_def(slot)) {
            ++defined;
            last = slot;
        }
    if (defined == 0)
        return 0.0f;
    if (defined == 1)
        return setPoint[last];
    int const mode = result.clavis().Mode();
    int const trigger = m_instance.TriggerId(result.clavis().Parameter());
    auto const& table = m_instance.TriggerParam();
    // The largest trigger id has no successor: its records run to the end of its own ids.
    auto const end = trigger < std::numeric_limits<int>::max()
                         ? table.lower_bound(QIdx3(mode, trigger + 1, 0))
                         : table.upper_bound(QIdx3(mode, trigger, std::numeric_limits<int>::max()));
    for (auto it = table.lower_bound(QIdx3(mode, trigger, 0)); it != end; ++it)
        if (int const slot = setPoint.id2idx(it->second.SignalId); slot >= 0)
            return setPoint[static_cast<unsigned>(slot)];
    return 0.0f;
}

void CMainStation::FillTrackKeyPacket(CSimpleParameterPacket& packet, QClavis const& key, int64_t position) {
    for (unsigned i = 0; i < 6; ++i)
        packet.SetInt(i, key.part[i]);
    auto const bits = static_cast<uint64_t>(position);
    for (unsigned slice = 0; slice < 4; ++slice)
        packet.SetInt(6 + slice, static_cast<int16_t>(static_cast<uint16_t>(bits >> (16 * slice))));
}

void CMainStation::PublishTrackKey(QClavis const& key, int64_t position) {
    if (m_trackQuinterOutput == nullptr)
        return;
    FillTrackKeyPacket(m_trackParameters, key, position);
    m_trackQuinterOutput->SendData(&m_trackPacket, 1, nullptr);
}

void CMainStation::HandleSynchKey(CTrain const& train) {
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor);
    if (wagon == train.end())
        return;
    CThreadSynch::Key buffer(-1, -1);
    CThreadSynch::Key const* key = CWagonBuffer<CThreadSynch::Key>::Get(wagon, buffer);
    if (key == nullptr)
        return;
    // A key of no published object has nobody waiting for it.
    if (key->Handle() != CThreadSynch::TsInvalidHandle)
        CThreadSynch::ThreadSynch().NotifyFirstCall(key->Handle());
    m_scsClient.Process(*key);
    CSCSClient::result_t const mode = m_scsClient.State(CModeMachine::ModeMachine());
    if (mode.changed && mode.state > 0)
        PublishTrackKey(QClavis(mode.state, 0, 0, 0, 0, 0), 0);
}
