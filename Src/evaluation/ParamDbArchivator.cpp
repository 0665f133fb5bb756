#include "evaluation/ParamDbArchivator.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/VerdanWindows.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CParamDbArchivator, CSpecialModeClient)

namespace {

CModuleRegister g_paramDbArchivatorRegister(RUNTIME_CLASS(CParamDbArchivator), L"CParamDbArchivator");

// The key part that holds the test step and the one that holds the location.
constexpr unsigned kModePart = 0;
constexpr unsigned kLocationPart = 3;

CQEvValueStore* DefaultStore() { return CEvStoreServer<CQEvValueStore>::Object().Store(-1); }

}  // namespace

namespace verdan {
ArchivatorUnitView::~ArchivatorUnitView() = default;
ArchivatorSheet::~ArchivatorSheet() = default;
}  // namespace verdan

// ---- CParamDbArchivatorUnit ----

CParamDbArchivatorUnit::CParamDbArchivatorUnit(CString const& moduleName) : m_params(nullptr), m_name(moduleName) {}

CParamDbArchivatorUnit::~CParamDbArchivatorUnit() = default;

void CParamDbArchivatorUnit::Lookup(int) {}

void CParamDbArchivatorUnit::OnInsertCandidate(unsigned long number) {
    m_store = DefaultStore();
    m_insert = static_cast<int>(number);
}

void CParamDbArchivatorUnit::OnSetNormalMode(int step) { m_step = step; }

void CParamDbArchivatorUnit::OnEndNormalMode(int step) { m_step = step; }

void CParamDbArchivatorUnit::OnEndOfTest() {}

// ---- CParamDbArchivatorRatios ----

CParamDbArchivatorRatios::CParamDbArchivatorRatios(CString const& moduleName) : CParamDbArchivatorUnit(moduleName) {
    m_key.Instrument(9600);
    m_key.Parameter(9600);
}

CString CParamDbArchivatorRatios::SettingsKey(wchar_t const* suffix) const { return m_name + suffix; }

void CParamDbArchivatorRatios::Lookup(int mode) {
    CParamDbArchivatorUnit::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    m_key.SeaLookup(mode, SettingsKey(L"\u306ERatios-Clavis"), sea);
    sea->LookupIntSet(mode, SettingsKey(L"\u306ERatios-Locations"), m_locations);
    sea->LookupInt(mode, SettingsKey(L"\u306ERatios-Kehrwert"), m_reciprocal, 0);
}

std::vector<CParamDbArchivatorRatios::Row> CParamDbArchivatorRatios::Rows() const {
    std::vector<Row> rows;
    for (auto const& [id, name] : m_params.Location()) {
        auto const record = m_params.LocationProperty().find(id);
        if (record == m_params.LocationProperty().end() || (record->second.LocationFlags & 1) == 0)
            continue;
        rows.push_back({id.part[0], CString(name.name)});
    }
    return rows;
}

CParamDbArchivatorRatios::Figures CParamDbArchivatorRatios::FiguresOf(int step, int location) const {
    Figures f;
    f.ratio = m_params.RotorFrequencyRelativeToSpeedSourceRotor(step, location);
    f.baseOrder = m_params.BaseOrder(step, location);
    if (m_reciprocal != 0 && f.ratio != 0.0f)
        f.ratio = 1.0f / f.ratio;
    return f;
}

void CParamDbArchivatorRatios::OnInsertCandidate(unsigned long number) {
    CParamDbArchivatorUnit::OnInsertCandidate(number);
    if (m_view != nullptr)
        m_view->Refill();
}

void CParamDbArchivatorRatios::OnSetNormalMode(int step) {
    CParamDbArchivatorUnit::OnSetNormalMode(step);
    m_key[kModePart] = step;
    if (m_view != nullptr)
        m_view->ShowStep(step);
}

void CParamDbArchivatorRatios::OnEndNormalMode(int step) {
    CParamDbArchivatorUnit::OnEndNormalMode(step);
    m_key[kModePart] = step;
    if (m_store == nullptr)
        return;
    CMeasuringUnit const revolutions(CMeasuringUnit::muRevolution, 0, 1, 1.0f, 0);
    for (int location : m_locations) {
        m_key[kLocationPart] = location;
        Figures const f = FiguresOf(step, location);
        m_value.Value = f.ratio;
        m_value.Position = f.baseOrder;
        m_value.Limit = f.ratio != 0.0f ? 1.0f / f.ratio : 0.0f;
        m_store->InsertSValue(QClavis(m_key.Field()), m_value, revolutions, 0);
    }
}

// ---- CParamDbArchivator ----

CParamDbArchivator::CParamDbArchivator() = default;

CParamDbArchivator::~CParamDbArchivator() {
    m_sheet.reset();
    m_units.clear();
}

void CParamDbArchivator::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CParamDbArchivator::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcEndOfTest, this, AsCommandHandler(&CParamDbArchivator::OnEndOfTest), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcSetNormalMode, this, AsCommandHandler(&CParamDbArchivator::OnSetNormalMode),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcEndNormalMode, this, AsCommandHandler(&CParamDbArchivator::OnEndNormalMode),
                              UserIfName(), nullptr);
    }
    m_units.clear();
    m_units.push_back(std::make_unique<CParamDbArchivatorRatios>(Name()));
    if (verdan::VerdanWindows* windows = verdan::GetVerdanWindows())
        m_sheet = windows->MakeArchivatorSheet(*this);
}

void CParamDbArchivator::OnPopupDialog() {
    if (m_sheet)
        m_sheet->Display();
    else
        verdan::VerdanWindowsOrReport(L"CParamDbArchivator sheet");
}

void CParamDbArchivator::Lookup(lookup::mode mode) {
    CSpecialModeClient::Lookup(mode);
    for (auto const& unit : m_units)
        unit->Lookup(mode);
}

void CParamDbArchivator::SaveSettings() {
    for (auto const& unit : m_units)
        unit->Lookup(lookup::write);
}

CParamDbArchivatorRatios& CParamDbArchivator::Ratios() const {
    return static_cast<CParamDbArchivatorRatios&>(*m_units.front());
}

void CParamDbArchivator::ArchiveSensorFigures(int mode, int instrument) {
    CQtParamInstance const params(nullptr);
    auto const& table = params.IpParamAndStore();
    // Unset parts are -1 and sort first: the range starts with them.
    auto const first = table.lower_bound(QClavis(mode, instrument, -1, -1, -1, -1));
    auto const last = table.lower_bound(QClavis(mode, instrument + 1, -1, -1, -1, -1));
    for (auto it = first; it != last; ++it) {
        QClavis const& key = it->first;
        auto const record = params.AppSignalProperty().find(QIdx1(key.part[5]));
        if (record == params.AppSignalProperty().end())
            continue;
        QVAppSignalProperty const& p = record->second;
        QEvStoreSValue value;
        value.Value = instrument == kCalibrationFactor ? p.CalibrationFactor : p.DcOffset;
        CMeasuringUnit const unit(static_cast<unsigned>(p.UnitIndex), 0, 1, 1.0f, 0);
        if (CQEvValueStore* store = DefaultStore())
            store->InsertSValue(key, value, unit, 1);
    }
}

long CParamDbArchivator::OnInsertCandidate(unsigned long number, void const*, wchar_t const*, void const*) {
    for (auto const& unit : m_units)
        unit->OnInsertCandidate(number);
    return 0;
}

long CParamDbArchivator::OnEndOfTest(unsigned long, void const*, wchar_t const*, void const*) {
    CQtParamInstance const params(nullptr);
    for (auto const& [mode, record] : params.ModeProperty())
        if ((record.ModeTypeFlags & QVModeProps::modeFunction) != 0) {
            ArchiveSensorFigures(mode.part[0], kCalibrationFactor);
            ArchiveSensorFigures(mode.part[0], kZeroOffset);
        }
    for (auto const& unit : m_units)
        unit->OnEndOfTest();
    return 0;
}

long CParamDbArchivator::OnSetNormalMode(unsigned long number, void const*, wchar_t const*, void const*) {
    int const step = static_cast<int>(number);
    if (step == -1)
        return 0;
    for (auto const& unit : m_units)
        unit->OnSetNormalMode(step);
    return 0;
}

long CParamDbArchivator::OnEndNormalMode(unsigned long number, void const*, wchar_t const*, void const*) {
    int const step = static_cast<int>(number);
    if (step == -1)
        return 0;
    ArchiveSensorFigures(step, kCalibrationFactor);
    ArchiveSensorFigures(step, kZeroOffset);
    for (auto const& unit : m_units)
        unit->OnEndNormalMode(step);
    return 0;
}
