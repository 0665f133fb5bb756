#pragma once
// CQEvLimitShop: the limits of the stored values that wait for validation, from the limit tables
// of the test-object type and, once a quantity has learned enough, from its learned mean and
// spread: single values and scalar tracks (with the polygons that cap or floor a track's limits),
// and the limit queries of single values and scalar tracks for other modules.
//
// Main thread only; a query builds its own shop over the registered stores.

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/QEvalTableDef.h"

#include "Dunmere/QtParamInstance.h"
#include "Dunmere/TriggerStore.h"

#include <cstdint>
#include <map>
#include "evaluation/VerdanExport.h"

class CVisDataArray;
class CVisDataPolygon;
class CVisDataVector;

class VERDAN_EXPORT CQEvLimitShop {
public:
    // How a polygon acts on a track's limits.
    enum ePolyLimit {
        polyCapUpper = 0,    // upper = min(upper, polygon); unlearned: upper = polygon
        polyFloorUpper = 1,  // upper = max(upper, polygon)
        polyCapLower = 2,    // lower = min(lower, polygon)
        polyFloorLower = 3   // lower = max(lower, polygon); unlearned: lower = polygon
    };
    using LimSValueIterator = CQUniqueTable<QClavis, QVLimSValue>::const_iterator;
    using TrackPoints = QValueStoreTrackItem<QEvStoreTrackPoint>::PointMap;
    using LearnedCells = QEvLearnScalarTrackTable::inner_type;
    using CurvePoints = QValueStoreTrackItem<QEvSigLimitCurve>::PointMap;
    using LearnedCurveCells = std::map<int64_t, QEvLearnCurve>;
    using chimney_t = std::pair<float, float>;
    // Folds a source vector into a destination vector (maximum or minimum).
    using CombineFunction = void (*)(float* dst, float const* src, unsigned count);
    // Sets or bounds lines i0..i1 by the straight line from y0 to y1.
    using PolygonFunction = void (*)(float* v, int i0, int i1, float y0, float y1);

    static constexpr unsigned kInitialScratch = 2048;
    // The widest chimney side in lines.
    static constexpr int kMaxChimneyLines = 50;

    CQEvLimitShop(CQEvValueStore& values, CQEvLearnStore& learn);
    ~CQEvLimitShop();
    CQEvLimitShop(CQEvLimitShop const&) = delete;
    CQEvLimitShop& operator=(CQEvLimitShop const&) = delete;

    // The limit of one single-value quantity; false when it has none.
    bool RetrieveSValueLimit(LimSValueIterator entry, float& limit, bool useStored) const;
    // The upper and lower limit polygons of a scalar track; its evaluation mode, 0 without limit.
    QVInstrumentParam::eval_mode_t RetrieveSvTrackLimit(QClavis const& key, CVisDataPolygon& upper,
                                                        CVisDataPolygon& lower, bool useStored) const;

    // The limit curve of a final curve, for display; false when it has none.
    bool RetrieveCurveLimit(QClavis const& key, CVisDataVector& limit, bool useStored) const;
    // The limit curves of a curve track, one row per point; its evaluation mode, 0 without limit.
    QVInstrumentParam::eval_mode_t RetrieveCurveTrackLimit(QClavis const& key, CVisDataArray& upper,
                                                           CVisDataArray& lower, bool useStored) const;

    // Single values, scalar tracks, final curves, curve tracks.
    void GenerateLimits();
    void GenerateSValueLimits();
    void GenerateValueTrackLimits();
    void GenerateSigCurveLimits();
    void GenerateCurveTrackLimits();

    // centre * 0.01 * percent + standard deviation * sigma factor + offset.
    float Width(QClavis const& key, QEvLearnSValue const& learned, float centre, QVIpParamAndStore const& param) const;
    float GetCorrFactor(unsigned long count, QClavis const& key) const;
    // The scratch buffer, replaced by one of n floats when n exceeds its size.
    float* Scratch(unsigned int n) const;

protected:
    void SValueLimits(QClavis const& key, QEvStoreSValue& value, QEvLearnSValue const& learned,
                      QVLimSValue const& bounds, QVInstrumentParam const& instrument, QVIpParamAndStore const& param,
                      int baseCount) const;
    // `learned` null: nothing learned for the track. `createLearned`: missing cells are added
    // to the learn store (generation); a query leaves the learn store as it is.
    bool GenerateValueTrackLimitOfQuinter(QClavis const& key, QIdx1 const& track, TrackPoints& points,
                                          bool createLearned) const;
    void ValueTrackLimits(QClavis const& key, TrackPoints& points, LearnedCells const* learned,
                          QVInstrumentParam const& instrument, QVIpParamAndStore const& param) const;
    bool ApplyPolygon2Limit(TrackPoints& points, LearnedCells const* learned, int polygon, int dimension,
                            CTriggerStore::CInterval const& interval, ePolyLimit how, unsigned baseCount) const;

    // False for an invalid mode or when no learn procedure was found (the limit is made anyway).
    bool SigCurveLimit(QClavis const& key, QEvSigLimitCurve& curve, QEvLearnCurve& learned, QVLimCValue const& limits,
                       QVIpParamAndStore const& param, QVInstrumentParam::eval_mode_t mode, chimney_t chimney) const;
    void SigCurveLearnedLimit(QClavis const& key, QEvSigLimitCurve& curve, QEvLearnCurve const& learned,
                              QVIpParamAndStore const& param, QVInstrumentParam::eval_mode_t mode) const;
    void SigChimney(QEvSigLimitCurve& curve, chimney_t chimney, CombineFunction combine) const;
    // False when the polygon has no points (nothing done).
    bool SigPolygonLimit(QClavis const& key, QEvSigLimitCurve& curve, int polygon, PolygonFunction f) const;
    // False when no hat set a part of the limit.
    bool SigFixedCurveLimit(QClavis const& key, QEvSigLimitCurve& curve) const;
    bool GenerateCurveTrackLimitOfQuinter(QClavis const& key, QIdx1 const& track, CurvePoints& points,
                                          bool createLearned) const;
    void CurveTrackLimits(QClavis const& key, CurvePoints& points, LearnedCurveCells* learned, QVLimArea const& area,
                          QVIpParamAndStore const& param, QVInstrumentParam::eval_mode_t mode, int baseCount) const;

private:
    // What a track limit query starts from.
    struct TrackQuery {
        QIdx1 track;
        CTriggerStore::CInterval interval;
        int dimension = -1;
        QVInstrumentParam::eval_mode_t mode = QVInstrumentParam::evalNone;
    };
    // False when the key has no limit entry, no track, no trigger interval or no instrument parameter.
    template <class LimitTable>
    bool StartTrackQuery(LimitTable const& limits, CQEvTrackStoreBase const& store, QClavis const& key,
                         TrackQuery& query) const;
    // The learned count of a learned curve for the limit curve: -1 when their shapes differ.
    static int64_t LearnedCurveCount(QEvLearnCurve const& learned, QEvSigLimitCurve const& curve);
    static bool CurveCountsAsLearned(QEvLearnCurve const& learned, QEvSigLimitCurve const& curve, int baseCount);
    // The base count of the key's learn procedure, the largest int when it has none.
    std::pair<int, bool> CurveBaseCount(QClavis const& key) const;
    void Report(wchar_t const* format, QClavis const& key) const;
    QClavis BaseModeKey(QClavis key) const;

    CQEvValueStore& m_values;
    CQEvLearnStore& m_learn;
    CQtParamInstance m_instance;
    mutable float* m_scratch = nullptr;
    mutable unsigned m_scratchSize = 0;
};
