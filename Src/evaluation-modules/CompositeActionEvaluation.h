#pragma once
// The composite action (double-flank rolling) evaluation of one revolution of a displacement
// signal: diameter, run-out Fr, radial composite deviation Fi, tooth-to-tooth composite deviation
// fi and the angular position of fi, kept as running means over the analysed revolutions, with
// the run-out and filtered curves of the last revolution and, while a scope shows them, the
// source curve and three marks.
//
// Threads: one state per measured signal; Evaluate touches only that state and the caller's
// working buffer, so a state is evaluated on one thread at a time.

#include "filters/IpFft.h"

#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "Fundrel/AlignedMem.h"

#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include "evaluation-modules/OstrelExport.h"

namespace CompositeAction {

// The working record of the tooth-to-tooth search: the extremes of a stretch of samples, the
// absolute indices of their first occurrences, the spread and an offset added to both values.
struct SExtremeRecord {
    float minimum = 0.0f;
    int32_t minIndex = -1;
    float maximum = 0.0f;
    int32_t maxIndex = -1;
    float spread = 0.0f;
    float offset = 0.0f;

    static SExtremeRecord Fresh();
    static SExtremeRecord Empty() { return {}; }
};

// The inputs of one revolution besides its samples.
struct SRevolution {
    float step = 1.0f;        // X step of the samples (normally revolutions)
    float z = 0.0f;           // teeth per revolution
    bool reverse = false;     // negate every sample
    float zeroOffset = 0.0f;  // added, halved, to every sample
    unsigned n = 1;           // this revolution's number among the analysed ones, from 1
    bool scope = false;       // also fill the source curve and the marks
};

class OSTREL_EXPORT CRevolutionEvaluation {
public:
    enum Slot {
        kPosition = 0,
        kDiameter = 1,
        kRunOut = 2,
        kRadial = 3,
        kToothToTooth = 4,
        kSlots = 5
    };

    CRevolutionEvaluation();

    // Sets the five means to 0.
    void ResetMeans();

    // Evaluates one revolution of `count` samples into the means and curves. False, with the
    // reason and nothing changed, for a count that is not a power of two of at least 2, a
    // tooth count of 2 or more that leaves less than one sample per half pitch, a revolution
    // number of 0, a step or tooth count that is not finite, or a sample that is not finite.
    bool Evaluate(float const* samples, unsigned count, SRevolution const& revolution, CAlignedMem<float>& work,
                  CString& error);

    float Mean(Slot slot) const { return m_means[slot]; }
    void SetMean(Slot slot, float value) { m_means[slot] = value; }
    // The best extreme record of the last revolution's tooth-to-tooth search.
    SExtremeRecord const& Best() const { return m_best; }
    CAlignedMem<float> const& Spectrum() const { return m_spectrum; }

    CVisDataVector const& SourceCurve() const { return m_source; }
    CVisDataVector const& RunOutCurve() const { return m_runOut; }
    CVisDataVector const& FilteredCurve() const { return m_filtered; }
    CVisDataPolygon const& DeviationMark() const { return m_deviationMark; }
    CVisDataPolygon const& RadialMark() const { return m_radialMark; }
    CVisDataPolygon const& ToothMark() const { return m_toothMark; }
    CVisDataVector& SourceCurve() { return m_source; }
    CVisDataVector& RunOutCurve() { return m_runOut; }
    CVisDataVector& FilteredCurve() { return m_filtered; }
    CVisDataPolygon& DeviationMark() { return m_deviationMark; }
    CVisDataPolygon& RadialMark() { return m_radialMark; }
    CVisDataPolygon& ToothMark() { return m_toothMark; }

private:
    void UpdateMeans(unsigned count, SRevolution const& revolution, float minimum, float maximum);
    bool BuildCurves(float const* w, unsigned count, float step);
    void BuildMarks(float const* w, unsigned count, SRevolution const& revolution, float minimum, float maximum);

    CIpFft m_transform;
    CAlignedMem<float> m_spectrum;
    std::array<float, kSlots> m_means{};
    SExtremeRecord m_best;
    // The mark abscissas of the last revolution: x0, xmid, x1, and the step's two values.
    std::array<float, 3> m_markX{};
    float m_markA = 0.0f;
    float m_markB = 0.0f;
    CVisDataVector m_source;
    CVisDataVector m_runOut;
    CVisDataVector m_filtered;
    CVisDataPolygon m_deviationMark;
    CVisDataPolygon m_radialMark;
    CVisDataPolygon m_toothMark;
};

// The tooth-to-tooth search over one revolution w of `count` samples and z teeth (z >= 2 and
// count >= 2z; callers check): the record of the largest spread whose extremes lie within one
// tooth pitch. A revolution without any positive spread gives the empty record.
OSTREL_EXPORT SExtremeRecord ToothToToothSearch(float const* w, unsigned count, float z);

}  // namespace CompositeAction
