/*
 * Reduces a two-dimensional signal to one dimension by adding up the rows of its second axis that
 * lie inside a chosen band, or outside it if exclude is set. The dialog edits its own copy of the
 * settings and hands it over on Apply; the worker takes it at the start of the next train.
 * Settings and outputs have a lock each, and OnTrainData holds both for the whole train. Signals
 * that do not have the needed shape pass through unchanged.
 */
#include "processing-modules/ModulationsSpektrum.h"

#include "processing-modules/ProcModuleWindows.h"
#include "processing-modules/SignalWagons.h"
#include "processing-modules/TessilStrings.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceSea.h"

#include "numeric/VectorOps.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CModulationsSpektrum, CProcModuleBase)

bool ModulationsSpektrumSettings::operator==(ModulationsSpektrumSettings const& other) const {
    // Of the result key only the instrument and the parameter count, since these are the only
    // parts of it that OnTrainData puts into the output.
    return lower == other.lower && upper == other.upper && exclude == other.exclude &&
           result_key.Instrument() == other.result_key.Instrument() &&
           result_key.InstrParam() == other.result_key.InstrParam();
}

// ---- the dialog's state ----

void CModulationsSpektrumDlg::TakeFromModule() { values = m_module->Settings(); }

void CModulationsSpektrumDlg::Show() {
    // Opening starts from the module's current settings, so edits left over from a cancelled
    // session are dropped.
    TakeFromModule();
    m_shown = true;
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        windows->ShowModulationsSpektrumDialog(*this);
}

std::vector<CString> CModulationsSpektrumDlg::ReceivedLines() const {
    CQtParamInstance names(nullptr);
    bool const ids = CQtParamInstance::ShowIdsInDialogs();
    std::vector<CString> lines;
    for (CClavis const& key : m_module->OutputKeys()) {
        // A key can lack a name, and a null pointer must not reach %s.
        auto text = [](wchar_t const* name) { return name != nullptr ? name : L""; };
        CString line;
        if (ids)
            line.Format(L"%s [%d] / %s [%d] / %s [%d]", text(names.LocationName(key.Location())), key.Location(),
                        text(names.ChannelName(key.Channel())), key.Channel(),
                        text(names.ApplicationSignalName(key.Sensor())), key.Sensor());
        else
            line.Format(L"%s / %s / %s", text(names.LocationName(key.Location())),
                        text(names.ChannelName(key.Channel())), text(names.ApplicationSignalName(key.Sensor())));
        lines.push_back(line);
    }
    return lines;
}

// This only leaves the values for the worker. Settings() returns the old ones until the next
// train, or a Lookup in write mode, takes them over.
void CModulationsSpektrumDlg::OnApply() { m_module->m_handover.Set(values); }

void CModulationsSpektrumDlg::OnOK() {
    OnApply();
    m_shown = false;
}

void CModulationsSpektrumDlg::OnCancel() { m_shown = false; }

// ---- the module ----

CModulationsSpektrum::CModulationsSpektrum() : CProcModuleBase(input_required | output_required), m_dialog(this) {
    own_dialog = true;
    m_settings.result_key.Instrument(kDefaultInstrument);
    m_handover.Store(m_settings);
    // Set up for configurations that connect it; it never carries a train.
    SetupOutput(L"MaxResultOutput", false);
}

CModulationsSpektrum::~CModulationsSpektrum() = default;

void CModulationsSpektrum::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(TessilFormatString(tessil_text::ParameterTitle, UserIfName()));
    m_dialog.TakeFromModule();
}

void CModulationsSpektrum::OnPopupDialog() { m_dialog.Show(); }

long CModulationsSpektrum::OnSpecialCreate() {
    CProcModuleBase::OnSpecialCreate();
    if (HasThreadMessageServer())
        ThreadMessageServer()->RegisterThreadClient(this);
    return 0;
}

ModulationsSpektrumSettings CModulationsSpektrum::Settings() const {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_settings;
}

std::vector<CClavis> CModulationsSpektrum::OutputKeys() const {
    std::lock_guard<std::mutex> lock(m_outputsLock);
    return KeysOf(m_outputs);
}

void CModulationsSpektrum::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    std::lock_guard<std::mutex> lock(m_settingsLock);
    // Settings that were confirmed but not yet picked up by a train are taken first, so that they
    // are saved too.
    if (mode == lookup::write)
        m_handover.TakeIfChanged(m_settings);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString key;
    key.Format(L"%s-Parameter", Name().GetString());
    sea->LookupFloat(mode, key, m_settings.lower, 0);
    sea->LookupFloat(mode, key, m_settings.upper, 1);
    sea->LookupBool(mode, key, m_settings.exclude, 2);
    key.Format(L"%s-Clavis", Name().GetString());
    LookupResultKeyParts(*sea, mode, key, m_settings.result_key, 0);
    // Assigned directly because TakeFromModule would call Settings(), which locks m_settingsLock
    // again and would deadlock here.
    m_dialog.values = m_settings;
    m_handover.Store(m_settings);
}

// The caller must hold m_outputsLock, as this walks the whole output map.
void CModulationsSpektrum::ResetIds() {
    for (auto& [key, output] : m_outputs)
        output.reset_id();
}

// Returns the first and last row of the band, both inclusive. Row i is the first with i * d at or
// above lower; k is the last with (k + 1) * d at or below upper, but never less than i, so at
// least one row remains. For b = 5, d = 2, lower = 3 and upper = 7 both are 2. An upper limit not
// above lower leaves the band open to the last row. b must be at least 1, otherwise b - 1 wraps
// around.
std::pair<unsigned, unsigned> CModulationsSpektrum::CarrierRows(unsigned b, float d, float lower, float upper) {
    unsigned i = 0;
    for (float f = 0.0f; f < lower && i + 1 < b; f += d)
        ++i;
    unsigned k = b - 1;
    if (upper > lower)
        for (float f = static_cast<float>(b) * d; k > i && f > upper; f -= d)
            --k;
    return {i, k};
}

void CModulationsSpektrum::OnTrainData(CTrain const& train) {
    // Settings lock first, then outputs lock; code that needs both has to keep this order to avoid
    // a deadlock.
    std::lock_guard<std::mutex> settingsLock(m_settingsLock);
    std::lock_guard<std::mutex> outputsLock(m_outputsLock);
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    if (mode_changed)
        ResetIds();
    if (m_handover.TakeIfChanged(m_settings))
        ResetIds();
    CDescription const* in = signal != nullptr ? &signal->description() : nullptr;
    // The last condition protects the row sums below, which read X(0) times X(1) samples. The cast
    // to size_t comes before the product so that it is not computed in a narrower type.
    if (signal == nullptr || signal->parametric() || in->XDims() != 2 || in->X(0).size() <= 0 || in->X(1).size() <= 0 ||
        signal->samples() < static_cast<size_t>(in->X(0).size()) * in->X(1).size()) {
        SendOutputData(train);
        return;
    }
    CClavis key(signal->clavis());
    key.Mode(-1);
    CSignalieee32& output = m_outputs[key];
    CDescription description(*in);
    // The dimensions are cut before reshape_array, so that the array is sized for the first axis
    // alone.
    description.XDims(1);
    description.YDims(1);
    output.description() = description;
    output.reshape_array();
    output.set_id(signal->id());
    // The map key has its mode set to -1, so the output takes all parts from the signal itself,
    // the real mode included. Instrument and parameter are then replaced, which must come after
    // this loop.
    for (unsigned e = 0; e < CClavis::elements; ++e)
        output.clavis().element(e, signal->clavis().element(e));
    output.clavis().Instrument(m_settings.result_key.Instrument());
    output.clavis().Parameter(m_settings.result_key.InstrParam());

    unsigned const a = static_cast<unsigned>(in->X(0).size());
    unsigned const b = static_cast<unsigned>(in->X(1).size());
    auto const [i, k] = CarrierRows(b, in->X(1).delta(), m_settings.lower, m_settings.upper);
    // The output object is kept between trains and the rows are added onto it, so the sums of the
    // previous train have to be cleared.
    std::fill(output.begin(), output.begin() + a, 0.0f);
    auto add = [&](unsigned row) { DVL::VectorAddVector(output.begin(), 1, signal->begin() + row * a, 1, a, 1.0f); };
    if (!m_settings.exclude) {
        for (unsigned row = i; row <= k; ++row)
            add(row);
    } else {
        // The complement of the band: with 5 rows and i = k = 2, rows 0, 1, 3 and 4 are added. If
        // the band covers every row, the result stays zero.
        for (unsigned row = 0; row < i; ++row)
            add(row);
        for (unsigned row = k + 1; row < b; ++row)
            add(row);
    }
    output.set_point() = signal->set_point();
    CTrain copy(train);
    copy.replace(output);
    SendOutputData(copy);
}
