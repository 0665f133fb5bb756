/*
 * Works on a copy of each train: the signal's key leads to a transform and an output kept for that
 * quantity, the spectrum is computed into the output, and the output replaces the signal before
 * the copy is sent. Layout and transform settings are rebuilt only when the result id or the shape
 * changes, so new settings from the dialog reach a quantity by zeroing its remembered id. Settings
 * travel as a Choice through the handover, with AppliedChoice and TakeChoice converting between
 * control values and transform values. m_settingsLock is held during the whole computation; the
 * key list has its own lock.
 */
#include "processing-modules/MuxFftModul.h"

#include "processing-modules/ProcModuleWindows.h"
#include "processing-modules/SignalWagons.h"
#include "processing-modules/TessilStrings.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "numeric/SampleConversion.h"

#include <bit>
#include <utility>

IMPLEMENT_DYNCREATE(CMuxFftModul, CProcModuleBase)

namespace {

constexpr int kFftDefaultInstrument = 2500;

}  // namespace

// ---- the dialog's state ----

CMuxFftDialog::~CMuxFftDialog() { tessil::ForgetProcModuleDialog(this); }

void CMuxFftDialog::TakeFromModule() {
    // AppliedChoice takes no lock itself. Holding it here makes all five values come from one
    // state of the settings, not half from before and half from after a takeover on the worker.
    std::lock_guard<std::mutex> lock(m_module->m_settingsLock);
    CMuxFftModul::Choice const applied = m_module->AppliedChoice();
    key = applied.key;
    power_check = applied.power;
    window_index = applied.window;
    resolution_index = applied.resolution;
    norm_index = applied.norm;
}

std::vector<CString> CMuxFftDialog::ReceivedKeyLines() const {
    std::vector<CString> lines;
    CQtParamInstance names(nullptr);
    bool const ids = CQtParamInstance::ShowIdsInDialogs();
    // ReceivedKeys returns a copy, so the name lookups below run without holding up the worker.
    for (CClavis const& received : m_module->ReceivedKeys()) {
        CString line;
        wchar_t const* location = names.LocationName(received.Location());
        wchar_t const* channel = names.ChannelName(received.Channel());
        wchar_t const* sensor = names.ApplicationSignalName(received.Sensor());
        // A name lookup can yield null, which %s must not be given; an unnamed part becomes empty
        // text, so with ids on, location 3 without a name reads " [3]".
        location = location != nullptr ? location : L"";
        channel = channel != nullptr ? channel : L"";
        sensor = sensor != nullptr ? sensor : L"";
        if (ids)
            line.Format(L"%s [%d] / %s [%d] / %s [%d]", location, received.Location(), channel, received.Channel(),
                        sensor, received.Sensor());
        else
            line.Format(L"%s / %s / %s", location, channel, sensor);
        lines.push_back(line);
    }
    return lines;
}

void CMuxFftDialog::Show() {
    m_shown = true;
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        windows->ShowFftDialog(*this);
}

void CMuxFftDialog::OnApply() {
    // Nothing in the module changes yet; the values wait until the next train or the next write of
    // the settings. The order is that of Choice's members: window, norm and resolution are all
    // int, so swapping two of them would still compile.
    m_module->m_handover.Set({key, power_check, window_index, norm_index, resolution_index});
}

void CMuxFftDialog::OnOK() {
    OnApply();
    m_shown = false;
}

void CMuxFftDialog::OnCancel() { m_shown = false; }

// ---- the module ----

CMuxFftModul::CMuxFftModul() : CProcModuleBase(input_required | output_required), m_dialog(this) {
    own_dialog = true;
    m_resultKey.Instrument(kFftDefaultInstrument);
    m_handover.Store(AppliedChoice());
}

CMuxFftModul::~CMuxFftModul() = default;

void CMuxFftModul::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(TessilFormatString(tessil_text::ParameterTitle, UserIfName()));
    // Show does not refill the controls, so they get their first values here.
    m_dialog.TakeFromModule();
}

bool CMuxFftModul::KeysFit() const {
    // The longer suffix, "-FftParams", has 10 characters: 69 + 10 + 1 for the terminator fills the
    // 80 exactly.
    if (Name().GetLength() <= kMaxNameLength)
        return true;
    return false;
}

// The same calls read or write, depending on the mode, so each local starts with the value in
// force and is put back afterwards. The checks come after the calls because a settings line can
// hold any number.
void CMuxFftModul::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    std::lock_guard<std::mutex> lock(m_settingsLock);
    Choice choice;
    // Without this, values applied after the last train would be missing from the written
    // settings.
    if (mode == lookup::write && m_handover.TakeIfChanged(choice))
        TakeChoice(choice);
    CResourceSea* applicationSea = CSeaBase::ApplicationSea();
    if (applicationSea == nullptr)
        return;
    if (!KeysFit()) {
        // Reported once per module, since Lookup can run many times with the same name.
        if (!m_longNameReported)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: the module name is longer than %d characters; its settings are neither read nor "
                          L"written\n",
                          Name().GetString(), kMaxNameLength);
        m_longNameReported = true;
        return;
    }
    CString key;
    key.Format(L"%s-FftParams", Name().GetString());
    int window = static_cast<int>(m_template.GetWindowType());
    int norm = static_cast<int>(m_template.GetWindowNorm());
    // Stored as the factor 1, 2, 4 or 8, whereas the dialog works with the index 0 to 3. The
    // column numbers below are the layout of the settings line and have to stay as they are for
    // existing settings to be read.
    int resolution = static_cast<int>(m_template.GetFftResolution());
    applicationSea->LookupInt(mode, key, window, 0);
    applicationSea->LookupInt(mode, key, norm, 1);
    applicationSea->LookupInt(mode, key, resolution, 2);
    applicationSea->LookupBool(mode, key, m_power, 3);
    applicationSea->LookupBool(mode, key, m_transpose, 4);
    key.Format(L"%s-Clavis", Name().GetString());
    int instrument = m_resultKey.Instrument();
    int parameter = m_resultKey.InstrParam();
    applicationSea->LookupInt(mode, key, instrument, 0);
    applicationSea->LookupInt(mode, key, parameter, 1);
    m_resultKey.Instrument(instrument);
    m_resultKey.InstrParam(parameter);

    // Checked before the casts to the enums: an unknown window becomes none. The factor must be
    // one of the four powers of two, because AppliedChoice derives the dialog's index from its
    // lowest set bit; a stored 3 becomes 1.
    if (window < CIpWindow::WindowNone || window > CIpWindow::WindowBartlett)
        window = CIpWindow::WindowNone;
    if (resolution != 1 && resolution != 2 && resolution != 4 && resolution != 8)
        resolution = 1;
    m_template.SetWindowType(static_cast<CIpWindow::WindowType>(window));
    m_template.SetWindowNorm(norm == 1 ? CIpWindow::NormRms : CIpWindow::NormPeak);
    m_template.SetFftResolution(static_cast<CIpFft::FftResolution>(resolution));
    // The transform type is not stored; it follows from the power flag and has to be set wherever
    // that flag changes.
    m_template.SetFftType(m_power ? CIpFft::FftPower : CIpFft::FftMagnitude);
    m_handover.Store(AppliedChoice());
}

long CMuxFftModul::OnSpecialCreate() {
    CProcModuleBase::OnSpecialCreate();
    if (CThreadMessageServer* server = HasThreadMessageServer() ? ThreadMessageServer() : nullptr)
        server->RegisterThreadClient(this);
    return 0;
}

// An open dialog shows its own values again (those last applied or taken at creation).
void CMuxFftModul::OnPopupDialog() { m_dialog.Show(); }

// The entries in m_outputs and m_lastResultIds stay, so a key can be known and yet have no
// transform; OnTrainData makes a new one then. clear alone would keep the scratch memory, hence
// shrink_to_fit.
void CMuxFftModul::OnThreadShutdown() {
    m_ffts.clear();
    m_scratch.clear();
    m_scratch.shrink_to_fit();
}

std::vector<CClavis> CMuxFftModul::ReceivedKeys() const {
    std::lock_guard<std::mutex> lock(m_keysLock);
    return m_keys;
}

bool CMuxFftModul::Choice::operator==(Choice const& other) const {
    return key.Instrument() == other.key.Instrument() && key.InstrParam() == other.key.InstrParam() &&
           power == other.power && window == other.window && norm == other.norm && resolution == other.resolution;
}

// The reverse of TakeChoice. Once the worker can be running, the caller must hold m_settingsLock.
CMuxFftModul::Choice CMuxFftModul::AppliedChoice() const {
    Choice choice;
    choice.key = m_resultKey;
    choice.power = m_power;
    choice.window = static_cast<int>(m_template.GetWindowType());
    // The position of the single set bit is the index: factor 4 is binary 100, which gives 2.
    choice.resolution = std::countr_zero(static_cast<unsigned>(m_template.GetFftResolution()));
    CIpWindow::WindowNorm const norm = m_template.GetWindowNorm();
    // A calibration that is neither peak nor RMS shows as -1, no selection; TakeChoice reads -1 as
    // peak.
    choice.norm = norm == CIpWindow::NormPeak ? 0 : norm == CIpWindow::NormRms ? 1 : -1;
    return choice;
}

// The caller holds m_settingsLock. The control values are plain ints that a window may leave at
// -1, so each is brought into range before its cast. Only the template changes here; the
// transforms in use get the values through CopySettings in OnTrainData.
void CMuxFftModul::TakeChoice(Choice const& choice) {
    m_resultKey = choice.key;
    m_power = choice.power;
    int const window = choice.window;
    m_template.SetWindowType(window >= CIpWindow::WindowNone && window <= CIpWindow::WindowBartlett
                                 ? static_cast<CIpWindow::WindowType>(window)
                                 : CIpWindow::WindowNone);
    m_template.SetWindowNorm(choice.norm == 1 ? CIpWindow::NormRms : CIpWindow::NormPeak);
    int const index = choice.resolution >= 0 && choice.resolution <= 3 ? choice.resolution : 0;
    // Index 3 gives 1 << 3, the factor 8.
    m_template.SetFftResolution(static_cast<CIpFft::FftResolution>(1 << index));
    m_template.SetFftType(m_power ? CIpFft::FftPower : CIpFft::FftMagnitude);
}

void CMuxFftModul::SetUpOutput(CSignalieee32 const& input, CSignalieee32& output, CIpFft const& fft,
                               CTrain const& train) {
    CDescription& description = output.description();
    description = input.description();
    // A power spectrum holds squared values, so the unit of each value axis is squared too; a
    // magnitude spectrum keeps it.
    if (m_power)
        for (unsigned y = 0; y < description.YDims(); ++y)
            description.Y(y).unit().power(2);
    CXChannelDescription& x = description.X(0);
    bool const wasDegree = x.unit().unit() == CMeasuringUnit::muDegree;
    bool const wasOrder = x.unit().unit() == CMeasuringUnit::muOrder;
    x.unit().invert();
    unsigned const n = static_cast<unsigned>(input.description().X(0).count());
    unsigned const N = n * static_cast<unsigned>(fft.GetFftResolution());
    x.size(static_cast<int>(N / 2));
    float s = input.description().X(0).delta() * static_cast<float>(N);
    if (wasDegree) {
        // 1/360 turns the span from degrees into revolutions: 360 samples 1 degree apart at factor
        // 1 give s = 1 and a line spacing of 1.
        s *= 0.002777778f;
    } else if (wasOrder) {
        CResampInfo const* resampling = FindWagonObject(train, m_resampBuffer);
        if (resampling != nullptr && resampling->IsAngularResamp()) {
            x.unit().set(CMeasuringUnit::muDegree, 0, 1, 1.0f, 0);
            s *= 360.0f;
        }
    }
    // An input axis without spacing gives s = 0; the spacing then stays 0 instead of becoming
    // infinite.
    x.delta(s != 0.0f ? 1.0f / s : 0.0f);
    // This must agree with the order in which ComputeSpectra stores the values. The copy is needed
    // because the first assignment overwrites axis 0.
    if (description.XDims() == 2 && m_transpose) {
        CXChannelDescription const first = description.X(0);
        description.X(0) = description.X(1);
        description.X(1) = first;
    }
    // Only now are all axis sizes final, so the array can be fitted to them.
    output.reshape_array();
    output.touch();
}

void CMuxFftModul::ComputeSpectra(CSignalieee32 const& input, CSignalieee32& output, CIpFft& fft) {
    CDescription const& in = input.description();
    unsigned const n = static_cast<unsigned>(in.X(0).count());
    // The same number of lines as SetUpOutput gave the axis, from the same transform; if the two
    // differed, the writes below would not match the array.
    unsigned const half = n * static_cast<unsigned>(fft.GetFftResolution()) / 2;
    // One block only: there is no second axis to exchange, so m_transpose plays no part.
    if (in.XDims() < 2) {
        fft.RealFwd(input.begin(), output.begin(), n);
        return;
    }
    unsigned const blocks = static_cast<unsigned>(in.X(1).count());
    bool const transpose = m_transpose;
    if (transpose && m_scratch.size() < half)
        m_scratch.resize(half);
    for (unsigned i = 0; i < blocks; ++i) {
        float const* block = input.begin() + static_cast<size_t>(i) * n;
        if (!transpose) {
            fft.RealFwd(block, output.begin() + static_cast<size_t>(i) * half, n);
            continue;
        }
        fft.RealFwd(block, m_scratch.data(), n);
        DVL::Interleave(output.begin() + i, blocks, m_scratch.data(), 1, half);
    }
}

void CMuxFftModul::OnTrainData(CTrain const& train) {
    std::unique_lock<std::mutex> lock(m_settingsLock);
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    Choice choice;
    if (m_handover.TakeIfChanged(choice)) {
        TakeChoice(choice);
        // Zero counts as not set up, so each quantity goes through the layout branch below at its
        // next block and copies the new settings into its transform.
        for (auto& [key, id] : m_lastResultIds)
            id = 0;
    }
    // These trains go on unchanged, and no key is recorded for them.
    if (signal == nullptr || signal->parametric() || signal->channels() > 1) {
        lock.unlock();
        SendOutputData(train);
        return;
    }
    CTrain copy(train);
    CClavis key(signal->clavis());
    key.Mode(-1);
    auto found = m_lastResultIds.find(key);
    if (found == m_lastResultIds.end()) {
        found = m_lastResultIds.emplace(key, 0u).first;
        m_outputs.emplace(key, *signal);
        m_ffts.emplace(key, std::make_unique<CIpFft>());
        // A separate lock, so that the dialog can list the keys without waiting for a running
        // transform. It ends with this block; the outer lock of the same name stays held.
        std::lock_guard<std::mutex> lock(m_keysLock);
        m_keys.push_back(key);
    }
    std::unique_ptr<CIpFft>& fft = m_ffts[key];
    if (!fft)
        fft = std::make_unique<CIpFft>();  // after the worker thread ended once
    CSignalieee32& output = m_outputs[key];
    std::array<unsigned, 3> const shape{signal->samples(), static_cast<unsigned>(signal->description().X(0).count()),
                                        signal->description().XDims()};
    // A new key gets a shape of zeros here. Blocks of one result may differ in length: 4 rows
    // after 8 under the same id change the sample count and force a new layout.
    std::array<unsigned, 3>& madeFor = m_layoutShapes[key];
    if (signal->id() != found->second || shape != madeFor) {
        found->second = signal->id();
        madeFor = shape;
        output = *signal;
        output.clavis().Instrument(m_resultKey.Instrument());
        output.clavis().Parameter(m_resultKey.InstrParam());
        // Has to come before SetUpOutput, which reads the resolution factor from this transform.
        fft->CopySettings(m_template);
        SetUpOutput(*signal, output, *fft, train);
    }
    // Taken over with every block, since it can change while id and shape stay the same.
    output.set_point() = signal->set_point();
    // A signal without channels carries no samples either.
    if (signal->samples() == 0 || signal->channels() == 0 || signal->description().X(0).count() == 0) {
        // Only the signal stays behind; the keys and the other wagons go on.
        lock.unlock();
        WithholdSignal(copy, *this);
        return;
    }
    ComputeSpectra(*signal, output, *fft);
    // Read after the transform has run, and for every block, not only with a new layout.
    output.description().Y(0).gauge_factor(fft->GetGaugeFactor());
    copy.replace(output);
    // Released before sending, so that whatever the receivers do does not run under the settings
    // lock.
    lock.unlock();
    SendOutputData(copy);
}
