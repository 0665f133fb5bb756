#pragma once
// IIR filters as cascades of second-order sections. CBiquad is the digital cascade (sections and
// one overall gain factor); CAnalogBiquad keeps beside every digital section its normalised
// analog prototype with the frequency it acts at, reads prototypes from text files and turns
// them into digital sections by the bilinear transform with prewarping. The design functions
// fill analog sections for the filter types; z2f gives magnitude responses in dB.
//
// Design and conversion compute in double precision and store floats.

#include <vector>
#include "filters/QuillonExport.h"

namespace numeric {
class CScaleSampler;
}

namespace Filter {

// One digital section: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2).
struct QUILLON_EXPORT zCoefs {
    float b0 = 0, b1 = 0, b2 = 0, a0 = 0, a1 = 0, a2 = 0;

    zCoefs() = default;
    zCoefs(float b0_, float b1_, float b2_, float a0_, float a1_, float a2_)
        : b0(b0_), b1(b1_), b2(b2_), a0(a0_), a1(a1_), a2(a2_) {}
};

enum calc_result_t {
    calc_ok = 0,
    calc_failed = 1,  // the prewarped denominator was 0; the digital section is unchanged
    calc_limited = 2  // the frequency was clamped into the allowed band
};

// The most sections a cascade read from a file may have; larger counts are refused.
constexpr unsigned max_sections = 1024;

}  // namespace Filter

class QUILLON_EXPORT CBiquad {
public:
    CBiquad() = default;
    CBiquad(const CBiquad&) = default;
    CBiquad& operator=(const CBiquad&) = default;
    virtual ~CBiquad() = default;

    unsigned size() const { return static_cast<unsigned>(m_sections.size()); }
    bool empty() const { return m_sections.empty(); }
    void clear() { resize(0); }
    // New sections are all zero.
    virtual void resize(unsigned n);
    virtual void erase(unsigned i);

    Filter::zCoefs& ZCoefs(unsigned i) { return m_sections[i]; }
    const Filter::zCoefs& ZCoefs(unsigned i) const { return m_sections[i]; }

    void factor(float f) { m_factor = f; }
    float factor() const { return m_factor; }

private:
    float m_factor = 0.0f;
    std::vector<Filter::zCoefs> m_sections;
};

class QUILLON_EXPORT CAnalogBiquad : public CBiquad {
public:
    // One analog prototype section: H(s) = (n2 s^2 + n1 s + n0) / (d2 s^2 + d1 s + d0) with s
    // normalised so that s = j at the frequency f (Hz or order, times the conversion scale).
    struct wCoefs {
        float f = 0, n2 = 0, n1 = 0, n0 = 0, d2 = 0, d1 = 0, d0 = 0;
    };

    // Characters of a line of a prototype file, terminator included.
    static constexpr unsigned maxline = 256;

    void resize(unsigned n) override;
    void erase(unsigned i) override;

    std::vector<wCoefs>& WCoefs() { return m_analog; }
    const wCoefs& WCoefs(unsigned i) const { return m_analog[i]; }

    // Reads the factor and the analog sections from a prototype text file; the digital sections
    // are not computed. False, with the cascade unchanged, when the file cannot be opened, has
    // no " DATA" line (reported), holds too few numbers or more than Filter::max_sections.
    bool Read(const wchar_t* file);
    // Converts every analog section for the scale (sampling interval for frequencies in Hz),
    // guarding the normalised frequency by `limit`; the largest result code of all sections.
    Filter::calc_result_t ConvertToZ(float scale, float limit);
    // Swaps n2 and n0 of every section (low-pass prototype into high-pass).
    void Mirror();

private:
    Filter::calc_result_t bilinear(unsigned i, float scale, float limit);

    std::vector<wCoefs> m_analog;
};

namespace Filter {

// Second-order low-pass prototype 1 / (s^2 + d s + 1); f stays.
QUILLON_EXPORT void lowpass2(CAnalogBiquad::wCoefs& w, float d);

// Section designs: per section i the frequency, width (damping, 1/Q) and, for the peak, gain in
// dB. False, changing nothing, for an empty cascade or a parameter vector shorter than it;
// otherwise the cascade's factor becomes 1.
QUILLON_EXPORT bool peak_eq(CAnalogBiquad& biquad, const std::vector<float>& frequencies,
                            const std::vector<float>& widths, const std::vector<float>& gains);
QUILLON_EXPORT bool bpf0_eq(CAnalogBiquad& biquad, const std::vector<float>& frequencies,
                            const std::vector<float>& widths);
QUILLON_EXPORT bool lpf_eq(CAnalogBiquad& biquad, const std::vector<float>& frequencies,
                           const std::vector<float>& widths);
QUILLON_EXPORT bool hpf_eq(CAnalogBiquad& biquad, const std::vector<float>& frequencies,
                           const std::vector<float>& widths);
QUILLON_EXPORT bool notch_eq(CAnalogBiquad& biquad, const std::vector<float>& frequencies,
                             const std::vector<float>& widths);

// Magnitude response in dB (floor -144) at the sampler's frequencies (relative to half the
// sampling rate), one value per sampler point into `out`: of one section times a linear gain,
// or of a whole cascade with its factor.
QUILLON_EXPORT void z2f(const zCoefs& section, float gain, numeric::CScaleSampler& sampler, float* out);
QUILLON_EXPORT void z2f(const CBiquad& cascade, numeric::CScaleSampler& sampler, float* out);

}  // namespace Filter
