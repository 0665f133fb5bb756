#pragma once
// CGrexInfo: the lookups the parameter instance derives from the polygon and track-polygon
// tables after every read: the points of every polygon, and per parametrised quantity the
// single-value track polygon that its pattern rows give it.

#include "Dunmere/QtKeys.h"

#include <map>
#include <utility>
#include "Dunmere/DunmereExport.h"

class CQtParamStore;

// Calculation mode, instrument parameter of the track, polygon id.
struct DUNMERE_EXPORT CVIpSvTrackPolygon {
    int32_t CalcMode = 0;
    int32_t TrackParameter = -1;
    int32_t PolygonId = -1;
};

struct DUNMERE_EXPORT CVPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class DUNMERE_EXPORT CGrexInfo {
public:
    // (polygon id, point number from 0) -> point.
    using PolygonValues = std::map<std::pair<int, int>, CVPoint>;
    using TrackPolygons = std::map<QClavis, CVIpSvTrackPolygon>;

    // The store is not owned and outlives this object.
    explicit CGrexInfo(const CQtParamStore& store) : m_store(store) {}

    // Rebuilds both maps. A quantity that two pattern rows match keeps the first and is
    // reported; a two-point row gets a new polygon per matching quantity, numbered from one
    // above the largest polygon id (from 1 when there is none).
    void Init();

    const PolygonValues& IpPolygonValues() const { return m_polygonValues; }
    const TrackPolygons& IpTrackPolygon() const { return m_trackPolygons; }

private:
    const CQtParamStore& m_store;
    PolygonValues m_polygonValues;
    TrackPolygons m_trackPolygons;
};
