#pragma once
// CTrackIntervals: single values of scalar tracks over an interval of the reference axis
// (minimum, maximum, mean, energetic mean, quantiles, and two levels placed by the centre of a
// spectral band), for the keys of its instrument number.
//
// Main thread only (the evaluation sequencer's).

#include "evaluation/Q2ndLevelInstrument.h"
#include "evaluation/QEvInstrumentFrame.h"

#include <vector>
#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CTrackIntervals : public C2ndLevelInstrument {
public:
    static constexpr int kInstrument = 10000;

    enum calculation_t : int {
        calcMinimum = 1,
        calcMaximum = 2,
        calcAverage = 3,
        calcLogAverage = 4,
        calcSum = 5,
        calcLogSum = 6
    };
    enum special_t : int {
        specialStandard = 0,
        specialMedian = 1,
        specialQuantile95 = 2,
        specialQuantile90 = 3,
        specialMeanLevel = 4,
        specialMaximumLevel = 5
    };

    struct IntervalRequest {
        int calculation = 0;
        int special = 0;
        float xStart = 0.0f;
        float xEnd = 0.0f;
        int sourceInstrument = -1;
        int sourceParameter = -1;
        float bandCentre = 0.0f;
    };

    CTrackIntervals(CQtParamInstance* params, CQEvValueStore* store);

    void OnInsertCandidate() override;
    bool process(int pass) override;
    // One interval of the source key's track stored under the output key; true when stored.
    bool EvaluateSvOfInterval(int pass, IntervalRequest const& request, QClavis const& output, QClavis const& source);
    // The middle of the first band of the spectral interval, for the key's mode and location;
    // 0 without an order band or its IpSvOfSpec entry; NaN when its bounds cannot be computed.
    float SpecIntervalCentre(QClavis const& key, int interval) const;

private:
    DataSource::CCandidateSeaDataSource<int> m_calculation;
    DataSource::CCandidateSeaDataSource<int> m_special;
    DataSource::CCandidateSeaDataSource<float> m_xStart;
    DataSource::CCandidateSeaDataSource<float> m_xEnd;
    DataSource::CCandidateSeaDataSource<int> m_sourceInstrument;
    DataSource::CCandidateSeaDataSource<int> m_sourceParameter;
    DataSource::CCandidateSeaDataSource<int> m_trackTracksSource;
    std::vector<float> m_scratch;
};
