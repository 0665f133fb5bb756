// The completeness checks of the evaluation sequencer: requested instruments and modes, applied
// modes that were not measured, and requested measurements missing from the value store.

#include "evaluation/QEvSequencer.h"

#include "evaluation/QEvStoreServer.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

namespace {

wchar_t const* const kChecksInstruments = L"Terminal-Instruments";
wchar_t const* const kChecksModes = L"Terminal-Modes";
constexpr std::bitset<6> kChecksAllParts(0x3F);

// No track for the key, or one that received no position. The points themselves tell: the
// stores' insert step assigns points without raising the item's insert count, so that count
// stays 0 for every track the measuring station fills.
template <class Store>
bool ChecksTrackMissing(Store const& store, QClavis const& key) {
    auto const found = store.ValueMap().find(store.KeyOfQuinter(key));
    return found == store.ValueMap().end() || found->second.Points().empty();
}

}  // namespace

QClavis CQEvSequencer::CompletenessKey(int mode) const { return QClavis(mode, kCompletenessInstrument, 0, 0, 0, 0); }

void CQEvSequencer::ReadTerminalTables() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    m_requestedInstruments.clear();
    m_requestedModes.clear();
    if (sea != nullptr) {
        CResourceList instruments(sea, kChecksInstruments);
        for (instruments.GotoHead(); instruments.IsValid(); instruments.GotoNext()) {
            CResourceEntry* line = instruments.GetCurrentLine();
            int const id = line->GetIntFb(0, -1);
            if (m_instance.IsValidInstrument(id))
                m_requestedInstruments[id] = line->GetBoolFb(1, true);
        }
        CResourceList modes(sea, kChecksModes);
        for (modes.GotoHead(); modes.IsValid(); modes.GotoNext()) {
            CResourceEntry* line = modes.GetCurrentLine();
            int const id = line->GetIntFb(0, -1);
            if (m_instance.IsValidMode(id))
                m_requestedModes[id] = line->GetIntFb(1, 0);
        }
    }
    for (auto const& entry : m_instance.Instrument())
        m_requestedInstruments.emplace(entry.first.part[0], true);
    for (auto const& entry : m_instance.Mode())
        m_requestedModes.emplace(CQtParamInstance::VirtMode2BaseMode(entry.first.part[0]), 0);
}

void CQEvSequencer::WriteTerminalTables() const {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    auto rewrite = [sea](wchar_t const* name, auto const& map) {
        // An empty map leaves the list as it is.
        if (map.empty())
            return;
        CResourceList list(sea, name);
        if (list.Status() != 1) {
            sea->AddListLine(name, L"0 0");
            list = CResourceList(sea, name);
        }
        list.RemoveAll();
        for (auto const& [id, flag] : map) {
            CResourceEntry* line = list.AddLineTail();
            line->SetInt(id, 0);
            line->SetInt(static_cast<int>(flag), 1);
        }
    };
    rewrite(kChecksInstruments, m_requestedInstruments);
    rewrite(kChecksModes, m_requestedModes);
}

int CQEvSequencer::CheckRequestedMeasuringResults() {
    auto const& table = m_instance.IpParamAndStore();
    int lastMode = -1;
    int count = 0;
    for (auto it = table.begin(); it != table.end();) {
        QClavis const& key = it->first;
        if (key.part[0] != lastMode) {
            lastMode = key.part[0];
            QEval::measure_state_t const* state = get_mode_state(lastMode);
            if (state == nullptr) {
                PrWin::Output(
                    PrWin::CatDebugging, PrWin::StyleWarning,
                    L"CQEvSequencer::CheckRequestedMeasuringResults(): measurement '%s' requested, illegal mode\n",
                    m_instance.FormatClavisText(key, CQtParamInstance::show_id_auto, kChecksAllParts).GetString());
                ++it;
                continue;
            }
            if (*state != QEval::measure_done) {
                it = table.lower_bound(QClavis(lastMode + 1, 0, 0, 0, 0, 0));
                continue;
            }
        }
        auto const instrument = m_requestedInstruments.find(key.part[1]);
        if (instrument == m_requestedInstruments.end())
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                          L"CQEvSequencer::CheckRequestedMeasuringResults(): Unknown instrument with id %d\n",
                          key.part[1]);
        else if (instrument->second && m_values.find(key) == nullptr) {
            m_results.AddErrorEntry(key, m_missingErrorCode, 0.0f, 0.0f, 0.0f, 0.0f);
            ++count;
        }
        ++it;
    }
    return count;
}

bool CQEvSequencer::CheckRequestedMeasuredModes(int mode, QEval::measure_state_t state) {
    if (m_verbosity >= 1) {
        if (state == QEval::measure_mode_begun)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine,
                          L"CQEvSequencer::CheckRequestedMeasuredModes: Applied mode '%s' not measured\n",
                          ModeName(mode).GetString());
        else if (state == QEval::measure_cancelled)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine,
                          L"CQEvSequencer::CheckRequestedMeasuredModes: Mode '%s' canceled\n",
                          ModeName(mode).GetString());
    }
    if (m_checkManualInserts == 0 && m_manualInsert)
        return true;
    if (m_requestedModes.find(CQtParamInstance::VirtMode2BaseMode(mode)) == m_requestedModes.end())
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine, L"CQEvSequencer: unknown mode %d\n", mode);
    if (m_checkEveryAppliedMode != 0 && state != QEval::measure_done) {
        m_results.AddErrorEntry(CompletenessKey(mode), m_notMeasuredErrorCode, 0.0f, 0.0f, 0.0f, 0.0f);
        return false;
    }
    return true;
}

bool CQEvSequencer::CheckRequestedModes() {
    if ((m_checkManualInserts == 0 && m_manualInsert) || (m_checkEmptyRuns == 0 && m_currentMode == -1))
        return true;
    bool result = true;
    auto const& table = m_instance.IpParamAndStore();
    for (auto const& [mode, requested] : m_requestedModes) {
        if (requested == 0)
            continue;
        auto const first = table.lower_bound(QClavis(mode, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN));
        bool const hasRequests = first != table.end() && first->first.part[0] == mode;
        if (hasRequests && m_values.empty(mode)) {
            m_results.AddErrorEntry(CompletenessKey(mode), m_modeWithoutValuesErrorCode, 0.0f, 0.0f, 0.0f, 0.0f);
            result = false;
        }
    }
    return result;
}

int CQEvSequencer::CountMissingMeasurements() {
    CQEvValueStore const* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    if (store == nullptr)
        return -1;
    int missing = 0;
    bool checked = false;
    for (auto const& [key, request] : m_instance.IpParamAndStore()) {
        int const mode = key.part[0];
        auto const property = m_instance.ModeProperty().find(QIdx1(CQtParamInstance::VirtMode2BaseMode(mode)));
        if (property == m_instance.ModeProperty().end())
            continue;
        QVModeProps const& record = property->second;
        if (m_instance.ModeIsOfType(record, QVModeProps::modeShifting) ||
            m_instance.ModeIsOfType(record, QVModeProps::modeFunction))
            continue;
        if (m_instance.ModeIsOfType(record, QVModeProps::modeMeasuring) &&
            m_results.GetModeState(mode) == QEval::measure_idle)
            continue;
        checked = true;
        bool absent = false;
        switch (CQtParamInstance::ResultType(key.part[1])) {
        case 1:
            absent = store->FinalScalarStore().ValueMap().find(key) == store->FinalScalarStore().ValueMap().end();
            break;
        case 2: absent = ChecksTrackMissing(store->TrackScalarStore(), key); break;
        case 5: absent = ChecksTrackMissing(store->TrackCurveStore(), key); break;
        case 3:
        case 4:
        case 6:
            absent = store->FinalCurveStore().ValueMap().find(key) == store->FinalCurveStore().ValueMap().end();
            break;
        default:
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleStandard,
                          L"%s: unknown instrument id %d found in value store!\n", UserIfName().GetString(),
                          key.part[1]);
            absent = true;
            break;
        }
        if (!absent)
            continue;
        if (m_verbosity >= 1) {
            if (missing == 0)
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine, L"%s: missing measurements:\n",
                              UserIfName().GetString());
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine, L"%s\n",
                          m_instance.FormatClavisText(key, kChecksAllParts).GetString());
        }
        ++missing;
    }
    return checked ? missing : -2;
}
