/*
 * Turns parameter records into the limit shapes drawn beside a shift-force curve. Both builders
 * make a search pattern with open parts from the curve's key, find the parameter records that fit
 * it, read the geometry through the sources the caller passes in and mirror each point by two
 * signs.
 */
#include "evaluation-modules/ShiftLimitDisplay.h"

#include <climits>
#include <set>

namespace ostrel {

namespace {

// Part by part equal, or -1 on either side.
bool Fits(QClavis const& record, QClavis const& wanted) { return record & wanted; }

QClavis Wanted(CClavis const& key, int instrument) {
    return QClavis(key.Mode(), instrument, key.Channel(), key.Location(), -1, key.Sensor());
}

}  // namespace

void LimitSources::Reset() {
    xStart.Reset();
    xEnd.Reset();
    sourceInstrument.Reset();
    sourceParameter.Reset();
    polygon.Reset();
}

int LimitRectangle(CQtParamInstance const& params, LimitSources& sources, CClavis const& key, bool left, bool in,
                   CVisDataPolygon& upper) {
    float const xSign = left ? -1.0f : 1.0f;
    float const ySign = in ? 1.0f : -1.0f;
    QClavis wanted = Wanted(key, 10000);
    int parameter = 0;
    for (auto const& [record, value] : params.IpParamAndStore())
        if (Fits(record, wanted)) {
            parameter = record.part[4];
            break;
        }
    // The record found supplies the parameter, so the limit is looked up under the exact key. With
    // no fitting record the lookup uses parameter 0.
    wanted.part[4] = parameter;
    float start = 0.0f;
    float end = 0.0f;
    if (!sources.xStart.Get(start, parameter) || !sources.xEnd.Get(end, parameter))
        return 0;
    auto const limit = params.LimSValue().find(wanted);
    if (limit == params.LimSValue().end() || limit->second.EvalOn == 0)
        return 0;
    // The height is the middle of the two bounds: 200 and 300 give 250, or -250 in the out phase.
    float const y = (limit->second.MinBound + limit->second.MaxBound) / 2.0f * ySign;
    upper.StartPolygon(4);
    upper.AddPoint(start * xSign, 0.0f);
    upper.AddPoint(start * xSign, y);
    upper.AddPoint(end * xSign, y);
    upper.AddPoint(end * xSign, 0.0f);
    upper.PolygonCompleted(0);
    return 4;
}

int SetpointPolygon(CQtParamInstance const& params, LimitSources& sources, CClavis const& key, bool left, bool in,
                    CVisDataPolygon& polygon) {
    polygon.StartPolygon(64);
    float const xSign = left ? -1.0f : 1.0f;
    float const ySign = in ? 1.0f : -1.0f;
    QClavis const wanted = Wanted(key, 10001);
    std::set<int> ids;
    for (auto const& [record, value] : params.IpParamAndStore()) {
        if (!Fits(record, wanted))
            continue;
        int const p = record.part[4];
        int instrument = -1;
        int parameter = -1;
        int id = -1;
        // A polygon counts only when all three values exist and its source is this very curve. The
        // set keeps an id named by several records from being drawn twice.
        if (sources.sourceInstrument.Get(instrument, p) && sources.sourceParameter.Get(parameter, p) &&
            sources.polygon.Get(id, p) && instrument == key.Instrument() && parameter == key.Parameter())
            ids.insert(id);
    }
    if (ids.empty())
        return 0;
    auto const& points = params.IpPolygonValues();
    for (int id : ids) {
        // The extreme second parts enclose the whole run of points stored under this id.
        auto const from = points.lower_bound({id, INT_MIN});
        auto const to = points.upper_bound({id, INT_MAX});
        if (from == to)
            continue;
        // Each polygon starts and ends on the zero line, so several can share one point list and
        // still be joined along that line.
        polygon.AddPoint(from->second.x * xSign, 0.0f);
        float last = 0.0f;
        for (auto it = from; it != to; ++it) {
            polygon.AddPoint(it->second.x * xSign, it->second.y * ySign);
            last = it->second.x;
        }
        polygon.AddPoint(last * xSign, 0.0f);
    }
    polygon.PolygonCompleted(0);
    return 2;
}

}  // namespace ostrel
