#include "evaluation/QEvTrackScalarStore.h"

#include "evaluation/QEvalHelpers.h"
#include "evaluation/internal/TrackCoordinate.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"

#include <cmath>
#include <limits>

namespace {

float Selected(QEvStoreTrackPoint const& point, int selector) {
    switch (selector) {
    case 1: return point.UpperLimit;
    case 2: return point.LowerLimit;
    default: return point.Value;
    }
}

bool ValidSelector(int selector) { return selector >= 0 && selector <= 2; }

unsigned IndexOf(int64_t position, unsigned dimension) {
    return static_cast<unsigned>((static_cast<uint64_t>(position) >> (16 * dimension)) & 0xFFFFu);
}

// The lowest dimension of the mask other than `except`; -1 when none.
int LowestDimension(unsigned mask, int except) {
    for (int d = 0; d < static_cast<int>(CTriggerStore::max_dims()); ++d)
        if (d != except && (mask & (1u << d)) != 0)
            return d;
    return -1;
}

}  // namespace

CQEvTrackScalarStore::CQEvTrackScalarStore()
    : CQEvTrackStore(L"<EvTrackScalarStoreQuinter2KeyTable>", L"<EvTriggerStoreTrackPoint>",
                     L"<EvTriggerStoreTrackPointHistory>") {}

CQEvTrackScalarStore::~CQEvTrackScalarStore() = default;

QEvStoreTrackPoint& CQEvTrackScalarStore::InsertValue(QClavis const& key, int64_t position, float value,
                                                      CMeasuringUnit const& unit, uint64_t context,
                                                      SignalBase::measuring_expire_t expire, unsigned tag) {
    const auto track = static_cast<int32_t>(GenerateKeyOfQuinter(key));
    return InsertValue(S1int1int64(track, position), value, unit, context, expire, tag);
}

QEvStoreTrackPoint& CQEvTrackScalarStore::InsertValue(S1int1int64 const& at, float value, CMeasuringUnit const& unit,
                                                      uint64_t context, SignalBase::measuring_expire_t expire,
                                                      unsigned tag) {
    QEvStoreTrackPoint point;
    point.Value = value;
    point.context(context);
    point.expire(expire);
    auto entry = FindOrCreateTrack(at.Track, point, tag);
    Item& item = entry->second;
    if (item.Points().empty())
        item.Unit(unit);
    QEvStoreTrackPoint& stored = item[at.Position];
    stored = point;
    return stored;
}

bool CQEvTrackScalarStore::FindMaximum(QClavis const& key, int mode, float& result, float* coordinate,
                                       QEvStoreTrackPoint* point) const {
    const auto track = CurrentTrack(key);
    if (track == ValueMap().end() || track->second.Points().empty())
        return false;
    auto const& points = track->second.Points();
    auto chosen = points.end();
    float best = 0.0f;
    // A value that is not a number is the maximum of any track that holds one, as it is of any
    // set; of the distances to a limit, one that cannot be compared is the smallest of all.
    if (mode == 0) {
        for (auto it = points.begin(); it != points.end(); ++it)
            if (chosen == points.end() || it->second.Value > best ||
                (std::isnan(it->second.Value) && !std::isnan(best))) {
                chosen = it;
                best = it->second.Value;
            }
    } else if (mode == 1 || mode == 2) {
        if (!HasValidLimit(key.part[4], mode))
            return false;
        // Exactly the points whose limit state has the bit of the side sought.
        const int32_t bit = mode == 1 ? 2 : 1;
        for (auto it = points.begin(); it != points.end(); ++it) {
            if ((it->second.LimitState & bit) == 0)
                continue;
            const float limit = mode == 1 ? it->second.UpperLimit : it->second.LowerLimit;
            const float distance = !QEval::Comparable(it->second.Value, limit) ? -std::numeric_limits<float>::infinity()
                                   : mode == 1                                 ? limit - it->second.Value
                                                                               : it->second.Value - limit;
            if (chosen == points.end() || distance < best) {
                chosen = it;
                best = distance;
            }
        }
    } else
        return false;
    if (chosen == points.end())
        return false;
    result = best;
    if (coordinate != nullptr) {
        CTriggerStore::CInterval interval;
        const int dimension = GetTrackInterval(key, interval);
        if (dimension < 0)
            return false;
        *coordinate = track_position::Coordinate(interval, chosen->first, dimension);
    }
    if (point != nullptr)
        *point = chosen->second;
    return true;
}

int CQEvTrackScalarStore::GeneratePolygonData(QClavis const& key, int selector, CVisDataPolygon& polygon) const {
    polygon.SetClavis6Data(key.part);
    polygon.StartPolygon(64);
    const auto track = CurrentTrack(key);
    if (track == ValueMap().end())
        return 0;
    CTriggerStore::CInterval interval;
    const int dimension = GetTrackInterval(key, interval);
    if (dimension < 0)
        return -1;
    if (!ValidSelector(selector))
        return 0;
    int count = 0;
    for (auto const& [position, point] : track->second.Points()) {
        polygon.AddPoint(track_position::Coordinate(interval, position, dimension), Selected(point, selector));
        ++count;
    }
    polygon.PolygonCompleted(1);
    SetTrackPolygonUnits(key, polygon);
    return count;
}

int CQEvTrackScalarStore::GeneratePolygonHistory(QClavis const& key, int sequence, CVisDataPolygon& polygon) const {
    polygon.StartPolygon(64);
    CTriggerStore::CInterval interval;
    const int dimension = GetTrackInterval(key, interval);
    if (dimension < 0)
        return 0;
    const auto entry = AncientValue(KeyOfQuinter(key), sequence);
    if (entry == ValueMapSectionHistory().end())
        return 0;
    int count = 0;
    for (auto const& [position, point] : entry->second.Points()) {
        polygon.AddPoint(track_position::Coordinate(interval, position, dimension), point.Value);
        ++count;
    }
    polygon.PolygonCompleted(1);
    SetTrackPolygonUnits(key, polygon);
    return count;
}

bool CQEvTrackScalarStore::SetTrackPolygonUnits(QClavis const& key, CVisDataItem& item) const {
    CMeasuringUnit axis;
    CMeasuringUnit value;
    const bool found = GetTrackUnits(key, axis, value, 1);
    item.XUnit() = axis;
    item.YUnit() = value;
    return found;
}

int CQEvTrackScalarStore::GenerateArrayData(QClavis const& key, int selector, CVisDataGrid& grid) const {
    const auto track = CurrentTrack(key);
    if (track == ValueMap().end())
        return 0;
    const int mode = key.part[0];
    const CTriggerStore triggers(m_instance);
    const int trigger = m_instance.TriggerId(key.part[4]);
    unsigned mask = 0;
    if (!triggers.dimensions(mode, trigger, mask))
        return 0;
    int x = triggers.dimension(mode, trigger);
    if (x < 0)
        x = LowestDimension(mask, -1);
    if (x < 0)
        return 0;
    int y = LowestDimension(mask, x);
    CTriggerStore::CInterval xInterval;
    if (!triggers.field(mode, trigger, static_cast<unsigned>(x), xInterval))
        return 0;
    CTriggerStore::CInterval yInterval;
    if (y >= 0 && !triggers.field(mode, trigger, static_cast<unsigned>(y), yInterval))
        y = -1;
    if (y < 0)
        yInterval.set(0.0f, 1.0f, 1.0f);
    grid.Prepare(xInterval.len(), yInterval.len());
    grid.SetXRange(xInterval.start(), xInterval.stop());
    grid.SetYRange(yInterval.start(), yInterval.stop());
    grid.SetClavis6Data(key.part);
    if (!ValidSelector(selector))
        return 0;
    int count = 0;
    for (auto const& [position, point] : track->second.Points()) {
        const unsigned column = IndexOf(position, static_cast<unsigned>(x));
        const unsigned row = y >= 0 ? IndexOf(position, static_cast<unsigned>(y)) : 0;
        grid.SetValueAtIdx(column, row, Selected(point, selector));
        ++count;
    }
    grid.GridCompleted();
    CMeasuringUnit axis;
    CMeasuringUnit value;
    if (GetTrackUnits(key, axis, value, x + 1)) {
        grid.XUnit() = axis;
        grid.ZUnit() = value;
    }
    CMeasuringUnit yAxis;
    if (y >= 0 && GetTrackUnits(key, yAxis, value, y + 1))
        grid.YUnit() = yAxis;
    return count;
}
