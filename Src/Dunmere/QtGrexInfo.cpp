#include "Dunmere/QtGrexInfo.h"

#include "Dunmere/QtParamStore.h"

#include "Bellcove/PrWin.h"

#include <climits>

namespace {

// Part by part equal, or -1 in either key.
bool Matches(const QClavis& a, const QClavis& b) {
    for (size_t i = 0; i < QClavis::kParts; ++i)
        if (a.part[i] != b.part[i] && a.part[i] != -1 && b.part[i] != -1)
            return false;
    return true;
}

}  // namespace

void CGrexInfo::Init() {
    m_polygonValues.clear();
    m_trackPolygons.clear();
    int polygon = 0;
    int number = 0;
    bool first = true;
    for (const auto& row : m_store.m_ipPolygonValue) {
        if (first || row.first.Id != polygon)
            number = 0;
        first = false;
        polygon = row.first.Id;
        m_polygonValues[{polygon, number++}] = CVPoint{row.first.x, row.second.y};
    }
    // New polygons are numbered up from one above the largest id; past the largest int, from the
    // lowest free id above 0.
    const int largest = m_polygonValues.empty() ? 0 : m_polygonValues.rbegin()->first.first;
    int nextId = largest < INT_MAX ? largest + 1 : 1;
    auto takeId = [this, &nextId]() {
        for (;;) {
            const int id = nextId;
            nextId = id < INT_MAX ? id + 1 : 1;
            const auto at = m_polygonValues.lower_bound({id, INT_MIN});
            if (at == m_polygonValues.end() || at->first.first != id)
                return id;
        }
    };
    for (const auto& quantity : m_store.m_ipParamAndStore)
        for (const auto& pattern : m_store.m_grex10001) {
            if (!Matches(quantity.first, pattern.first))
                continue;
            const QVIpSvTrackPolygon& p = pattern.second;
            int id = p.PolygonId;
            // An inline polygon is kept even when its match is refused below.
            if (p.PolygonMode == 1) {
                id = takeId();
                m_polygonValues[{id, 0}] = CVPoint{p.X0, p.Y0 + p.Offset};
                m_polygonValues[{id, 1}] = CVPoint{p.X1, p.Y1 + p.Offset};
            }
            if (!m_trackPolygons.emplace(quantity.first, CVIpSvTrackPolygon{p.CalcMode, p.TrackParameter, id}).second)
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                              L"CGrexInfo::Init(): ambiguous keys while trying to expand wildcards\n");
        }
}
