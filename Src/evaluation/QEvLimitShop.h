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

class CVisDataPolygon;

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
    using LearnedCells = std::map<int64_t, QEvLearnSValue>;

    static constexpr unsigned kInitialScratch = 2048;

    CQEvLimitShop(CQEvValueStore& values, CQEvLearnStore& learn);
    ~CQEvLimitShop();
    CQEvLimitShop(CQEvLimitShop const&) = delete;
    CQEvLimitShop& operator=(CQEvLimitShop const&) = delete;

    // The limit of one single-value quantity; false when it has none.
    bool RetrieveSValueLimit(LimSValueIterator entry, float& limit, bool useStored) const;
    // The upper and lower limit polygons of a scalar track; its evaluation mode, 0 without limit.
    QVInstrumentParam::eval_mode_t RetrieveSvTrackLimit(QClavis const& key, CVisDataPolygon& upper,
                                                        CVisDataPolygon& lower, bool useStored) const;

    void GenerateSValueLimits();
    void GenerateValueTrackLimits();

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

private:
    void Report(wchar_t const* format, QClavis const& key) const;
    QClavis BaseModeKey(QClavis key) const;

    CQEvValueStore& m_values;
    CQEvLearnStore& m_learn;
    CQtParamInstance m_instance;
    mutable float* m_scratch = nullptr;
    mutable unsigned m_scratchSize = 0;
};
