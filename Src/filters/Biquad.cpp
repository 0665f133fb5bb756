/*
 * Builds filters as cascades of second-order sections, in two stages. A design function or
 * CAnalogBiquad::Read fills the analog sections and the factor, then ConvertToZ derives the
 * digital sections from them. The digital side does not follow later analog changes by itself, so
 * ConvertToZ has to run again after each one. z2f evaluates the digital sections only and
 * therefore shows the state of the last conversion. The design functions share one checking loop
 * and differ just in the six prototype coefficients they set.
 */
#include "filters/Biquad.h"

#include "Bellcove/PrWin.h"
#include "numeric/NumericFunctions.h"
#include "numeric/ScaleSampler.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <locale>
#include <numbers>
#include <sstream>
#include <string>

namespace {

using Design = void (*)(CAnalogBiquad::wCoefs& w, float width, float gain);

// Fills every section with the design; the shared checks of the design functions.
bool DesignSections(CAnalogBiquad& biquad, const std::vector<float>& frequencies, const std::vector<float>& widths,
                    const std::vector<float>* gains, Design design) {
    const size_t n = biquad.size();
    // All checks come before the first write, so a refused call leaves the cascade as it was.
    // Vectors longer than the cascade pass, and their surplus values are ignored.
    if (n == 0 || frequencies.size() < n || widths.size() < n || (gains && gains->size() < n))
        return false;
    std::vector<CAnalogBiquad::wCoefs>& sections = biquad.WCoefs();
    for (size_t i = 0; i < n; ++i) {
        sections[i].f = frequencies[i];
        design(sections[i], widths[i], gains ? (*gains)[i] : 0.0f);
    }
    // A new cascade has factor 0, which would mute it, so every design sets unity gain.
    biquad.factor(1.0f);
    return true;
}

void SetPrototype(CAnalogBiquad::wCoefs& w, float n2, float n1, float n0, float d2, float d1, float d0) {
    w.n2 = n2;
    w.n1 = n1;
    w.n0 = n0;
    w.d2 = d2;
    w.d1 = d1;
    w.d0 = d0;
}

// Numerator and denominator are both multiplied by z^2, which leaves the ratio unchanged and
// avoids negative powers. At z = 1 (zero frequency) it reduces to (b0 + b1 + b2) / (a0 + a1 + a2).
std::complex<double> SectionResponse(const Filter::zCoefs& c, std::complex<double> z) {
    return (static_cast<double>(c.b0) * z * z + static_cast<double>(c.b1) * z + static_cast<double>(c.b2)) /
           (static_cast<double>(c.a0) * z * z + static_cast<double>(c.a1) * z + static_cast<double>(c.a2));
}

// The span is cut to a whole number of points; an empty or reversed range gives 0, so nothing is
// written to the output.
unsigned SamplerPoints(const numeric::CScaleSampler& sampler) {
    const float points = sampler.x_end() - sampler.x_start();
    return points > 0 ? static_cast<unsigned>(points) : 0u;
}

// Fills out with the dB magnitude of response(z) at every sampler point.
template <class Response>
void Magnitudes(numeric::CScaleSampler& sampler, float* out, Response response) {
    const unsigned points = SamplerPoints(sampler);
    for (unsigned k = 0; k < points; ++k) {
        // Reading advances the sampler, so it has moved on when the call returns. A sampler value
        // of 0.5 gives omega = pi / 2 and z = j, a quarter of the sampling rate.
        const double omega = std::numbers::pi * sampler++;
        const std::complex<double> z(std::cos(omega), std::sin(omega));
        out[k] = numeric::todB(std::abs(response(z)), 1.0, -144.0f);
    }
}

// Reads lines up to the one beginning with " DATA"; false at the end of the file or at a line
// longer than a line buffer holds, with `last` the last line read.
bool SkipToData(std::istream& in, std::string& last) {
    std::string line;
    while (std::getline(in, line)) {
        // The stream is opened in binary mode, so a Windows line end leaves its carriage return
        // here; it must not count towards the length.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // With maxline 256, 255 characters still pass and 256 stop the search. The text handed
        // back for the message is cut to 255.
        if (line.size() >= CAnalogBiquad::maxline) {
            last = line.substr(0, CAnalogBiquad::maxline - 1);
            return false;
        }
        last = line;
        // The leading space is part of the mark, and whatever follows it on the line is ignored.
        if (line.compare(0, 5, " DATA") == 0)
            return true;
    }
    return false;
}

}  // namespace

// ---- CBiquad ------------------------------------------------------------------------------------

void CBiquad::resize(unsigned n) { m_sections.resize(n); }

void CBiquad::erase(unsigned i) { m_sections.erase(m_sections.begin() + i); }

// ---- CAnalogBiquad ------------------------------------------------------------------------------

void CAnalogBiquad::resize(unsigned n) {
    // Both vectors must keep the same length, because ConvertToZ counts the digital sections but
    // indexes the analog ones.
    CBiquad::resize(n);
    m_analog.resize(n);
}

void CAnalogBiquad::erase(unsigned i) {
    CBiquad::erase(i);
    m_analog.erase(m_analog.begin() + i);
}

// Turns 1 / (s^2 + d s + 1) into s^2 / (s^2 + d s + 1). The denominator stays, which suits
// prototypes with d2 equal to d0. A second call restores the first state.
void CAnalogBiquad::Mirror() {
    for (wCoefs& w : m_analog)
        std::swap(w.n2, w.n0);
}

bool CAnalogBiquad::Read(const wchar_t* file) {
    std::ifstream in(platform::NativePath(file ? file : L""), std::ios::binary);
    if (!in)
        return false;
    std::string last;
    if (!SkipToData(in, last)) {
        CString text = CString(L"CAnalogBiquad::Read(): Error reading Filter definition file '") + file + L"', read '" +
                       CString(last.c_str()) + L"'";
        PrWin::Output(text, PrWin::CatInternal, PrWin::StyleAlarm);
        return false;
    }
    // Numbers in the file use a decimal point, whatever locale the program has set.
    in.imbue(std::locale::classic());
    unsigned n = 0;
    float gain = 0;
    // The count is checked before it sizes the vector, so a corrupt file cannot ask for a huge
    // allocation.
    if (!(in >> n >> gain) || n > Filter::max_sections)
        return false;
    // The sections go into a local vector first, so a file that breaks off midway leaves the
    // cascade untouched.
    std::vector<wCoefs> analog(n);
    for (wCoefs& w : analog)
        in >> w.f >> w.n2 >> w.n1 >> w.n0 >> w.d2 >> w.d1 >> w.d0;
    // The end of the file right after the last number still completes the file.
    if (in.fail())
        return false;
    resize(n);
    m_analog = std::move(analog);
    factor(gain);
    return true;
}

// Every section is converted even after one fails. By the order of the enumeration calc_limited
// outranks calc_failed, and an empty cascade gives calc_ok.
Filter::calc_result_t CAnalogBiquad::ConvertToZ(float scale, float limit) {
    Filter::calc_result_t result = Filter::calc_ok;
    for (unsigned i = 0; i < size(); ++i)
        result = std::max(result, bilinear(i, scale, limit));
    return result;
}

Filter::calc_result_t CAnalogBiquad::bilinear(unsigned i, float scale, float limit) {
    const wCoefs& w = m_analog[i];
    const double x = static_cast<double>(w.f) * scale;
    // x is the frequency as a fraction of the sampling rate. The tangent below is 0 at x = 0 and
    // has its pole at 0.5, so x is kept `limit` away from both. With limit 1e-5, x = 0.6 becomes
    // 0.49999 and is reported as limited.
    const double e = std::max(std::min(x, 0.5 - limit), static_cast<double>(limit));
    const Filter::calc_result_t result = e != x ? Filter::calc_limited : Filter::calc_ok;
    // Substituting s = K (1 - z^-1) / (1 + z^-1) with this K puts s = j exactly on the wanted
    // frequency; at x = 0.25, K is 1.
    const double K = 1.0 / std::tan(std::numbers::pi * e);
    const double K2 = K * K;
    // Dividing by D makes a0 equal to 1. For a low-pass with d = 1.414 and K = 1, D is 3.414,
    // giving b = 0.293, 0.586, 0.293 and a1 = 0, a2 = 0.172; both sums are 1.172, so the gain at
    // zero frequency is 1.
    const double D = w.d0 + w.d1 * K + w.d2 * K2;
    if (D == 0.0)
        return Filter::calc_failed;
    Filter::zCoefs& z = ZCoefs(i);
    z.b0 = static_cast<float>((w.n0 + w.n1 * K + w.n2 * K2) / D);
    z.b1 = static_cast<float>(2.0 * (w.n0 - w.n2 * K2) / D);
    z.b2 = static_cast<float>((w.n0 - w.n1 * K + w.n2 * K2) / D);
    z.a0 = 1.0f;
    z.a1 = static_cast<float>(2.0 * (w.d0 - w.d2 * K2) / D);
    z.a2 = static_cast<float>((w.d0 - w.d1 * K + w.d2 * K2) / D);
    return result;
}

// ---- Design functions ---------------------------------------------------------------------------

namespace Filter {

void lowpass2(CAnalogBiquad::wCoefs& w, float d) { SetPrototype(w, 0, 0, 1, 1, d, 1); }

bool peak_eq(CAnalogBiquad& biquad, const std::vector<float>& frequencies, const std::vector<float>& widths,
             const std::vector<float>& gains) {
    return DesignSections(biquad, frequencies, widths, &gains, [](CAnalogBiquad::wCoefs& w, float width, float gain) {
        // At s = j only the middle terms remain and the gain is A * A, hence 40 instead of 20. For
        // 12 dB, A is 1.995 and the peak 3.98; for 0 dB the section is flat.
        const float A = static_cast<float>(std::pow(10.0, gain / 40.0));
        SetPrototype(w, 1, width * A, 1, 1, width / A, 1);
    });
}

bool bpf0_eq(CAnalogBiquad& biquad, const std::vector<float>& frequencies, const std::vector<float>& widths) {
    return DesignSections(biquad, frequencies, widths, nullptr, [](CAnalogBiquad::wCoefs& w, float width, float) {
        // At s = j numerator and denominator are equal, so the peak is 0 dB for any nonzero width.
        SetPrototype(w, 0, width, 0, 1, width, 1);
    });
}

bool lpf_eq(CAnalogBiquad& biquad, const std::vector<float>& frequencies, const std::vector<float>& widths) {
    return DesignSections(biquad, frequencies, widths, nullptr,
                          [](CAnalogBiquad::wCoefs& w, float width, float) { SetPrototype(w, 0, 0, 1, 1, width, 1); });
}

bool hpf_eq(CAnalogBiquad& biquad, const std::vector<float>& frequencies, const std::vector<float>& widths) {
    return DesignSections(biquad, frequencies, widths, nullptr,
                          [](CAnalogBiquad::wCoefs& w, float width, float) { SetPrototype(w, 1, 0, 0, 1, width, 1); });
}

// The numerator s^2 + 1 vanishes at s = j, while the gain is 1 far below and far above it.
bool notch_eq(CAnalogBiquad& biquad, const std::vector<float>& frequencies, const std::vector<float>& widths) {
    return DesignSections(biquad, frequencies, widths, nullptr,
                          [](CAnalogBiquad::wCoefs& w, float width, float) { SetPrototype(w, 1, 0, 1, 1, width, 1); });
}

void z2f(const zCoefs& section, float gain, numeric::CScaleSampler& sampler, float* out) {
    Magnitudes(sampler, out,
               [&](std::complex<double> z) { return SectionResponse(section, z) * static_cast<double>(gain); });
}

void z2f(const CBiquad& cascade, numeric::CScaleSampler& sampler, float* out) {
    Magnitudes(sampler, out, [&](std::complex<double> z) {
        // Starting from the factor gives an empty cascade a flat response at that factor.
        std::complex<double> h = cascade.factor();
        for (unsigned i = 0; i < cascade.size(); ++i)
            h *= SectionResponse(cascade.ZCoefs(i), z);
        return h;
    });
}

}  // namespace Filter
