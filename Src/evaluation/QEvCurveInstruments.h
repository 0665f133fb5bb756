#pragma once
// Single values of the stored spectra of the test object: CCurveDeviation (areas between a
// spectrum and a polygon, the excess over a learned chimney, extremes in the polygon's range),
// CCurveIntervals (minimum, maximum or energy over the intervals of a hat) and CCurveFirstMax
// (the frequency of the first harmonic peak).
//
// Main thread only (the evaluation sequencer's).

#include "evaluation/Q2ndLevelInstrument.h"
#include "evaluation/QEvLearnStore.h"

#include "Dunmere/QtGrexInfo.h"

#include <utility>
#include <vector>
#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CCurveDeviation : public C2ndLevelInstrument {
public:
    static constexpr int kInstrument = 10101;
    static constexpr int kSpectrumInstrument = 2500;

    enum calculation_t : int {
        calcAreaAbove = 3,
        calcAreaBelow = 4,
        calcChimney = 5,
        calcMinimum = 8,
        calcMaximum = 9,
        calcMeanAbove = 10,
        calcMeanBelow = 11
    };

    CCurveDeviation(CQtParamInstance* params, CQEvValueStore* store, CQEvLearnStore* learn);

    void OnInsertCandidate() override;
    bool process(int pass) override;
    // The values of every output key over the spectrum, stored for the level; true when stored.
    bool ExtractSpectralDifference(QClavis const& spectrum, QEvSigLimitCurve const& curve, unsigned level);

    // Sum of the excess of the data over the polygon (above) or below it, along the lines from
    // the polygon's start; 0 for a polygon with fewer than two points from x 0 on.
    static float PolygonArea(std::vector<CVPoint> const& polygon, float const* data, unsigned n, float delta,
                             bool above);
    // The extreme of the lines in the polygon's x range and its x; false when no line lies there.
    static bool PolygonExtreme(std::vector<CVPoint> const& polygon, float const* data, unsigned n, float delta,
                               bool maximum, float& value, float& position);

private:
    // The chimney excess of the key over the spectrum; false when it cannot be computed.
    bool Chimney(QClavis const& output, QClavis const& spectrum, QEvSigLimitCurve const& curve,
                 std::vector<CVPoint> const& polygon, float offset, float sigma, float& value) const;

    CQEvLearnStore* m_learn;
    DataSource::CCandidateSeaDataSource<int> m_calculation;
    DataSource::CCandidateSeaDataSource<int> m_polygon;
    DataSource::CCandidateSeaDataSource<float> m_offset;
    DataSource::CCandidateSeaDataSource<float> m_sigma;
};

class VERDAN_EXPORT CCurveIntervals : public C2ndLevelInstrument {
public:
    // 1001 over spectra (2500), 1070 over order spectra (2700).
    CCurveIntervals(int instrument, CQtParamInstance* params, CQEvValueStore* store);

    void OnInsertCandidate() override;
    bool process(int pass) override;
    bool Compute(QClavis const& spectrum, QEvSigLimitCurve const& curve, unsigned level);

private:
    int m_spectrumInstrument;
    DataSource::CCandidateSeaDataSource<int> m_source;
};

class VERDAN_EXPORT CCurveFirstMax : public C2ndLevelInstrument {
public:
    static constexpr int kInstrument = 10100;
    static constexpr int kSpectrumInstrument = 2500;

    CCurveFirstMax(CQtParamInstance* params, CQEvValueStore* store);

    void OnInsertCandidate() override;
    bool process(int pass) override;
    bool Compute(QClavis const& spectrum, QEvSigLimitCurve const& curve, unsigned level);

private:
    DataSource::CCandidateSeaDataSource<int> m_source;
};
