#include "processing-modules/TransformSpectraModule.h"

#include "processing-modules/ProcModuleWindows.h"
#include "processing-modules/SignalWagons.h"
#include "processing-modules/TessilStrings.h"

#include "module-framework/CommandNames.h"

#include "Dunmere/QtParamInstance.h"

#include "Sibrant/DownsamplingFilter.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "numeric/TerzKonverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

IMPLEMENT_DYNCREATE(CTransformSpectraModule, CProcModuleBase)

namespace {

constexpr float kRpmToHz = 0.0166667f;
// Below 30 rpm no speed is good enough for a conversion.
constexpr float kLowestRotationHz = 0.5f;
constexpr size_t kTransformScratchStart = 2048;
constexpr size_t kBandResultSize = 145;

// The spectral axis: X 1 of a two-dimensional spectrum (X 0 counts the spectra), else X 0.
unsigned TransformSpectralAxis(CDescription const& description) { return description.XDims() >= 2 ? 1u : 0u; }

unsigned TransformSpectrumCount(CDescription const& description) {
    return description.XDims() >= 2 ? static_cast<unsigned>(description.X(0).count()) : 1u;
}

}  // namespace

bool TransformSpectraSettings::operator==(TransformSpectraSettings const& other) const {
    bool const same = active == other.active && result_key.Instrument() == other.result_key.Instrument() &&
                      result_key.InstrParam() == other.result_key.InstrParam() &&
                      result_key.Channel() == other.result_key.Channel() && target_kind == other.target_kind &&
                      reference_speed == other.reference_speed;
    if (!same)
        return false;
    if (target_kind == 0)
        return highest_order == other.highest_order && order_resolution == other.order_resolution;
    return highest_frequency == other.highest_frequency && frequency_resolution == other.frequency_resolution &&
           band_kind == other.band_kind;
}

// ---- the dialog's state ----

CTransformSpectraDialog::~CTransformSpectraDialog() { tessil::ForgetProcModuleDialog(this); }

void CTransformSpectraDialog::TakeFromModule() {
    std::lock_guard<std::mutex> lock(m_module->m_settingsLock);
    values = m_module->m_settings;
}

void CTransformSpectraDialog::Show() {
    m_shown = true;
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        windows->ShowTransformDialog(*this);
}

std::vector<CString> CTransformSpectraDialog::BandItems() {
    CString const octave = TessilLoadString(tessil_text::Octave);
    return {CString(L"\u215F\u2083 ") + octave, CString(L"1 ") + octave, CString(L"\u215F\u2081\u2082 ") + octave,
            CString(L"Bark") + (octave == L"Oktave" ? L"-Skala" : L" Scale")};
}

std::vector<CString> CTransformSpectraDialog::ReceivedLines() const {
    CTransformSpectraModule::Received const received = m_module->ReceivedSnapshot();
    std::vector<CString> lines;
    float const f = received.speed * 0.016667f;
    CString line;
    if (received.speed > 0.0f) {
        line.Format(L"Max. speed received: %4.0f rpm = %4.1f Hz", received.speed, f);
        lines.push_back(line);
    }
    if (received.order_span > 0.0f) {
        line.Format(L"Max. order received: %4.0f \u2206 %4.2f \u2013> max. freq. = %4.0f Hz", received.order_span,
                    received.order_spacing, received.order_span * f);
        lines.push_back(line);
    }
    if (received.frequency_span > 0.0f) {
        if (f > 0.0f)
            line.Format(L"Max. frequency received: %4.0f Hz \u2206 %4.2f \u2013> max. order = %4.0f Ord",
                        received.frequency_span, received.frequency_spacing, received.frequency_span / f);
        else
            line.Format(L"Max. frequency received: %4.0f Hz \u2206 %4.2f", received.frequency_span,
                        received.frequency_spacing);
        lines.push_back(line);
    }
    if (!lines.empty())
        lines.push_back(L"\u2014\u2014 Received curves: \u2014\u2014");
    CQtParamInstance names(nullptr);
    for (auto const& [key, counter] : received.counters) {
        CString place;
        names.FormatLocaChanText(place, key.Location(), key.Channel());
        wchar_t const* instrument = names.InstrumentName(key.Instrument());
        wchar_t const* sensor = names.ApplicationSignalName(key.Sensor());
        line.Format(L"%s %s %s (%s): %d", instrument != nullptr ? instrument : L"", place.GetString(),
                    sensor != nullptr ? sensor : L"", counter.second == 1 ? L"FixFs" : L"Ord", counter.first);
        lines.push_back(line);
    }
    return lines;
}

void CTransformSpectraDialog::OnApply() { m_module->m_handover.Set(values); }

void CTransformSpectraDialog::OnOK() {
    OnApply();
    m_shown = false;
}

void CTransformSpectraDialog::OnCancel() { m_shown = false; }

// ---- the module ----

CTransformSpectraModule::CTransformSpectraModule()
    : CProcModuleBase(input_required | output_required), m_gather(kTransformScratchStart),
      m_result(kTransformScratchStart), m_dialog(this) {
    own_dialog = true;
}

CTransformSpectraModule::~CTransformSpectraModule() = default;

void CTransformSpectraModule::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(TessilFormatString(tessil_text::ParameterTitle, UserIfName()));
    m_dialog.TakeFromModule();
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcInsertCandidate, this,
                              AsCommandHandler(&CTransformSpectraModule::OnInsertCandidateCommand), UserIfName(),
                              nullptr);
}

void CTransformSpectraModule::OnPopupDialog() { m_dialog.Show(); }

void CTransformSpectraModule::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    std::lock_guard<std::mutex> lock(m_settingsLock);
    if (mode == lookup::write)
        TakeSettings();
    CResourceSea* applicationSea = CSeaBase::ApplicationSea();
    if (applicationSea == nullptr)
        return;
    CString key;
    key.Format(L"%s-Active", Name().GetString());
    applicationSea->LookupBool(mode, key, m_settings.active, 0);
    key.Format(L"%s-Settings", Name().GetString());
    applicationSea->LookupInt(mode, key, m_settings.target_kind, 0);
    applicationSea->LookupInt(mode, key, m_settings.highest_order, 1);
    applicationSea->LookupFloat(mode, key, m_settings.order_resolution, 2);
    applicationSea->LookupInt(mode, key, m_settings.highest_frequency, 3);
    applicationSea->LookupInt(mode, key, m_settings.frequency_resolution, 4);
    applicationSea->LookupInt(mode, key, m_settings.band_kind, 5);
    applicationSea->LookupInt(mode, key, m_settings.reference_speed, 6);
    key.Format(L"%s-Clavis", Name().GetString());
    m_settings.result_key.SeaLookup(mode, key, applicationSea);
    if (mode != lookup::write)
        m_handover.Store(m_settings);
}

CTransformSpectraModule::Received CTransformSpectraModule::ReceivedSnapshot() const {
    std::lock_guard<std::mutex> lock(m_receivedLock);
    return m_received;
}

long CTransformSpectraModule::OnInsertCandidateCommand(unsigned long, void const*, wchar_t const*, void const*) {
    std::lock_guard<std::mutex> lock(m_receivedLock);
    for (auto& [key, counter] : m_received.counters)
        counter.first = 0;
    m_received.order_span = m_received.order_spacing = 0.0f;
    m_received.frequency_span = m_received.frequency_spacing = 0.0f;
    m_received.speed = 0.0f;
    return 0;
}

void CTransformSpectraModule::TakeSettings() {
    if (!m_handover.TakeIfChanged(m_settings))
        return;
    for (auto& [key, id] : m_lastResultIds)
        id = 0;
    m_axisLimitReported = false;
}

float* CTransformSpectraModule::Scratch(std::vector<float>& buffer, size_t count) {
    size_t size = std::max(buffer.size(), kTransformScratchStart);
    while (size < count)
        size *= 2;
    if (size != buffer.size())
        buffer.resize(size);
    std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
    return buffer.data();
}

bool CTransformSpectraModule::RebuildOutput(CSignalieee32 const& input, CSignalieee32& output, bool orderInput) {
    output = input;
    CClavis const& resultKey = m_settings.result_key;
    if (resultKey.Instrument() != -1)
        output.clavis().Instrument(resultKey.Instrument());
    if (resultKey.InstrParam() != -1)
        output.clavis().Parameter(resultKey.InstrParam());
    if (resultKey.Channel() != -1)
        output.clavis().Channel(resultKey.Channel());
    CDescription& description = output.description();
    description = input.description();
    if (!(orderInput && m_settings.target_kind == 0)) {
        CXChannelDescription& x = description.X(TransformSpectralAxis(description));
        unsigned unit = CMeasuringUnit::muCount;
        // Counted wide, so that a highest value far above the resolution shows as too many lines.
        double lines = 0.0;
        float spacing = 1.0f;
        switch (m_settings.target_kind) {
        case 0:
            unit = CMeasuringUnit::muOrder;
            spacing = m_settings.order_resolution;
            lines = spacing > 0.0f
                        ? std::trunc(static_cast<double>(static_cast<float>(m_settings.highest_order) / spacing))
                        : 0.0;
            break;
        case 1:
            unit = CMeasuringUnit::muHertz;
            spacing = static_cast<float>(m_settings.frequency_resolution);
            lines = m_settings.frequency_resolution > 0
                        ? static_cast<double>(m_settings.highest_frequency / m_settings.frequency_resolution)
                        : 0.0;
            break;
        case 2:
            lines = static_cast<double>(numeric::CTerzKonverter::InTerz(
                        static_cast<float>(m_settings.highest_frequency), m_settings.band_kind)) +
                    1.0;
            break;
        default: break;
        }
        bool const sized = !std::isnan(lines) && lines <= static_cast<double>(kMaxResultLines);
        if (!sized && m_settings.active && !m_axisLimitReported) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: the settings (highest order %u, order resolution %g, highest frequency %u, "
                          L"frequency resolution %u) would give spectra of %.0f lines, more than %zu: withheld\n",
                          UserIfName().GetString(), m_settings.highest_order,
                          static_cast<double>(m_settings.order_resolution), m_settings.highest_frequency,
                          m_settings.frequency_resolution, lines, kMaxResultLines);
            m_axisLimitReported = true;
        }
        x.unit() = CMeasuringUnit(unit, 0, 1, 1.0f, 0);
        x.size(sized ? static_cast<int>(lines) : 0);
        x.delta(spacing);
        x.origin(0.0f);
        output.reshape_array();
        output.touch();
        return sized;
    }
    output.reshape_array();
    output.touch();
    return true;
}

void CTransformSpectraModule::ConvertOne(float const* in, unsigned inLines, float lineHz, float factor,
                                         size_t resultSize, bool log, bool bands, float& phase, float& carry) {
    float* result = Scratch(m_result, resultSize);
    if (bands) {
        numeric::CTerzKonverter::TerzConversion(result, in, inLines, lineHz, log, m_settings.band_kind);
        return;
    }
    CDownsamplingFilter::SimpleDownsamplingSum(result, 1, in, inLines, 1, factor, phase, carry, log, 1.0f, true);
}

int CTransformSpectraModule::Convert(CSignalieee32 const& input, CSignalieee32& output, bool orderInput, int speedId) {
    CDescription const& inDescription = input.description();
    CXChannelDescription const& inAxis = inDescription.X(TransformSpectralAxis(inDescription));
    CXChannelDescription const& outAxis = output.description().X(TransformSpectralAxis(output.description()));
    unsigned const inLines = static_cast<unsigned>(std::max(inAxis.count(), 0));
    unsigned const outLines = static_cast<unsigned>(std::max(outAxis.count(), 0));
    float const inSpacing = inAxis.delta();
    float const outSpacing = outAxis.delta();
    float const span = static_cast<float>(inLines) * inSpacing;
    bool const log = inDescription.YDims() > 0 && inDescription.Y(0).unit().is_log();
    int const slot = input.set_point().id2idx(speedId);
    float const speed = slot >= 0 ? input.set_point()[static_cast<unsigned>(slot)] : 0.0f;
    float const rotation = speed * kRpmToHz;
    {
        std::lock_guard<std::mutex> lock(m_receivedLock);
        if (orderInput && span > m_received.order_span) {
            m_received.order_span = span;
            m_received.order_spacing = inSpacing;
        }
        if (!orderInput && span > m_received.frequency_span) {
            m_received.frequency_span = span;
            m_received.frequency_spacing = inSpacing;
        }
        if ((slot >= 0 || !orderInput) && speed > m_received.speed)
            m_received.speed = speed;
    }
    if (orderInput && slot < 0)
        return m_settings.active ? -1 : 0;
    if (!m_settings.active)
        return 0;

    int const kind = m_settings.target_kind;
    bool const bands = kind == 2;
    float factor = 0.0f;
    unsigned lines = 0;
    float lineHz = 0.0f;
    // The input's span mapped onto `top`; false when a non-finite speed or spacing gives no
    // countable number of lines.
    // A count beyond the line limit is kept just above it, for the refusal below.
    double needed = 0.0;
    auto onto = [&](float top) {
        needed = static_cast<double>(top) / static_cast<double>(outSpacing) + 0.5;
        if (!(top > 0.0f && std::isfinite(top) && std::isfinite(needed)))
            return false;
        lines = static_cast<unsigned>(std::min(needed, static_cast<double>(kMaxResultLines) + 1.0));
        factor = static_cast<float>(inLines) * outSpacing / top;
        return true;
    };
    if (orderInput) {
        // Too slow a speed withholds an order spectrum whatever the target.
        if (rotation < kLowestRotationHz)
            return -1;
        if (kind == 1) {
            if (!onto(span * rotation))
                return -1;
        } else if (kind == 2) {
            lineHz = inSpacing * rotation;
        } else {
            return 0;
        }
    } else if (kind == 0) {
        if (rotation < kLowestRotationHz)
            return -1;
        if (!onto(span / rotation))
            return -1;
    } else if (kind == 1) {
        // The input's own span, so that every line keeps its frequency.
        if (!onto(span))
            return -1;
    } else if (kind == 2) {
        lineHz = inSpacing;
    } else {
        return 0;
    }
    if (inLines == 0 || (!bands && !(factor > 0.0f)) || (bands && !(lineHz > 0.0f)))
        return -1;

    unsigned const spectra = TransformSpectrumCount(inDescription);
    unsigned const outSpectra = TransformSpectrumCount(output.description());
    if (spectra != outSpectra || output.samples() < static_cast<size_t>(outLines) * spectra ||
        input.samples() < static_cast<size_t>(inLines) * spectra)
        return -1;
    // Room for every line the sum writes (up to lines + 1) and for every output line.
    size_t const resultSize = bands ? kBandResultSize : static_cast<size_t>(std::max(outLines, lines)) + 1;
    if (resultSize > kMaxResultLines) {
        if (!m_lineLimitReported)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: the spectrum of %u lines of %g at %g rpm would need %.0f lines, more than %zu: "
                          L"withheld\n",
                          UserIfName().GetString(), inLines, static_cast<double>(inSpacing), static_cast<double>(speed),
                          needed, kMaxResultLines);
        m_lineLimitReported = true;
        return -1;
    }
    m_lineLimitReported = false;
    unsigned const copied = static_cast<unsigned>(std::min<size_t>(outLines, resultSize));
    // One sum runs through all spectra of the signal: line 0 alone, then groups of `factor` lines.
    float phase = 1.0f;
    float carry = 0.0f;
    for (unsigned j = 0; j < spectra; ++j) {
        float const* in = input.begin() + j;
        if (spectra > 1) {
            float* gathered = Scratch(m_gather, inLines);
            for (unsigned k = 0; k < inLines; ++k)
                gathered[k] = in[static_cast<size_t>(k) * spectra];
            in = gathered;
        }
        ConvertOne(in, inLines, lineHz, factor, resultSize, log, bands, phase, carry);
        float* out = output.begin() + j;
        for (unsigned k = 0; k < copied; ++k)
            out[static_cast<size_t>(k) * spectra] = m_result[k];
        for (unsigned k = copied; k < outLines; ++k)
            out[static_cast<size_t>(k) * spectra] = 0.0f;
    }
    return 1;
}

void CTransformSpectraModule::OnTrainData(CTrain const& train) {
    std::unique_lock<std::mutex> settingsLock(m_settingsLock);
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    TakeSettings();
    CResampInfo const* resampling = FindWagonObject(train, m_resampBuffer);
    if (signal == nullptr || signal->parametric() || resampling == nullptr || signal->description().XDims() == 0) {
        settingsLock.unlock();
        SendOutputData(train);
        return;
    }
    bool const orderInput = !resampling->IsFxResamp();
    int speedId = resampling->RefSpeedId();
    if (speedId == -1)
        speedId = m_settings.reference_speed;

    CClavis key(signal->clavis());
    key.Mode(-1);
    auto found = m_lastResultIds.find(key);
    if (found == m_lastResultIds.end()) {
        found = m_lastResultIds.emplace(key, 0u).first;
        m_outputs.emplace(key, *signal);
        std::lock_guard<std::mutex> lock(m_receivedLock);
        m_received.counters[key] = {0, orderInput ? 0 : 1};
    }
    CSignalieee32& output = m_outputs[key];
    {
        std::unique_lock<std::mutex> lock(m_receivedLock);
        std::pair<int, int>& counter = m_received.counters[key];
        if (signal->id() != found->second || counter.first == 0) {
            lock.unlock();
            found->second = signal->id();
            if (RebuildOutput(*signal, output, orderInput))
                m_unsized.erase(key);
            else
                m_unsized.insert(key);
            lock.lock();
            counter = {0, orderInput ? 0 : 1};
        }
        ++counter.first;
    }

    int const result =
        m_unsized.count(key) != 0 && m_settings.active ? -1 : Convert(*signal, output, orderInput, speedId);
    settingsLock.unlock();
    if (result == 0) {
        SendOutputData(train);
        return;
    }
    CTrain copy(train);
    if (result < 0) {
        // Only the spectrum stays behind; the keys and the other wagons go on.
        WithholdSignal(copy, *this);
        return;
    }
    output.set_point() = signal->set_point();
    output.clavis().Mode(CClavis(signal->clavis()).Mode());
    copy.replace(output);
    SendOutputData(copy);
}
