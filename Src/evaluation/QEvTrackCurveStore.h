#pragma once
// Curve tracks: one curve with its limit curve per trigger step (a spectrum per speed step of a
// run-up), together a spectrogram, turned into curve arrays for plots with an optional array of
// the limit curves.

#include "evaluation/QEvTrackStore.h"

#include "evaluation/VerdanExport.h"

class CVisDataArray;
class CVisDataVector;

class VERDAN_EXPORT CQEvTrackCurveStore : public CQEvTrackStore<QEvSigLimitCurve> {
public:
    CQEvTrackCurveStore();
    ~CQEvTrackCurveStore() override;

    QEvSigLimitCurve& InsertValue(QClavis const& key, int64_t position, QEvSigCurve const& curve, unsigned tag);
    QEvSigLimitCurve& InsertValue(S1int1int64 const& at, QEvSigCurve const& curve, unsigned tag);

    // Removes the key's current track; the number of curves it had (0 without one).
    unsigned DeleteSpectrogram(QClavis const& key);
    // One vector per curve along the trigger axis (Y); the number of curves written.
    int GenerateCurveArray(QClavis const& key, CVisDataArray& curves, CVisDataArray* limits = nullptr) const;
    bool GetCurve(QClavis const& key, int64_t position, CVisDataVector& vector, float& coordinate) const;
    int GenerateCurveArrayHistory(QClavis const& key, int sequence, CVisDataArray& curves) const;

private:
    // Interval, dimension and axis unit of the key's track; false when one is missing.
    bool TrackAxis(QClavis const& key, CTriggerStore::CInterval& interval, int& dimension, CMeasuringUnit& axis) const;
    // One vector per curve in position order, and the limit curves that have a limit; the count.
    static unsigned WriteCurves(Item::PointMap const& points, CTriggerStore::CInterval const& interval, int dimension,
                                CVisDataArray& curves, CVisDataArray* limits);
    void NameArray(QClavis const& key, CVisDataArray& array, wchar_t const* suffix) const;
};
