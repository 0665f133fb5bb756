#include "calibration/SignalCharacteristics.h"

#include "calibration/CalibrationSpec.h"

#include "Sibrant/DzPLExpAverFacGenerator.h"
#include "numeric/ExtremeSearch.h"

#include <algorithm>
#include <cmath>

SBasicSignalCharacteristics::~SBasicSignalCharacteristics() = default;
SSignalCharacteristics::~SSignalCharacteristics() = default;
SAverSignalCharacteristics::~SAverSignalCharacteristics() = default;

void SBasicSignalCharacteristics::Reset() { *this = SBasicSignalCharacteristics(); }

void SSignalCharacteristics::Reset() {
    SBasicSignalCharacteristics::Reset();
    active = false;
    dcOffset = 0.0f;
    peakLevel = 0.0f;
    scale = 1.0f;
    signalBand = {0.0f, 0.0f};
    noiseBand = {0.0f, 0.0f};
}

void SAverSignalCharacteristics::Reset() {
    SSignalCharacteristics::Reset();
    amplitudeReference = 0.0f;
    frequencyReference = 0.0f;
    frameCount = 0;
}

void SAverSignalCharacteristics::Accumulate(unsigned averaging, SSignalCharacteristics const& x) {
    ++frameCount;
    float const c = CExpAverFacGenerator::GetFactor(static_cast<long>(frameCount), averaging);
    auto step = [c](float& average, float value) { average = (1.0f - c) * value + c * average; };
    step(offset, x.offset);
    step(dcOffset, x.dcOffset);
    step(amplitude, x.amplitude);
    step(peakLevel, x.peakLevel);
    step(signalFrequency, x.signalFrequency);
    step(noiseFrequency, x.noiseFrequency);
    step(noiseAmplitude, x.noiseAmplitude);
    step(narrowBandAmplitude, x.narrowBandAmplitude);
    step(distortion, x.distortion);
}

bool IsStable(float value, float& reference, float tolerance) {
    // Written so that a NaN on either side is never stable.
    if (std::fabs(reference - value) <= std::fabs(value) * tolerance)
        return true;
    reference = value;
    return false;
}

CSpectrumAnalyser::CSpectrumAnalyser() : m_window(N), m_windowed(N), m_packed(N + 2), m_work(Half) {
    m_gain = kaiser(m_window.data(), N, 160.0f);
    m_fft.SetWindowType(CIpWindow::WindowNone);
    m_fft.SetWindowNorm(CIpWindow::NormPeak);
    m_fft.SetFftType(CIpFft::FftCcs);
    // Makes the transform's plans and buffers now, not on the first frame.
    std::fill(m_windowed.data(), m_windowed.data() + N, 0.0f);
    m_fft.RealFwd(m_windowed.data(), m_packed.data(), N);
}

CSpectrumAnalyser::~CSpectrumAnalyser() = default;

float CSpectrumAnalyser::BinFrequency(unsigned rate, unsigned bin) {
    if (bin >= Half)
        return -1.0f;
    return static_cast<float>(rate / 2) / static_cast<float>(Half) * static_cast<float>(bin);
}

int CSpectrumAnalyser::FrequencyBin(unsigned rate, unsigned f) {
    unsigned const nyquist = rate / 2;
    if (f >= nyquist)
        return -1;
    return static_cast<int>(static_cast<unsigned long long>(f) * Half / nyquist);
}

void CSpectrumAnalyser::MeasureTimeDomain(float const* x, SCalibrationSpec const* source,
                                          SSignalCharacteristics& info) const {
    // Mean and spread summed in double: rms² - mean² in single precision cancels to noise (or
    // below 0) for a small spread on a large level, as on a DC reference.
    double sum = 0.0;
    for (unsigned i = 0; i < N; ++i)
        sum += x[i];
    double const exactMean = sum / N;
    double squares = 0.0;
    for (unsigned i = 0; i < N; ++i) {
        double const d = x[i] - exactMean;
        squares += d * d;
    }
    float const mean = static_cast<float>(exactMean);
    float const deviation = static_cast<float>(std::sqrt(squares / N));
    bool const dc = source != nullptr && source->IsDCSource;
    info.amplitude = dc ? mean : deviation;
    if (dc)
        info.noiseAmplitude = deviation;
    info.offset = mean + info.dcOffset;
}

void CSpectrumAnalyser::ComputePowerSpectrum(float* out, float const* x) {
    float* w = m_windowed.data();
    float const* window = m_window.data();
    for (unsigned i = 0; i < N; ++i)
        w[i] = window[i] * x[i];
    float* packed = m_packed.data();
    if (!m_fft.RealFwd(w, packed, N)) {
        std::fill(out, out + Half, 0.0f);
        return;
    }
    for (unsigned k = 0; k < Half; ++k)
        out[k] = packed[2 * k] * packed[2 * k] + packed[2 * k + 1] * packed[2 * k + 1];
    for (unsigned k = 1; k < Half; ++k)
        out[k] *= 4.0f;
}

namespace {

unsigned MaxIndex(float const* v, unsigned from, unsigned to) {
    unsigned best = from;
    for (unsigned k = from + 1; k < to; ++k)
        if (v[k] > v[best])
            best = k;
    return best;
}

float BandSum(float const* v, numeric::extreme const& band) {
    float sum = 0.0f;
    for (unsigned k = band.left; k <= band.right; ++k)
        sum += v[k];
    return sum;
}

}  // namespace

float CSpectrumAnalyser::SumHarmonics(float* v, unsigned count, unsigned p, unsigned w) {
    if (2 * w >= p || count == 0)
        return 0.0f;
    float sum = 0.0f;
    for (unsigned h = 2 * p; h < count; h += p) {
        numeric::extreme band{h - w, std::min(h + w, count - 1), h};
        numeric::SurroundingExtreme(v, band, true);
        sum += v[band.position];
        std::fill(v + band.left, v + band.right + 1, 0.0f);
    }
    return sum;
}

void CSpectrumAnalyser::AnalyseSpectrum(float const* P, unsigned rate, SCalibrationSpec const* source,
                                        SSignalCharacteristics& info) {
    unsigned lowest = 6;
    if (source != nullptr)
        lowest = static_cast<unsigned>(std::max(6, FrequencyBin(rate, static_cast<unsigned>(source->LowFrequency))));
    bool const dc = source != nullptr && source->IsDCSource;

    unsigned peak = 0;
    if (!dc) {
        if (source != nullptr && source->CalibratorFrequency != 0.0f) {
            // Out-of-range or non-finite frequencies have no bin.
            float const f = source->CalibratorFrequency;
            int const bin =
                std::isfinite(f) && f > 0.0f && f < 4294967296.0f ? FrequencyBin(rate, static_cast<unsigned>(f)) : -1;
            if (bin < 0) {
                info.signalBand = {0.0f, 0.0f};
                info.signalFrequency = 0.0f;
                info.distortion = 0.0f;
                info.noiseAmplitude = 0.0f;
                info.narrowBandAmplitude = 0.0f;
                info.noiseBand = {0.0f, 0.0f};
                info.noiseFrequency = 0.0f;
                return;
            }
            peak = static_cast<unsigned>(bin);
        } else {
            peak = MaxIndex(P, lowest, Half);
        }
    }

    float* work = m_work.data();
    std::copy(P, P + Half, work);
    unsigned const from = dc ? 0 : lowest;
    // A calibrator frequency below the lowest bin searches from there.
    numeric::extreme band{from, Half - 1, std::max(peak, from)};
    if (dc)
        work[0] *= 4.0f;
    numeric::SurroundingExtreme(work, band, true);
    work[0] = P[0];

    info.signalBand = {BinFrequency(rate, band.left), BinFrequency(rate, band.right)};
    float const peakPower = P[band.position];
    info.signalFrequency = BinFrequency(rate, band.position);

    float const* searched = P;
    if (dc) {
        info.distortion = 0.0f;
    } else {
        std::fill(work + band.left, work + band.right + 1, 0.0f);
        float const harmonics = SumHarmonics(work, Half, band.position, 5);
        float const total = harmonics + peakPower;
        info.distortion = total > 0.0f ? std::sqrt(harmonics / total) * 100.0f : 0.0f;
        searched = work;
    }

    unsigned const noise = MaxIndex(searched, lowest, Half);
    info.noiseFrequency = BinFrequency(rate, noise);
    numeric::extreme noiseBand{from, Half - 1, noise};
    numeric::SurroundingExtreme(searched, noiseBand, true);
    info.noiseBand = {BinFrequency(rate, noiseBand.left), BinFrequency(rate, noiseBand.right)};
    if (!dc)
        info.noiseAmplitude = std::sqrt(BandSum(searched, noiseBand) * 0.5f) * m_gain;
    info.narrowBandAmplitude = std::sqrt(BandSum(P, band) * 0.5f) * m_gain;
}
