#pragma once
// Instruments over spectrograms (curve tracks): CSchlauchTool, the tolerance hose, condenses
// each spectrum's band between two polygons into a value of a scalar track; CCurveTrackDeviation
// stores the difference spectrum where a spectrogram deviates most from its learned one.
//
// Main thread only (the evaluation sequencer's).

#include "evaluation/Q2ndLevelInstrument.h"
#include "evaluation/QEvLearnStore.h"

#include "Sibrant/VisDataPolygon.h"

#include "evaluation/VerdanExport.h"

class VERDAN_EXPORT CSchlauchTool : public C2ndLevelInstrument {
public:
    static constexpr int kInstrument = 2012;

    enum method_t : int {
        methodMinimum = 1,
        methodMaximum = 2,
        methodMean = 3,
        methodLogMean = 4,
        methodLogSum = 6
    };

    struct HoseParams {
        int firstPolygon = -1;
        int secondPolygon = -1;
        int method = methodMaximum;
        int trigger = -1;
        QClavis key;
        int pass = 0;
        void Reset() { *this = HoseParams(); }
    };

    CSchlauchTool(CQtParamInstance* params, CQEvValueStore* store);

    void OnInsertCandidate() override;
    bool process(int pass) override;
    // The hose of the parameters over the spectrogram of the key; true when a value was stored.
    bool Compute(QClavis const& spectrogram, CQEvTrackCurveStore::Item const& track, HoseParams const& hose);

private:
    DataSource::CCandidateSeaDataSource<int> m_method;
    DataSource::CCandidateSeaDataSource<int> m_trigger;
    DataSource::CCandidateSeaDataSource<int> m_firstPolygon;
    DataSource::CCandidateSeaDataSource<int> m_secondPolygon;
    DataSource::CCandidateSeaDataSource<int> m_sourceInstrument;
    DataSource::CCandidateSeaDataSource<int> m_sourceParameter;
    DataSource::CCandidateSeaDataSource<int> m_sourceLocation;
    CVisDataPolygon m_first;
    CVisDataPolygon m_second;
};

class VERDAN_EXPORT CCurveTrackDeviation : public C2ndLevelInstrument {
public:
    static constexpr int kInstrument = 2800;

    CCurveTrackDeviation(CQtParamInstance* params, CQEvValueStore* store, CQEvLearnStore* learn);

    void OnInsertCandidate() override;
    bool process(int pass) override;
    bool Compute(QClavis const& output, QIdx1 const& track, int pass);

private:
    DataSource::CCandidateSeaDataSource<int> m_sourceInstrument;
    DataSource::CCandidateSeaDataSource<int> m_sourceParameter;
    CQEvLearnStore* m_learn;
};
