#pragma once
// CGrexInfo: the track polygons of the stored instrument parameters. Every key of
// "<TIpParamAndStore>" gets the polygon assignment of the first "<TGrex10001>" entry whose key
// matches it with wildcards; the points of every polygon are numbered from 0 in ascending x,
// and inline two-point polygons of "<TGrex10001>" get ids of their own above the table's.
// Rebuilt by Init after every read of the tables; the maps copy their values.

#include "Dunmere/QtKeys.h"

#include <map>
#include <utility>

class CQtParamStore;

struct CVIpSvTrackPolygon
{
    int32_t calcMode = 0;
    int32_t trackParameter = -1; // instrument parameter of the reference track
    int32_t polygonId = -1;
};

struct CVPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

class CGrexInfo
{
public:
    using TrackPolygonMap = std::map<QClavis, CVIpSvTrackPolygon>;
    using PolygonPointMap = std::map<std::pair<int32_t, int32_t>, CVPoint>;

    explicit CGrexInfo(const CQtParamStore* store) : m_store(store) {}

    void Init();
    const TrackPolygonMap& TrackPolygons() const { return m_trackPolygons; }
    const PolygonPointMap& PolygonPoints() const { return m_polygonPoints; }

private:
    void NumberTablePoints();

    const CQtParamStore* m_store;
    TrackPolygonMap m_trackPolygons;
    PolygonPointMap m_polygonPoints;
};
