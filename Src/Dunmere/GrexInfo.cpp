#include "Dunmere/GrexInfo.h"

#include "Dunmere/QtParamStore.h"

#include "Bellcove/PrWin.h"

namespace {

constexpr int32_t kInlinePolygon = 1;

} // namespace

void CGrexInfo::NumberTablePoints()
{
    m_polygonPoints.clear();
    int32_t index = 0;
    int32_t previous = 0;
    bool first = true;
    for (const auto& row : m_store->m_ipPolygonValue)
    {
        if (first || row.first.Id != previous)
            index = 0;
        first = false;
        previous = row.first.Id;
        m_polygonPoints[{row.first.Id, index++}] = CVPoint{row.first.x, row.second.y};
    }
}

void CGrexInfo::Init()
{
    NumberTablePoints();
    m_trackPolygons.clear();
    int32_t nextId = m_polygonPoints.empty() ? 0 : m_polygonPoints.rbegin()->first.first + 1;
    for (const auto& stored : m_store->m_ipParamAndStore)
        for (const auto& grex : m_store->m_grex10001)
        {
            if (!(stored.first & grex.first))
                continue;
            const QVIpSvTrackPolygon& g = grex.second;
            CVIpSvTrackPolygon value{g.CalcMode, g.TrackParameter, g.PolygonId};
            if (g.PolygonMode == kInlinePolygon)
            {
                value.polygonId = nextId++;
                m_polygonPoints[{value.polygonId, 0}] = CVPoint{g.X0, g.Y0 + g.Offset};
                m_polygonPoints[{value.polygonId, 1}] = CVPoint{g.X1, g.Y1 + g.Offset};
            }
            if (!m_trackPolygons.emplace(stored.first, value).second)
                PrWin::Output(L"CGrexInfo::Init(): ambiguous keys while trying to expand wildcards\n", PrWin::CatParameterDataBase, PrWin::StyleLine);
        }
}
