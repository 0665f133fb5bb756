#pragma once
// Scalar tracks: single values with their limits along a trigger axis (for example a level at
// every speed step of a run-up), searched for their maximum or least limit distance and turned
// into polygons along the trigger axis or grids over two trigger dimensions.

#include "evaluation/QEvTrackStore.h"

#include "evaluation/VerdanExport.h"

class CVisDataGrid;
class CVisDataItem;
class CVisDataPolygon;

class VERDAN_EXPORT CQEvTrackScalarStore : public CQEvTrackStore<QEvStoreTrackPoint> {
public:
    CQEvTrackScalarStore();
    ~CQEvTrackScalarStore() override;

    QEvStoreTrackPoint& InsertValue(QClavis const& key, int64_t position, float value, CMeasuringUnit const& unit,
                                    uint64_t context, SignalBase::measuring_expire_t expire, unsigned tag);
    QEvStoreTrackPoint& InsertValue(S1int1int64 const& at, float value, CMeasuringUnit const& unit, uint64_t context,
                                    SignalBase::measuring_expire_t expire, unsigned tag);

    // Mode 0: the largest value; 1: the least distance to the upper limit; 2: to the lower limit.
    bool FindMaximum(QClavis const& key, int mode, float& result, float* coordinate = nullptr,
                     QEvStoreTrackPoint* point = nullptr) const;
    // Selector 0 value, 1 upper limit, 2 lower limit. The number of points; -1 without interval.
    int GeneratePolygonData(QClavis const& key, int selector, CVisDataPolygon& polygon) const;
    int GeneratePolygonHistory(QClavis const& key, int sequence, CVisDataPolygon& polygon) const;
    bool SetTrackPolygonUnits(QClavis const& key, CVisDataItem& item) const;
    int GenerateArrayData(QClavis const& key, int selector, CVisDataGrid& grid) const;
};
