#pragma once
// Windowed real FFT of sample blocks: CIpWindow holds the weighting table of one length with
// its normalisation (unit coherent gain times the zero-padding factor) and RMS gauge factor;
// CIpFft transforms a windowed block into amplitude, power, dB or packed complex (CCS) spectra,
// peak or RMS calibrated, with zero padding by 1, 2, 4 or 8. kaiser() computes a Kaiser window
// normalised to mean 1.
//
// Objects are not safe for concurrent use (a transform writes the object's buffers and gauge
// factor); different objects may transform on different threads at the same time.

#include "Fundrel/AlignedMem.h"
#include "filters/QuillonExport.h"

class CIpFft;

class QUILLON_EXPORT CIpWindow {
public:
    enum WindowType {
        WindowNone = 0,
        WindowHamming = 1,
        WindowHann = 2,
        WindowBlackman = 3,
        WindowKaiser = 4,
        WindowBartlett = 5
    };
    enum WindowNorm {
        NormPeak = 0,
        NormRms = 1
    };

    CIpWindow();
    // Copies the settings only; the copy builds its own table on first use.
    CIpWindow(const CIpWindow& other);
    CIpWindow& operator=(const CIpWindow& other);
    virtual ~CIpWindow();

    void SetWindowType(WindowType type);
    void SetWindowNorm(WindowNorm norm);
    void SetResolution(int resolution);
    WindowType GetWindowType() const { return m_type; }
    WindowNorm GetWindowNorm() const { return m_norm; }
    float GetRmsWinGaugeFac() const { return m_rmsGauge; }
    float RmsWinGaugeFac() const { return m_rmsGauge; }

    // The windowed block: n products of table and input followed by n * (resolution - 1)
    // zeros. Null when memory is short. Valid until the next call or a change of settings.
    float* ApplyWindow(const float* in, unsigned n);

protected:
    // Rebuilds the buffers and the table for length n; false when memory is short.
    bool CheckOrAdjustForWindowLen(unsigned n);
    void MakeWindow();

private:
    friend class CIpFft;

    // ApplyWindow with every product also multiplied by `factor`.
    float* ApplyScaledWindow(const float* in, unsigned n, float factor);
    void FreeBuffers();

    CAlignedMem<float> m_table;
    CAlignedMem<float> m_output;
    unsigned m_n = 0;
    WindowType m_type = WindowNone;
    WindowNorm m_norm = NormPeak;
    int m_resolution = 1;
    float m_rmsGauge = 1.0f;
};

class QUILLON_EXPORT CIpFft {
public:
    enum FftResolution {
        FftRes1 = 1,
        FftRes2 = 2,
        FftRes4 = 4,
        FftRes8 = 8
    };
    enum FftType {
        FftMagnitude = 0,  // N/2 amplitudes
        FftPower = 1,      // N/2 powers
        FftPowerDb = 2,    // N/2 powers in dB against the logarithmic reference
        FftCcs = 3         // N + 2 values: Re0, Im0, Re1, Im1, ..., Re(N/2), Im(N/2)
    };

    CIpFft();
    // Copies the settings only; the copy makes its own plans and buffers on first use.
    CIpFft(const CIpFft& other);
    CIpFft& operator=(const CIpFft& other);
    virtual ~CIpFft();

    // Windowed forward transform of n samples; N = n * resolution. `out` takes N/2 values
    // (N + 2 for FftCcs). False when N < 2 or memory is short.
    bool RealFwd(const float* in, float* out, unsigned n);
    // Inverse transform of N + 2 CCS values into n samples (no scaling: the forward transform
    // divides by N). False when the resolution is not 1, n < 2 or memory is short.
    bool RealInvCCS(const float* in, float* out, unsigned n);

    void SetFftType(FftType type) { m_type = type; }
    FftType GetFftType() const { return m_type; }
    void SetFftResolution(FftResolution resolution);
    FftResolution GetFftResolution() const { return m_resolution; }
    void SetWindowType(CIpWindow::WindowType type) { m_window.SetWindowType(type); }
    CIpWindow::WindowType GetWindowType() const { return m_window.GetWindowType(); }
    void SetWindowNorm(CIpWindow::WindowNorm norm) { m_window.SetWindowNorm(norm); }
    CIpWindow::WindowNorm GetWindowNorm() const { return m_window.GetWindowNorm(); }
    void SetLogRef(float reference);
    float GetLogRef() const { return m_logRef; }
    // The factor that turns the last transform's peak amplitudes into RMS values with the
    // window's energy correction (1 with RMS calibration).
    float GetGaugeFactor() const { return m_gauge; }

    void CopySettings(const CIpFft& other);

protected:
    // Makes the plans and the CCS buffer for transform length N; false when that fails.
    bool CheckOrAdjustForTsLen(unsigned N);

private:
    struct Plans;

    void CopySettingsFrom(const CIpFft& other);
    void FreeBuffers();

    unsigned m_len = 0;
    int m_order = 0;
    const Plans* m_plans = nullptr;  // process-wide, kept for the process's lifetime
    float* m_ccs = nullptr;          // N + 2 floats, FFT-aligned
    float* m_work = nullptr;         // N floats: an inverse's samples for unaligned output
    CIpWindow m_window;
    FftType m_type = FftMagnitude;
    float m_logRef = 1.0f;
    float m_logOffset = 0.0f;
    float m_gauge = 1.0f;
    FftResolution m_resolution = FftRes1;
};

// Writes a Kaiser window of n points for the side-lobe attenuation in dB, normalised to mean 1,
// and returns the reciprocal of its RMS value. n = 1 gives the single value 1; n = 0 writes
// nothing; both return 1.
QUILLON_EXPORT float kaiser(float* w, unsigned n, float attenuation);
