/*
 * Three modules that turn a sample block into a list of value entries spanning the block and
 * couple it into the train. ProcessSignal first re-initialises when the signal id changed or a
 * refresh is due, then walks the block in steps, adds one entry per step and hands the list to
 * Deliver. The simple module computes a level per section, the time module counts samples since
 * its last re-initialisation, and the external module repeats a held value. Window settings reach
 * the simple module through a handover object and the external one through atomics, and are picked
 * up at the next block or re-initialisation.
 */
#include "speed-and-resampling/control-values/FueGroeEinfach.h"

#include "Sibrant/Signal.h"

#include "Dunmere/QtParamInstance.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "numeric/VectorStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

IMPLEMENT_DYNCREATE(CFueGroeEinfach, CFueGroeBasis)
IMPLEMENT_DYNCREATE(CFueGroeZeit, CFueGroeBasis)
IMPLEMENT_DYNCREATE(CFueGroeExtern, CFueGroeBasis)

namespace {

// The block's float samples and frame count, from a float or a raw signal; null when the signal
// holds fewer samples than its description announces.
float const* BlockSamples(CSignalBase const& signal, unsigned& frames, unsigned& stride) {
    // Frames and stride are set before any return, so a caller that gets null still knows the
    // block's length; test mode in CFueGroeEinfach::ProcessSignal depends on that.
    CDescription const& description = signal.description();
    int const count = description.X(0).count();
    frames = count > 0 ? static_cast<unsigned>(count) : 0u;
    stride = description.YDims();
    if (stride == 0)
        return nullptr;
    // The acquisition stream carries the float samples as raw 32-bit cells.
    if (auto const* raw = dynamic_cast<CTypedSignal<uint32_t> const*>(&signal))
        return raw->samples() < static_cast<size_t>(frames) * stride ? nullptr
                                                                     : reinterpret_cast<float const*>(raw->begin());
    auto const* typed = dynamic_cast<CTypedSignal<float> const*>(&signal);
    // The channels lie interleaved, so the signal must hold frames times stride samples: 1024
    // frames of 4 channels need 4096.
    if (typed == nullptr || typed->samples() < static_cast<size_t>(frames) * stride)
        return nullptr;
    return typed->begin();
}

unsigned FrameCount(CSignalBase const& signal) {
    // A negative count becomes 0 before the conversion to unsigned; otherwise the step loops would
    // run over billions of samples.
    int const count = signal.description().X(0).count();
    return count > 0 ? static_cast<unsigned>(count) : 0u;
}

// Closes the block's list, couples it into the train and shows its mean when the display is
// due, else counts the block's seconds down.
void Deliver(CFueGroeHopListe& list, unsigned blockLength, CTrain& train, float& countdown, float blockSeconds,
             std::function<void(float)> const& display) {
    // The caller has filled the list; it is closed here first, so the train and the mean both see
    // the finished list.
    list.ListeAbschliessen(blockLength);
    train.couple(list);
    // The countdown is in seconds: a block of 4800 samples at 48000 per second takes off 0.1.
    // Nothing in this function raises it again.
    if (countdown <= 0.0f)
        display(list.MeanValue());
    else
        countdown -= blockSeconds;
}

void ReportZeroSection(CFueGroeBasis const& module) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                  L"%s: a section length of 0 samples is not valid; the previous length is kept.\n",
                  module.UserIfName().GetString());
}

}  // namespace

// ---- simple control value ----

CFueGroeEinfach::CFueGroeEinfach() = default;

CFueGroeEinfach::~CFueGroeEinfach() = default;

void CFueGroeEinfach::Lookup(lookup::mode mode) {
    CFueGroeBasis::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    // Works on a copy of the current settings, so the fields that are not looked up keep their
    // values when the copy is set again.
    SFueGroeEinfachSettings s = m_settings.Get();
    // Read into a local, so that a stored 0 cannot overwrite the valid length in the copy.
    unsigned length = s.sectionLength;
    sea->LookupInt(mode, Key(L"-AbschnittLen"), length, 0);
    sea->LookupInt(mode, Key(L"-Berechnung"), s.calculation, 0);
    if (mode == lookup::write)
        return;
    // The settings are read at creation and again when the tree is complete: one message.
    if (length == 0 && !m_zeroSectionRead)
        ReportZeroSection(*this);
    m_zeroSectionRead = length == 0;
    if (length != 0)
        s.sectionLength = length;
    // Signal and test value are taken from the module's members after the base class has done its
    // own lookup, which brings the window's copy in line with them.
    s.signal = AppSignal();
    s.testValue = m_testValue;
    m_settings.Set(s);
}

SFueGroeEinfachSettings CFueGroeEinfach::Settings() const { return m_settings.Get(); }

bool CFueGroeEinfach::ApplySettings(SFueGroeEinfachSettings const& settings) {
    // Checked before anything is set, so a refused call changes neither the settings nor the
    // refresh state.
    if (settings.sectionLength == 0) {
        ReportZeroSection(*this);
        return false;
    }
    m_settings.Set(settings);
    RequestRefresh();
    return true;
}

void CFueGroeEinfach::SetTestMode(bool on, float value) {
    // No refresh is requested: ProcessSignal takes changed settings with each block, so test mode
    // acts without re-initialising the module.
    SFueGroeEinfachSettings s = m_settings.Get();
    s.testMode = on;
    s.testValue = value;
    m_settings.Set(s);
}

void CFueGroeEinfach::SetupFromSignal(CSignalBase const& signal) {
    // The order matters: the signal id must be assigned before the list, the channel search and
    // the dB property use it, and the list's time base needs the sample rate to be current.
    InitFromSignal(signal);
    m_settings.TakeIfChanged(m_work);
    SFueGroeEinfachSettings const& settings = m_work;
    AssignAppSignal(settings.signal);
    m_list.SetSignalId(AppSignal());
    m_list.SetTimeBase(m_sampleRate);
    m_hasChannel = FindInputChannel(signal);
    m_calculation = settings.calculation;
    CQtParamInstance params(nullptr);
    auto const& properties = params.AppSignalProperty();
    auto const property = properties.find(QIdx1(AppSignal()));
    // Only a positive reference is inverted, which rules out a division by zero. A reference of
    // 0.00002 gives the factor 50000, and an RMS of 0.02 then becomes 20 * log10(1000) = 60 dB.
    if (property != properties.end() && property->second.DbReference > 0.0f)
        m_dbFactor = 1.0f / property->second.DbReference;
    if (settings.sectionLength > 0) {
        m_sectionLength = settings.sectionLength;
        m_sectionWeight = 1.0f / static_cast<float>(m_sectionLength);
    }
    m_refresh.store(false);
}

float CFueGroeEinfach::SectionValue(float const* p, unsigned n, unsigned stride, int calculation, float dbFactor) {
    // Needs n > 0. The weight comes from the samples actually passed, so a short last section gets
    // a true mean instead of one diluted by the full section length.
    float const weight = 1.0f / static_cast<float>(n);
    switch (calculation) {
    case AbsoluteAverage: return DVL::VectorAbsSum(p, n, stride) * weight;
    case Rms:
    case RmsDb: {
        float const r = std::sqrt(DVL::VectorSqrSum(p, n, stride) * weight);
        if (calculation == Rms)
            return r;
        // Below the floor the RMS itself is the value: no level of a silent channel.
        return r >= kDbFloor ? 20.0f * std::log10(r * dbFactor) : r;
    }
    case Peak: {
        float peak = 0.0f;
        for (unsigned k = 0; k < n; ++k)
            peak = std::max(peak, std::fabs(p[static_cast<size_t>(k) * stride]));
        return peak;
    }
    // Average, and also any calculation number outside the enumeration.
    default: return DVL::VectorSum(p, n, stride) * weight;
    }
}

float CFueGroeEinfach::Scaled(float e) const {
    // The offset is added before the factor, and the absolute value comes last: with offset -1 and
    // factor 2, 0.25 becomes -1.5, or 1.5 when m_absolute is set.
    float const v = (e + m_offset) * m_factor;
    return m_absolute ? std::fabs(v) : v;
}

void CFueGroeEinfach::ProcessSignal(CSignalBase& signal, CTrain& train) {
    unsigned n = 0;
    unsigned stride = 0;
    float const* samples = BlockSamples(signal, n, stride);
    if (signal.id() != m_lastSignalId || RefreshDue())
        SetupFromSignal(signal);
    m_settings.TakeIfChanged(m_work);
    SFueGroeEinfachSettings const& settings = m_work;
    if (AppSignal() == -1 || (!m_hasChannel && !settings.testMode) || m_sectionLength == 0)
        return;
    // Only measured values need samples and a channel inside the stride; test mode goes on without
    // either.
    if (!settings.testMode && (samples == nullptr || m_channel < 0 || static_cast<unsigned>(m_channel) >= stride))
        return;
    unsigned const blockLength = n;
    m_list.Reset();
    float const* p = settings.testMode ? nullptr : samples + m_channel;
    unsigned const length = m_sectionLength;
    // Sections restart with each block: 2500 frames at a section length of 1024 give entries of
    // 1024, 1024 and 452 samples.
    while (n > 0) {
        // The last, shorter section is computed the same way over its own samples.
        unsigned const take = std::min(n, length);
        float const e =
            settings.testMode ? settings.testValue : SectionValue(p, take, stride, m_calculation, m_dbFactor);
        // In test mode p is null and must not be advanced.
        if (!settings.testMode)
            p += static_cast<size_t>(take) * stride;
        m_list.AddEntry(take, Scaled(e));
        n -= take;
    }
    Deliver(m_list, blockLength, train, m_countdown, static_cast<float>(blockLength) / m_sampleRate,
            [this](float v) { DisplayValue(v); });
}

// ---- time control value ----

CFueGroeZeit::CFueGroeZeit() { AssignAppSignal(kTimeSignal); }

CFueGroeZeit::~CFueGroeZeit() = default;

void CFueGroeZeit::CheckTrainStates(CTrain const& train) {
    // Through the container the train's states were read before this call, and reading the key
    // again finds no change; a train handed here on its own is read here.
    if (CandidateInserting() || (DetectStateChanges(train) && CandidateInserting()))
        RequestRefresh();
}

void CFueGroeZeit::ProcessSignal(CSignalBase& signal, CTrain& train) {
    unsigned n = FrameCount(signal);
    if (signal.id() != m_lastSignalId || RefreshDue()) {
        float const dx = signal.description().X(0).delta();
        // A zero, negative or non-finite spacing becomes 0, which makes the step length 0 and ends
        // the call below without a list.
        m_dx = dx > 0.0f && std::isfinite(dx) ? dx : 0.0f;
        m_sampleRate = m_dx > 0.0f ? 1.0f / m_dx : 0.0f;
        // Rounded to the nearest sample: 0.01 s at 48000 samples per second gives 480. A spacing
        // above 0.02 s rounds to 0, and no list is made.
        m_stepLength = m_dx > 0.0f ? static_cast<unsigned>(std::floor(m_stepDuration / m_dx + 0.5)) : 0u;
        m_list.SetSignalId(AppSignal());
        m_list.SetTimeBase(m_sampleRate);
        m_countdown = 0.0f;
        // Time starts again from zero here, which is how the refresh requested by CheckTrainStates
        // at an insertion restarts the clock.
        m_counter = 0;
        m_lastSignalId = signal.id();
        m_refresh.store(false);
    }
    if (AppSignal() == -1 || m_stepLength == 0)
        return;
    unsigned const blockLength = n;
    m_list.Reset();
    while (n > 0) {
        unsigned const take = std::min(n, m_stepLength);
        // An entry carries the time at its end. With 480-sample steps at 48000 per second, a first
        // block of 1024 gives 0.01, 0.02 and about 0.0213 s. Counting whole samples keeps rounding
        // errors from adding up over a long run.
        m_counter += take;
        m_list.AddEntry(take, static_cast<float>(static_cast<double>(m_counter) * m_dx));
        n -= take;
    }
    Deliver(m_list, blockLength, train, m_countdown, static_cast<float>(blockLength) * m_dx,
            [this](float v) { DisplayValue(v); });
}

// ---- external control value ----

CFueGroeExtern::CFueGroeExtern() = default;

CFueGroeExtern::~CFueGroeExtern() = default;

long CFueGroeExtern::OnSpecialCreate() {
    long const result = CFueGroeBasis::OnSpecialCreate();
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CFueGroeExtern::OnValueInput), L"ValueInput",
                                           nullptr, true);
    return result;
}

long CFueGroeExtern::OnValueInput(unsigned long, void const* data, wchar_t const*, void const*) {
    // Null data is ignored, and so is wire input during test mode, where it would compete with the
    // test value.
    if (data == nullptr || m_testMode.load())
        return 0;
    float v = 0.0f;
    // Copied bytewise, so the data needs no float alignment, but it must hold at least the bytes
    // of one float.
    std::memcpy(&v, data, sizeof v);
    m_held.store(v);
    return 0;
}

void CFueGroeExtern::ProcessSignal(CSignalBase& signal, CTrain& train) {
    unsigned n = FrameCount(signal);
    if (signal.id() != m_lastSignalId || RefreshDue()) {
        // -1 means that the window has chosen no signal; the module then keeps the one it has.
        if (m_windowSignal.load() != -1)
            AssignAppSignal(m_windowSignal.load());
        float const dx = signal.description().X(0).delta();
        m_sampleRate = dx > 0.0f && std::isfinite(dx) ? 1.0f / dx : 0.0f;
        m_list.SetSignalId(AppSignal());
        m_list.SetTimeBase(m_sampleRate);
        m_countdown = 0.0f;
        m_lastSignalId = signal.id();
        m_refresh.store(false);
    }
    if (AppSignal() == -1)
        return;
    // The test value replaces the held one, so it stays in force after test mode ends until the
    // next input arrives.
    if (m_testMode.load())
        m_held.store(m_testValueShared.load());
    // Read once, so all entries of the block carry the same value even if an input arrives
    // meanwhile.
    float const value = m_held.load();
    unsigned const blockLength = n;
    m_list.Reset();
    while (n > 0) {
        unsigned const take = std::min(n, kStepLength);
        m_list.AddEntry(take, value);
        n -= take;
    }
    Deliver(m_list, blockLength, train, m_countdown,
            m_sampleRate > 0.0f ? static_cast<float>(blockLength) / m_sampleRate : 0.0f,
            [this](float v) { DisplayValue(v); });
}
