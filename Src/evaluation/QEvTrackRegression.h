#pragma once
// CTrackRegression: the intercept or the slope of the least-squares line through a scalar track
// (reference values as abscissa), for the keys of its instrument number.
//
// Main thread only (the evaluation sequencer's).

#include "evaluation/Q2ndLevelInstrument.h"

#include <utility>
#include <vector>
#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CTrackRegression : public C2ndLevelInstrument {
public:
    static constexpr int kInstrument = 16000;

    enum result_t : int {
        resIntercept = 0,
        resSlope = 1
    };
    struct RegressionRequest {
        int sourceParameter = -1;
        int result = -1;
    };

    CTrackRegression(CQtParamInstance* params, CQEvValueStore* store);

    void OnInsertCandidate() override;
    bool process(int pass) override;
    bool Regression(int pass, RegressionRequest const& request, QClavis const& output, QClavis const& source);

private:
    DataSource::CCandidateSeaDataSource<int> m_sourceParameter;
    DataSource::CCandidateSeaDataSource<int> m_time;
    DataSource::CCandidateSeaDataSource<int> m_link;
    DataSource::CCandidateSeaDataSource<int> m_source;
    DataSource::CCandidateSeaDataSource<int> m_transform;
    DataSource::CCandidateSeaDataSource<int> m_showMode;
    std::vector<float> m_x;
    std::vector<float> m_y;
};

// (slope, intercept) of the least-squares line, in float; x and y of one length.
VERDAN_EXPORT std::pair<float, float> LinearRegression(std::vector<float> const& x, std::vector<float> const& y);
