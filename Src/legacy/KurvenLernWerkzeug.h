#pragma once
// Learns a limit curve from a series of measured curves: a weighted running mean and mean of
// squares point by point, the standard deviation from them, and the limit
// offset + mean + factor * deviation, optionally widened by a running maximum along x. Rates a
// curve against the learned mean or limit.
//
// Ownership: the tool owns its four curves; the accessors hand them out for reading, never for
// deleting. Results only: refused input changes nothing and the forming and rating calls
// answer 0. Not for use from several threads at once.

#include "Sibrant/DzPLExpAverFacGenerator.h"
#include "Sibrant/SigCurveAssistent.h"
#include "Sibrant/SigCurveExt.h"

#include "platform/core/CString.h"

#include <memory>
#include <vector>
#include "legacy/AntrelExport.h"

class ANTREL_EXPORT CKurvenLernWerkzeug {
public:
    CKurvenLernWerkzeug();
    virtual ~CKurvenLernWerkzeug();
    CKurvenLernWerkzeug(CKurvenLernWerkzeug const&) = delete;
    CKurvenLernWerkzeug& operator=(CKurvenLernWerkzeug const&) = delete;

    // The four curves become copies of the template (samples, x axis, header, valid range).
    // A null or empty template, or one with a non-finite x range, changes nothing.
    void Vorlage(CSigCurve const* templ);
    // The four curves get n points over [xMin, xMax], valid over all of them. Refused for
    // n <= 0, n above kMaxPunkte, a non-finite or empty x range.
    void Vorlage(int n, float xMin, float xMax, wchar_t const* name);
    // Non-finite values are refused (the rule stays as it was).
    void Bildungsregel(float offset, float factor, float width);
    // w >= 0: fixed weight w from now on; w < 0: the generator's weights again; NaN: ignored.
    void ExternerLernFaktor(float w);
    void ExterneLernzahl(int n);
    void Neustart(long timeScale);
    void Zeitskala(long timeScale);
    // One learning step. Refused (nothing changes) before Vorlage, for a null or empty curve
    // and for a curve with a non-finite x range, valid range or sample in its own valid range.
    void NeueMessung(CSigCurve const* curve);
    int StandardAbwBilden();
    int GrenzeBilden();
    // A curve with a non-finite sample in the compared range, or compared where the reference
    // is not finite (a template's sample that no restart cleared), is rated as an infinite
    // exceedance, so that it never passes.
    float RmsAbweichung(CSigCurve const* curve, int reference) const;
    float MaxAbweichung(CSigCurve const* curve, float* where, int reference) const;
    CString GrenzParameterText() const;

    CSigCurveExt* Mittelwert() const { return m_mean.get(); }
    CSigCurveExt* QuadratMW() const { return m_square.get(); }
    CSigCurveExt* StandardAbw() const { return m_deviation.get(); }
    CSigCurveExt* Grenzkurve() const { return m_limit.get(); }
    int HatGelernt() const { return m_learned; }
    int NrGelernt() const { return m_learned; }

    // The largest point count of a blank template (16 MB per curve).
    static constexpr int kMaxPunkte = 1 << 22;
    // The widening never reaches further than this many points.
    static constexpr int kMaxVerbreiterung = 31;

private:
    void NameCurves();
    void ResetAccumulators();
    bool Learnable(CSigCurve const& curve) const;
    void AddToAccumulators(CSigCurve const& curve, float factor, float weight);
    // The population deviation at point i from the double accumulators; 0 where not positive.
    float Deviation(int i) const;
    void Widen();
    int WideningPoints() const;
    CSigCurveExt const* Reference(int limit) const;

    std::unique_ptr<CSigCurveExt> m_mean;
    std::unique_ptr<CSigCurveExt> m_square;
    std::unique_ptr<CSigCurveExt> m_deviation;
    std::unique_ptr<CSigCurveExt> m_limit;
    CString m_name = L"Limes";
    CSigCurveAssistent m_assistent;
    std::unique_ptr<CExpAverFacGenerator> m_generator;
    int m_learned = 0;
    int m_measured = 0;
    int m_externalOn = 0;
    float m_external = 0;
    float m_offset = 0;
    float m_factor = 1;
    float m_width = 0;
    // The mean and the mean square again in double precision: their difference, the variance,
    // is small against either (1000 +- 0.01 leaves nothing in single precision).
    std::vector<double> m_meanD;
    std::vector<double> m_squareD;
    // Scratch curves that receive the sampled curve of a learning step.
    CSigCurveExt m_sample;
    CSigCurveExt m_sampleSquare;
};
