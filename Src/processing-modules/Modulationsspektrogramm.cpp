#include "processing-modules/Modulationsspektrogramm.h"

#include "processing-modules/ProcModuleWindows.h"
#include "processing-modules/SignalWagons.h"
#include "processing-modules/TessilStrings.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CModulationsspektrogramm, CProcModuleBase)

namespace {

constexpr unsigned kModulationSegmentTooLong = 77;   // segment longer than the block
constexpr unsigned kModulationAdvanceNotPart = 78;   // advance not an integral part of the block
constexpr unsigned kModulationAdvanceTooLarge = 79;  // advance larger than the segment
constexpr float kModulationDegreesPerRevolution = 0.002777778f;

}  // namespace

// ---- the dialog's state ----

void CModulationsspktgDialog::TakeFromModule() { values = m_module->Settings(); }

void CModulationsspktgDialog::Show() {
    TakeFromModule();
    m_shown = true;
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        windows->ShowModulationsspektrogrammDialog(*this);
}

std::optional<CDescription> CModulationsspktgDialog::Captured() const { return m_module->CapturedDescription(); }

std::vector<CString> CModulationsspktgDialog::ReceivedLines() const {
    CQtParamInstance names(nullptr);
    bool const ids = CQtParamInstance::ShowIdsInDialogs();
    auto text = [](wchar_t const* name) { return name != nullptr ? name : L""; };
    std::vector<CString> lines;
    for (auto const& [key, counter] : m_module->Counters()) {
        CString line;
        if (ids)
            line.Format(L"%04u  %s [%d] / %s [%d] / %s [%d]", counter, text(names.LocationName(key.Location())),
                        key.Location(), text(names.ChannelName(key.Channel())), key.Channel(),
                        text(names.ApplicationSignalName(key.Sensor())), key.Sensor());
        else
            line.Format(L"%04u  %s / %s / %s", counter, text(names.LocationName(key.Location())),
                        text(names.ChannelName(key.Channel())), text(names.ApplicationSignalName(key.Sensor())));
        lines.push_back(line);
    }
    return lines;
}

CString CModulationsspktgDialog::Check(unsigned fftLength, unsigned advance, unsigned blockLength) {
    if (fftLength > blockLength)
        return TessilLoadString(kModulationSegmentTooLong);
    if (advance != 0 && (blockLength == 0 || blockLength % advance != 0))
        return TessilLoadString(kModulationAdvanceNotPart);
    if (advance != 0 && fftLength != 0 && fftLength < advance)
        return TessilLoadString(kModulationAdvanceTooLarge);
    return CString();
}

bool CModulationsspktgDialog::OnApply() {
    std::optional<CDescription> const captured = m_module->CapturedDescription();
    unsigned const blockLength = captured ? static_cast<unsigned>(captured->X(0).size()) : values.fft_length;
    error = Check(values.fft_length, values.advance, blockLength);
    if (!error.IsEmpty())
        return false;
    // Not while a block runs: the worker may correct the settings it stores.
    std::lock_guard<std::mutex> lock(m_module->m_settingsLock);
    m_module->m_handover.Set(values);
    return true;
}

bool CModulationsspktgDialog::OnOK() {
    if (!OnApply())
        return false;
    m_shown = false;
    return true;
}

void CModulationsspktgDialog::OnCancel() { m_shown = false; }

// ---- the module ----

CModulationsspektrogramm::CModulationsspektrogramm()
    : CProcModuleBase(input_required | output_required), m_dialog(this) {
    own_dialog = true;
    m_settings.result_key.Instrument(kDefaultInstrument);
    m_handover.Store(m_settings);
}

CModulationsspektrogramm::~CModulationsspektrogramm() = default;

void CModulationsspektrogramm::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(TessilFormatString(tessil_text::ParameterTitle, UserIfName()));
    m_dialog.TakeFromModule();
}

void CModulationsspektrogramm::OnPopupDialog() { m_dialog.Show(); }

long CModulationsspektrogramm::OnSpecialCreate() {
    CProcModuleBase::OnSpecialCreate();
    if (HasThreadMessageServer())
        ThreadMessageServer()->RegisterThreadClient(this);
    return 0;
}

ModulationSettings CModulationsspektrogramm::Settings() const {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_settings;
}

std::optional<CDescription> CModulationsspektrogramm::CapturedDescription() const {
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_captured;
}

std::map<CClavis, unsigned> CModulationsspektrogramm::Counters() const {
    std::lock_guard<std::mutex> lock(m_stateLock);
    std::map<CClavis, unsigned> counters;
    for (auto const& [key, state] : m_keys)
        counters[key] = state.counter;
    return counters;
}

bool CModulationsspektrogramm::TakeSettings() {
    ModulationSettings values;
    if (!m_handover.TakeIfChanged(values))
        return false;
    bool const restart = values.result_key.Instrument() != m_settings.result_key.Instrument() ||
                         values.result_key.InstrParam() != m_settings.result_key.InstrParam() ||
                         values.fft_length != m_settings.fft_length || values.advance != m_settings.advance ||
                         values.window != m_settings.window;
    // Of the key only instrument and parameter are the dialog's.
    CClavis key = m_settings.result_key;
    key.Instrument(values.result_key.Instrument());
    key.InstrParam(values.result_key.InstrParam());
    values.result_key = key;
    m_settings = values;
    if (restart)
        m_fft.SetWindowType(m_settings.window);
    return restart;
}

void CModulationsspektrogramm::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    std::lock_guard<std::mutex> lock(m_settingsLock);
    if (mode == lookup::write)
        TakeSettings();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString key;
    key.Format(L"%s-FftParameter", Name().GetString());
    int window = static_cast<int>(m_fft.GetWindowType());
    sea->LookupInt(mode, key, m_settings.fft_length, 0);
    sea->LookupInt(mode, key, m_settings.advance, 1);
    sea->LookupInt(mode, key, window, 2);
    sea->LookupBool(mode, key, m_settings.zero_dc, 3);
    sea->LookupBool(mode, key, m_settings.modulation_index, 4);
    sea->LookupFloat(mode, key, m_settings.index_offset, 5);
    if (window >= CIpWindow::WindowNone && window <= CIpWindow::WindowBartlett)
        m_fft.SetWindowType(static_cast<CIpWindow::WindowType>(window));
    m_settings.window = m_fft.GetWindowType();
    key.Format(L"%s-Clavis", Name().GetString());
    LookupResultKeyParts(*sea, mode, key, m_settings.result_key, 0);
    m_dialog.values = m_settings;
    m_handover.Store(m_settings);
}

void CModulationsspektrogramm::OnThreadShutdown() {
    std::lock_guard<std::mutex> lock(m_stateLock);
    for (auto& [key, state] : m_keys)
        state.fft.reset();
    m_scratch.clear();
    m_scratch.shrink_to_fit();
}

void CModulationsspektrogramm::Reset() {
    for (auto& [key, state] : m_keys)
        state.counter = 0;
    m_capture = true;
}

void CModulationsspektrogramm::SetUpOutput(KeyState& state, CSignalieee32 const& input) {
    CSignalieee32& output = state.output;
    CClavis const key(output.clavis());
    output = input;
    for (unsigned i = 0; i < CClavis::elements; ++i)
        output.clavis().element(i, key[i]);
    output.clavis().Instrument(m_settings.result_key.Instrument());
    output.clavis().Parameter(m_settings.result_key.InstrParam());
    output.touch();
    CDescription& description = output.description();
    if (m_settings.modulation_index)
        description.Y(0).unit() = CMeasuringUnit(CMeasuringUnit::muPercent, 0, 1, 1.0f, 0);
    bool const degrees = input.description().X(0).unit().pod().unit() == CMeasuringUnit::muDegree;
    description.X(0).unit().invert();
    unsigned const blockLength = static_cast<unsigned>(input.description().X(0).size());
    unsigned const fftLength = m_settings.fft_length;
    state.segment = fftLength != 0 && fftLength <= blockLength ? fftLength : blockLength;
    unsigned const n = state.segment * static_cast<unsigned>(m_fft.GetFftResolution());
    float const d0 = input.description().X(0).delta();
    description.X(0).size(static_cast<int>(n / 2));
    description.X(0).origin(0.0f);
    description.X(0).delta(degrees ? 1.0f / (d0 * static_cast<float>(n) * kModulationDegreesPerRevolution)
                                   : 1.0f / (d0 * static_cast<float>(n)));
    output.reshape_array();
    if (!state.fft)
        state.fft = std::make_unique<CIpFft>();
    state.fft->CopySettings(m_fft);
}

void CModulationsspektrogramm::ModulationIndex(float* row, unsigned m, float offset) {
    float const d = row[0];
    for (unsigned i = 0; i < m; ++i)
        row[i] = 100.0f * row[i] / (row[i] + d + offset);
}

void CModulationsspektrogramm::SendSegment(KeyState& state, CSignalieee32 const& input, CTrain& copy, unsigned tail,
                                           unsigned start, unsigned head) {
    unsigned const t = static_cast<unsigned>(input.description().X(0).size());
    unsigned const rows = static_cast<unsigned>(input.description().X(1).size());
    unsigned const m = static_cast<unsigned>(state.output.description().X(0).size());
    for (unsigned r = 0; r < rows; ++r) {
        float const* segment = input.begin() + static_cast<size_t>(r) * t + start;
        if (tail > 0) {
            float const* previous = state.previous.begin() + static_cast<size_t>(r) * t + (t - tail);
            std::memcpy(m_scratch.data(), previous, tail * sizeof(float));
            std::memcpy(m_scratch.data() + tail, segment, head * sizeof(float));
            segment = m_scratch.data();
        }
        float* row = state.output.begin() + static_cast<size_t>(r) * m;
        state.fft->RealFwd(segment, row, tail + head);
        if (m_settings.zero_dc)
            row[0] = 0.0f;
        else if (m_settings.modulation_index)
            ModulationIndex(row, m, m_settings.index_offset);
    }
    SendOutputData(copy);
}

void CModulationsspektrogramm::OnTrainData(CTrain const& train) {
    std::lock_guard<std::mutex> settingsLock(m_settingsLock);
    std::lock_guard<std::mutex> stateLock(m_stateLock);
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    if (mode_changed)
        Reset();
    if (TakeSettings())
        Reset();
    if (signal == nullptr || signal->parametric() || signal->description().XDims() != 2) {
        SendOutputData(train);
        return;
    }
    unsigned const t = static_cast<unsigned>(signal->description().X(0).size());
    unsigned const rows = static_cast<unsigned>(signal->description().X(1).size());
    if (t == 0 || rows == 0 || signal->samples() < static_cast<size_t>(t) * rows) {
        SendOutputData(train);
        return;
    }
    if (t < m_settings.fft_length) {
        m_settings.fft_length = 0;
        m_handover.Store(m_settings);
        Reset();
    }
    if (m_capture) {
        m_captured = signal->description();
        CResampInfo const* resampling = FindWagonObject(train, m_resampBuffer);
        m_capturedResampling.reset();
        if (resampling != nullptr)
            m_capturedResampling = *resampling;
        m_fft.SetWindowNorm(signal->description().Y(0).gauge_factor() != 1.0f ? CIpWindow::NormRms
                                                                              : CIpWindow::NormPeak);
        m_capture = false;
    }
    CClavis key(signal->clavis());
    key.Mode(-1);
    auto found = m_keys.find(key);
    if (found == m_keys.end()) {
        found = m_keys.emplace(key, KeyState()).first;
        found->second.previous = *signal;
        found->second.output = *signal;
    }
    KeyState& state = found->second;
    ++state.counter;
    if (state.counter == 1 || signal->id() != state.id || signal->description() != state.previous.description()) {
        state.counter = 1;
        state.id = signal->id();
        state.previous = *signal;
        SetUpOutput(state, *signal);
    }
    if (m_scratch.size() < t)
        m_scratch.resize(t);
    CTrain copy(train);
    copy.replace(state.output);
    state.output.set_point() = signal->set_point();
    unsigned const ls = state.segment;
    unsigned const advance = m_settings.advance;
    if (advance > 0 && advance < t) {
        // Segments that begin in the previous block: none when the advance exceeds the segment.
        for (unsigned tail = ls > advance ? ls - advance : 0, head = advance; tail > 0;
             tail -= std::min(tail, advance), head += advance)
            SendSegment(state, *signal, copy, tail, 0, head);
        for (unsigned start = 0; start + ls <= t; start += advance)
            SendSegment(state, *signal, copy, 0, start, ls);
        state.previous = *signal;
    } else {
        SendSegment(state, *signal, copy, 0, 0, ls);
    }
}
