/*
 * Common part of the speed sources: it stores and loads the export settings, writes the speed into
 * channels of the signal being processed and averages it for the display. Lookup publishes the
 * settings in m_exportSettings; ExportSpeed takes them into m_export, the copy the worker uses
 * without a lock. InitExport must run before the writing functions, because it sets the channel
 * indexes and the filter coefficient. WriteSpeedToChannel fills the channel for both the speed and
 * its variation. Speeds are held in revolutions per second and scaled only on output.
 */
#include "speed-and-resampling/DrehzahlQuelleBasis.h"

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/Signal.h"

#include "Dunmere/QtParamInstance.h"

#include "Runcible/SystemControlState.h"

#include "numeric/RecursiveFilters.h"
#include "numeric/VectorOps.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <climits>
#include <cmath>

IMPLEMENT_DYNAMIC(CDrehzahlQuelleBasis, CFueGroeBasis)

namespace {

std::atomic<bool>& DrehzahlQuelleDirectionFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}

}  // namespace

SDrehzahlExportSettings CDrehzahlExportSettings::Get() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_settings;
}

void CDrehzahlExportSettings::Set(SDrehzahlExportSettings const& settings) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_settings = settings;
    m_new = true;
}

void CDrehzahlExportSettings::Cancel() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_new = false;
}

void CDrehzahlExportSettings::MarkNew() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_new = true;
}

// Copying and clearing form one step under the lock: a Set that comes later raises the mark again
// and is not lost. When nothing is new, `out` keeps what it held.
bool CDrehzahlExportSettings::Take(SDrehzahlExportSettings& out) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_new)
        return false;
    out = m_settings;
    m_new = false;
    return true;
}

bool CDrehzahlExportSettings::IsNew() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_new;
}

namespace varnock {

namespace {
std::atomic<SpeedExportWindows*>& SpeedExportWindowsHook() {
    static std::atomic<SpeedExportWindows*> hook{nullptr};
    return hook;
}
}  // namespace

void RegisterSpeedExportWindows(SpeedExportWindows* windows) { SpeedExportWindowsHook().store(windows); }

SpeedExportWindows* GetSpeedExportWindows() { return SpeedExportWindowsHook().load(); }

}  // namespace varnock

CDrehzahlQuelleBasis::CDrehzahlQuelleBasis() { scs_client.Register(CFlowControlMachine::FlowControlMachine()); }

CDrehzahlQuelleBasis::~CDrehzahlQuelleBasis() {
    // The derived parts are already destroyed here, so Forget may use the source to recognise it,
    // but overridden methods can no longer be reached.
    if (varnock::SpeedExportWindows* windows = varnock::GetSpeedExportWindows())
        windows->Forget(*this);
}

bool CDrehzahlQuelleBasis::ToggleExportDialog() {
    varnock::SpeedExportWindows* windows = varnock::GetSpeedExportWindows();
    if (windows == nullptr)
        return false;
    windows->Toggle(*this);
    return true;
}

bool CDrehzahlQuelleBasis::IsExportDialogOpen() const {
    varnock::SpeedExportWindows const* windows = varnock::GetSpeedExportWindows();
    return windows != nullptr && windows->IsOpen(*this);
}

bool CDrehzahlQuelleBasis::ShowDirection() { return DrehzahlQuelleDirectionFlag().load(); }

void CDrehzahlQuelleBasis::ShowDirection(bool on) { DrehzahlQuelleDirectionFlag().store(on); }

// The display shows rpm; a source without a signal in colour scheme 5.
long CDrehzahlQuelleBasis::OnSpecialCreate() {
    long const result = CFueGroeBasis::OnSpecialCreate();
    SetDisplayUnit(CMeasuringUnit::muRpm);
    if (AppSignal() == -1)
        SetDisplayScheme(5);
    return result;
}

int CDrehzahlQuelleBasis::BaseOrderPulses(int mode, int reference) {
    if (reference == -1)
        return 0;
    CQtParamInstance params(nullptr);
    if (mode == -1) {
        if (params.Mode().empty())
            return 0;
        mode = params.Mode().begin()->first.part[0];
    }
    float const order = params.BaseOrder(mode, reference);
    // The range check comes before the cast because converting a float outside int is undefined.
    // 2.5 gives 2 and 0.5 gives 0; NaN fails the first comparison and also gives 0. INT_MAX rounds
    // up to 2147483648 as a float, so the upper comparison has to be strict.
    return order >= 1.0f && order < static_cast<float>(INT_MAX) ? static_cast<int>(order) : 0;
}

void CDrehzahlQuelleBasis::Lookup(lookup::mode mode) {
    CFueGroeBasis::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    SDrehzahlExportSettings s = m_exportSettings.Get();
    CString const exportKey = Key(L"-DzExportAnalog");
    CString const variationKey = Key(L"-Drehbeschleunigung");
    // Writing without a signal removes the whole entry, including the scaling and the maximum,
    // instead of storing -1.
    if (mode == lookup::write && s.signal == -1) {
        sea->Delete(exportKey);
    } else {
        sea->LookupBool(mode, exportKey, s.enabled, 0);
        sea->LookupInt(mode, exportKey, s.signal, 1);
        sea->LookupFloat(mode, exportKey, s.scaling, 2);
        sea->LookupFloat(mode, exportKey, s.maximum, 3);
    }
    if (mode == lookup::write && s.variationSignal == -1) {
        sea->Delete(variationKey);
    } else {
        sea->LookupBool(mode, variationKey, s.variationEnabled, 0);
        sea->LookupInt(mode, variationKey, s.variationSignal, 1);
        sea->LookupFloat(mode, variationKey, s.timeConstant, 2);
        sea->LookupInt(mode, variationKey, s.variationUnit, 3);
    }
    bool direction = ShowDirection();
    sea->LookupBool(mode, Key(L"-AnzeigeOptionen"), direction, 0);
    // Set raises the new-data mark and makes the worker set its export up again, so a write must
    // not come through here. The direction flag is shared by all sources and is overwritten by
    // each reading Lookup.
    if (mode != lookup::write) {
        ShowDirection(direction);
        m_exportSettings.Set(s);
    }
}

bool CDrehzahlQuelleBasis::SetUpSignalProperties() {
    int const own = AppSignal();
    if (own == -1 || !IsEnabled())
        return false;
    CQtParamInstance params(nullptr);
    auto& table = params.AppSignalProperty();
    auto const record = table.find(QIdx1(own));
    if (record != table.end())
        record->second.SignalTag = m_sourcePulses.load();
    SDrehzahlExportSettings const s = m_exportSettings.Get();
    if (s.enabled && s.signal != -1) {
        auto const target = table.find(QIdx1(s.signal));
        if (target != table.end()) {
            // The setting says what one rpm is worth in the signal, the record takes the inverse:
            // a scaling of 0.01 gives 100. Zero falls back to the same defaults as in InitExport.
            target->second.CalibrationFactor = 1.0f / (s.scaling != 0.0f ? s.scaling : 1.0f);
            target->second.VyrFactor = 1.0f / (s.maximum != 0.0f ? s.maximum : 10000.0f);
            target->second.SensorType = 8;
            target->second.UnitIndex = 9;
            target->second.UnitExponent = 1;
        }
    }
    if (s.variationEnabled && s.variationSignal != -1) {
        // Factor from revolutions per second to the chosen unit: 1 for Hz, 2 pi for rad/s, 60 for
        // rpm and other codes. It is set before the record lookup, so the export has it even when
        // the signal has no record.
        m_variationFactor = s.variationUnit == 8 ? 1.0f : s.variationUnit == 24 ? 6.2831855f : 60.0f;
        auto const target = table.find(QIdx1(s.variationSignal));
        if (target != table.end()) {
            target->second.CalibrationFactor = 1.0f;
            target->second.VyrFactor = 0.2f / m_variationFactor;
            target->second.SensorType = 17;
            target->second.UnitIndex = s.variationUnit;
            target->second.UnitExponent = 1;
        }
    }
    return true;
}

void CDrehzahlQuelleBasis::OnTrainStates(CTrain const& train) {
    CTrain::SWagon const* cursor = train.begin();
    if (train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor) == train.end())
        return;
    if (!scs_client.Changed())
        return;
    if (candidate_changed) {
        if (candidate_state == 1) {
            m_currentSpeed = 0.0f;
            m_displayCount = 0;
            DisplayValue(0.0f);
            SetUpSignalProperties();
            // The settings may be unchanged, but the mark makes the next ExportSpeed run
            // InitExport again and so resets the high-pass.
            m_exportSettings.MarkNew();
        } else if (candidate_state == 2 || candidate_state == 3) {
            RequestRefresh();
            ClearDisplay();
        }
    }
    CSCSClient::result_t const flow = scs_client.State(CFlowControlMachine::FlowControlMachine());
    if (flow.valid && flow.changed && flow.state == 1)
        RequestRefresh();
}

// Needs m_export to be taken already. Zeros are replaced in the worker's copy, so WorkingExport
// shows the values in use while the stored settings stay as entered.
void CDrehzahlQuelleBasis::InitExport(CSignalBase const& signal) {
    m_speedChannel = ChannelOf(signal, m_export.signal);
    m_variationChannel = ChannelOf(signal, m_export.variationSignal);
    if (m_export.scaling == 0.0f)
        m_export.scaling = 1.0f;
    if (m_export.maximum == 0.0f)
        m_export.maximum = 10000.0f;
    m_exportActive =
        (m_export.enabled && m_speedChannel >= 0) || (m_export.variationEnabled && m_variationChannel >= 0);
    float const product = m_export.timeConstant * m_sampleRate;
    // Filter coefficient from the time constant in samples: 0.1667 s at 48000 Hz is about 8002
    // samples and gives about 0.999875. A time constant or rate of zero yields 0 instead of a
    // division by zero.
    m_highPassCoefficient = product > 0.0f ? std::exp(-1.0f / product) : 0.0f;
    m_highPassReset = true;
}

// Each entry covers NrSamples samples and carries the length of one revolution in samples, so the
// rate divided by it is the speed: 48000 / 1920 = 25 revolutions per second, which a factor of 60
// turns into 1500. The channels are interleaved, hence the stride. A signal that is not float,
// lacks the channel or is shorter than its description is left untouched.
void CDrehzahlQuelleBasis::WriteSpeedToChannel(CDzPulsListe const& list, CSignalBase& signal, int channel,
                                               float factor) {
    auto* typed = dynamic_cast<CTypedSignal<float>*>(&signal);
    CDescription const& description = signal.description();
    if (typed == nullptr || channel < 0 || static_cast<unsigned>(channel) >= description.YDims())
        return;
    unsigned const stride = description.YDims();
    int const count = description.X(0).count();
    unsigned const n = count > 0 ? static_cast<unsigned>(count) : 0u;
    if (typed->samples() < n * stride)
        return;
    float* out = typed->begin() + channel;
    float v = list.AverSpeed() / 60.0f;
    unsigned written = 0;
    for (PulsEntry const& e : list.entries()) {
        unsigned const run = std::min(e.NrSamples(), n - written);
        v = e.Value() != 0.0f ? m_sampleRate / e.Value() : 0.0f;
        DVL::SetConstant(out, run, stride, v * factor);
        out += static_cast<size_t>(run) * stride;
        written += run;
        if (written >= n)
            break;
    }
    // Samples after the last entry hold its speed; with no entries at all, the list's average
    // fills the block.
    if (written < n)
        DVL::SetConstant(out, n - written, stride, v * factor);
}

void CDrehzahlQuelleBasis::ExportSpeed(CDzPulsListe const& list, CSignalBase& signal) {
    // The mark is only looked at here and taken below. If Cancel comes in between, Take returns
    // false, m_export keeps its old values and InitExport just runs again with them.
    bool const fresh = m_exportSettings.IsNew();
    if (!m_exportActive && !fresh)
        return;
    if (fresh || signal.id() != m_exportResultId) {
        m_exportResultId = signal.id();
        m_exportSettings.Take(m_export);
        InitExport(signal);
    }
    if (m_export.enabled && m_export.signal != -1 && m_speedChannel >= 0) {
        WriteSpeedToChannel(list, signal, m_speedChannel, 60.0f * m_export.scaling);
        signal.description().Y(static_cast<unsigned>(m_speedChannel)).flags(2);
    }
    if (m_export.variationEnabled && m_export.variationSignal != -1)
        ExportSpeedVariation(list, signal);
}

void CDrehzahlQuelleBasis::ExportSpeedVariation(CDzPulsListe const& list, CSignalBase& signal) {
    if (m_variationChannel < 0)
        return;
    // The plain speed goes into the channel first and is then filtered in place, which takes out
    // the slowly changing mean and leaves the variation.
    WriteSpeedToChannel(list, signal, m_variationChannel, m_variationFactor);
    auto* typed = dynamic_cast<CTypedSignal<float>*>(&signal);
    CDescription& description = signal.description();
    int const count = description.X(0).count();
    if (typed == nullptr || count <= 0)
        return;
    unsigned const stride = description.YDims();
    if (typed->samples() < static_cast<unsigned>(count) * stride)
        return;
    DVL::VectorHochpass(typed->begin() + m_variationChannel, static_cast<unsigned>(count), stride,
                        m_highPassCoefficient, m_highPassState, m_highPassReset);
    // Cleared only after a block was really filtered; an early return above leaves the reset
    // pending.
    m_highPassReset = false;
    CYChannelDescription& y = description.Y(static_cast<unsigned>(m_variationChannel));
    y.kind(2);
    y.flags(0);
    y.AppSigId(m_export.variationSignal);
    y.parametric(false);
}

bool CDrehzahlQuelleBasis::AccumulateDisplay(float blockSeconds) {
    if (m_displayCount == 0) {
        m_displaySum = m_displayMinimum = m_displayMaximum = m_currentSpeed;
    } else {
        m_displaySum += m_currentSpeed;
        m_displayMinimum = std::min(m_displayMinimum, m_currentSpeed);
        m_displayMaximum = std::max(m_displayMaximum, m_currentSpeed);
    }
    ++m_displayCount;
    // The current block is already in the sum when the countdown holds the packet back. Blocks at
    // 24, 25 and 26 revolutions per second are shown as 1500 rpm with a range of 1440 to 1560;
    // they count equally, whatever their length.
    if (m_countdown > 0.0f) {
        m_countdown -= blockSeconds;
        return false;
    }
    float const mean = m_displaySum / static_cast<float>(m_displayCount);
    float const factor = ShowDirection() ? 60.0f * m_direction : 60.0f;
    DisplayValueRange(mean * factor, m_displayMinimum * factor, m_displayMaximum * factor);
    m_displayCount = 0;
    return true;
}
