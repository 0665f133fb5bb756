#pragma once
// The figures that describe a channel's signal in one analysis frame (offset, time-domain and
// narrow-band amplitude, strongest component, strongest remaining component, harmonic
// distortion), their average over frames, the stability test, and the spectrum analyser that
// computes them from frames of 1024 samples.

#include "Fundrel/AlignedMem.h"
#include "filters/IpFft.h"

#include "platform/core/CString.h"

#include <bitset>
#include <utility>

#include "calibration/MensorEngineExport.h"

struct SCalibrationSpec;

struct MENSORENGINE_EXPORT SBasicSignalCharacteristics {
    SBasicSignalCharacteristics() = default;
    SBasicSignalCharacteristics(SBasicSignalCharacteristics const&) = default;
    SBasicSignalCharacteristics& operator=(SBasicSignalCharacteristics const&) = default;
    virtual ~SBasicSignalCharacteristics();

    void Reset();

    float offset = 0.0f;               // mean of the signal as it came from the box
    float amplitude = 0.0f;            // standard deviation; the mean for a DC source
    float narrowBandAmplitude = 0.0f;  // RMS of the strongest spectral component
    float signalFrequency = 0.0f;
    float noiseAmplitude = 0.0f;  // RMS of the strongest remaining component; deviation for DC
    float noiseFrequency = 0.0f;
    float distortion = 0.0f;  // percent
    float factor = 1.0f;      // input units per unit of the signal
};

struct MENSORENGINE_EXPORT SSignalCharacteristics : SBasicSignalCharacteristics {
    SSignalCharacteristics() = default;
    SSignalCharacteristics(SSignalCharacteristics const&) = default;
    SSignalCharacteristics& operator=(SSignalCharacteristics const&) = default;
    ~SSignalCharacteristics() override;

    void Reset();

    bool active = false;
    float dcOffset = 0.0f;   // subtracted from DC-coupled samples
    float peakLevel = 0.0f;  // largest absolute converted sample, before offset and filter
    float scale = 1.0f;      // full-scale-normalised samples to input units
    std::pair<float, float> signalBand{0.0f, 0.0f};
    std::pair<float, float> noiseBand{0.0f, 0.0f};
};

struct MENSORENGINE_EXPORT SAverSignalCharacteristics : SSignalCharacteristics {
    SAverSignalCharacteristics() = default;
    SAverSignalCharacteristics(SAverSignalCharacteristics const&) = default;
    SAverSignalCharacteristics& operator=(SAverSignalCharacteristics const&) = default;
    ~SAverSignalCharacteristics() override;

    void Reset();
    // One step of the start-corrected exponential average of time constant `averaging`
    // frames; the first frame after a reset replaces the average.
    void Accumulate(unsigned averaging, SSignalCharacteristics const& frame);

    float amplitudeReference = 0.0f;
    float frequencyReference = 0.0f;
    unsigned frameCount = 0;
};

// True when value lies within tolerance (relative to the value) of the reference; otherwise the
// reference follows the value and the answer is false.
MENSORENGINE_EXPORT bool IsStable(float value, float& reference, float tolerance);

// One frame's figures. Buffers and the transform are made once, with the analyser; one thread
// at a time.
class MENSORENGINE_EXPORT CSpectrumAnalyser {
public:
    static constexpr unsigned N = 1024;
    static constexpr unsigned Half = N / 2;

    CSpectrumAnalyser();
    CSpectrumAnalyser(CSpectrumAnalyser const&) = delete;
    CSpectrumAnalyser& operator=(CSpectrumAnalyser const&) = delete;
    ~CSpectrumAnalyser();

    // Offset, amplitude (and for a DC source the noise amplitude) of the N samples.
    void MeasureTimeDomain(float const* frame, SCalibrationSpec const* source, SSignalCharacteristics& info) const;
    // Half powers of the windowed frame, bins 1 and up weighted by 4.
    void ComputePowerSpectrum(float* power, float const* frame);
    // Strongest component, its band, harmonic distortion and noise band of a power spectrum.
    void AnalyseSpectrum(float const* power, unsigned rate, SCalibrationSpec const* source,
                         SSignalCharacteristics& info);

    float WindowGain() const { return m_gain; }

    // The frequency of bin k at the analysis rate; -1 from bin Half on.
    static float BinFrequency(unsigned rate, unsigned bin);
    // The bin of frequency f; -1 when f is at or above half the rate (a negative f has no bin).
    static int FrequencyBin(unsigned rate, unsigned f);
    // Power of the harmonics of the peak bin, which are set to 0; 0 for a peak at 2w or below.
    static float SumHarmonics(float* values, unsigned count, unsigned peak, unsigned halfWidth);

private:
    float m_gain = 1.0f;
    CAlignedMem<float> m_window;
    CAlignedMem<float> m_windowed;
    CAlignedMem<float> m_packed;
    CAlignedMem<float> m_work;
    CIpFft m_fft;
};
