#pragma once
// CTrackTracks: a scalar track computed point by point from another one: single or double
// integration of an acceleration order track, temperature to pressure, and the reference polygon
// or interval of a track polygon or track interval quantity laid onto its source track; for the
// keys of its instrument number.
//
// Main thread only (the evaluation sequencer's).

#include "evaluation/Q2ndLevelInstrument.h"
#include "evaluation/QEvInstrumentFrame.h"

#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CTrackTracks : public C2ndLevelInstrument {
public:
    static constexpr int kInstrument = 11000;

    enum transformation_t : int {
        trSingleIntegration = 1,
        trDoubleIntegration = 2,
        trPressure = 3,
        trReference = 4
    };
    // Temperature to pressure in bar: A + B x + C t + D x^2 + E x t.
    static constexpr float kPressureDefaults[5] = {-0.02207f, 0.1143f, -0.001062f, 0.1391f, -0.003295f};

    CTrackTracks(CQtParamInstance* params, CQEvValueStore* store);

    void OnInsertCandidate() override;
    bool process(int pass) override;
    bool TracksFromTrack(int pass, QClavis const& output, QClavis const& source, int transformation);
    // The track the transformation reads, the source key adjusted to it; -1 when there is none.
    QIdx1 TrackTable(QClavis const& output, QClavis& source, int transformation);
    bool Integration(int pass, QClavis const& output, QClavis const& sourceKey, QInstrumentFrame::Source const& source,
                     int times);
    bool Presolt(int pass, QClavis const& output, QInstrumentFrame::Source const& source);
    bool ReferencePolygon(int pass, QClavis const& output, QClavis const& sourceKey,
                          QInstrumentFrame::Source const& source);
    bool ReferenceInterval(int pass, QClavis const& output, QClavis const& sourceKey,
                           QInstrumentFrame::Source const& source);

private:
    DataSource::CCandidateSeaDataSource<int> m_sourceParameter;
    DataSource::CCandidateSeaDataSource<int> m_transformation;
    DataSource::CCandidateSeaDataSource<float> m_coefficients[5];
    DataSource::CCandidateSeaDataSource<int> m_polygonSourceInstrument;
    DataSource::CCandidateSeaDataSource<int> m_polygonSourceParameter;
    DataSource::CCandidateSeaDataSource<int> m_polygonId;
    DataSource::CCandidateSeaDataSource<int> m_intervalSourceInstrument;
    DataSource::CCandidateSeaDataSource<int> m_intervalSourceParameter;
    DataSource::CCandidateSeaDataSource<float> m_intervalXStart;
    DataSource::CCandidateSeaDataSource<float> m_intervalXEnd;
};
