#pragma once
// CTrackPolygon: one single value of a scalar track against a polygon of the parameter database
// (largest deviation above or below, areas, root-mean-square and mean deviations, extremes in
// the polygon's range), for the keys of its instrument number. QSvTrackEval holds the
// evaluation; cells between two track points count with linearly filled-in values.
//
// Main thread only (the evaluation sequencer's).

#include "evaluation/Q2ndLevelInstrument.h"
#include "evaluation/QEvInstrumentFrame.h"

#include <cstdint>
#include <vector>
#include "evaluation/VerdanExport.h"

namespace QSvTrackEval {

struct PolygonRequest {
    int interpretation = 0;
    int sourceParameter = -1;
    int polygon = -1;
};

// One polygon segment over cell indices: its first cell, the polygon's value there, the slope per cell.
struct Segment {
    int64_t start = 0;
    float value = 0.0f;
    float slope = 0.0f;
};

struct TrackPoint {
    int64_t cell = 0;  // step index on the track's dimension
    float value = 0.0f;
};

class VERDAN_EXPORT PolygonDeviation {
public:
    explicit PolygonDeviation(int interpretation);
    void Add(float value, float polygon, int64_t cell);
    // The cells strictly between a and b, filled in linearly; their number.
    int AddGap(std::vector<Segment> const& segments, TrackPoint const& a, TrackPoint const& b);

    int interpretation;
    float sign;
    float clipped = 0.0f;
    float below = 0.0f;
    float above = 0.0f;
    float all = 0.0f;
    int64_t extremeCell = -1;
    float extreme;
    int64_t largestCell = -1;
    float largest = 0.0f;
};

// True for the interpretations 1 to 14.
VERDAN_EXPORT bool KnownInterpretation(int interpretation);
// The cells evaluated, -1 for a polygon of fewer than two points; fills value and position.
VERDAN_EXPORT int EvalTrackPolygon(CQtParamInstance const& params, PolygonRequest const& request,
                                   QInstrumentFrame::Source const& source, QEvStoreSValue& value);

}  // namespace QSvTrackEval

class VERDAN_EXPORT CTrackPolygon : public C2ndLevelInstrument {
public:
    static constexpr int kInstrument = 10001;

    CTrackPolygon(CQtParamInstance* params, CQEvValueStore* store);

    void OnInsertCandidate() override;
    bool process(int pass) override;
    bool EvaluateSvOfInterval(int pass, QSvTrackEval::PolygonRequest const& request, QClavis const& output,
                              QClavis const& source);

private:
    DataSource::CCandidateSeaDataSource<int> m_sourceParameter;
    DataSource::CCandidateSeaDataSource<int> m_interpretation;
    DataSource::CCandidateSeaDataSource<int> m_polygon;
};
