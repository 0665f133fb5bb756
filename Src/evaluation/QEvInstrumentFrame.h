#pragma once
// What the second-level instruments share: polygons of the parameter database, and for the
// track instruments the scalar track that a source key names when it arrived in
// the current pass, with its trigger dimension and interval; reference values and cells on that
// dimension; the points of a cell range; storing a single value of a track; and the parameter
// messages of the instruments.
//
// Main thread only.

#include "evaluation/QEvValueStore.h"

#include "Dunmere/QtGrexInfo.h"
#include "Dunmere/QtParamInstance.h"
#include "Dunmere/TriggerStore.h"

#include <cstdint>
#include <utility>
#include <vector>
#include "evaluation/VerdanExport.h"

namespace QInstrumentFrame {

using Track = CQEvTrackScalarStore::Item;
using PointIterator = Track::PointMap::const_iterator;

struct Source {
    int dimension = -1;
    CTriggerStore::CInterval interval;
    Track const* track = nullptr;
};

// The key's track with its trigger dimension and interval, when the track is listed for
// validation with the pass; false otherwise.
VERDAN_EXPORT bool ChangedTrack(CQEvValueStore const& store, QClavis const& key, int pass, Source& source);
// The cell position of a reference value on the source's dimension, clamped to the cell field.
VERDAN_EXPORT int64_t Cell(Source const& source, float x);
// The reference value of a cell position on the source's dimension.
VERDAN_EXPORT float Reference(Source const& source, int64_t position);
// The step index that a position holds on the source's dimension.
VERDAN_EXPORT int64_t CellIndex(Source const& source, int64_t position);
// The position of a step index on the source's dimension.
VERDAN_EXPORT int64_t CellPosition(Source const& source, int64_t index);
// The points at positions from a to b, both included.
VERDAN_EXPORT std::pair<PointIterator, PointIterator> Points(Track const& track, int64_t a, int64_t b);
// A single value of the track (its unit, context and expiry) under the key for the next pass.
VERDAN_EXPORT void StoreSingle(CQEvValueStore& store, QClavis const& key, float value, float position,
                               Track const& track, int pass);
// Writes the points of one output track for the next pass, as the track store's InsertValue
// does; the track is looked up once, and points in rising order go in at the end.
class VERDAN_EXPORT TrackWriter {
public:
    TrackWriter(CQEvValueStore& store, QClavis const& key, int pass);
    void Put(int64_t position, float value, CMeasuringUnit const& unit, QValueStoreItemBase const& item);

private:
    CQEvTrackScalarStore& m_tracks;
    int32_t m_track;
    unsigned m_pass;
    Track* m_item = nullptr;
};

// The points of a polygon in point order; none for an unknown id.
VERDAN_EXPORT std::vector<CVPoint> PolygonPoints(CQtParamInstance const& params, int polygon);
// The text, " Clavis ", the key and a line feed, as a parameter warning.
VERDAN_EXPORT void Report(CQtParamInstance const& params, wchar_t const* text, QClavis const& key);

}  // namespace QInstrumentFrame
