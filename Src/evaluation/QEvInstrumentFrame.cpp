#include "evaluation/QEvInstrumentFrame.h"

#include "evaluation/QEvalHelpers.h"

#include "Bellcove/PrWin.h"

#include <climits>

namespace QInstrumentFrame {

namespace {
constexpr int kInstrumentFrameFieldBits = 16;
constexpr int64_t kInstrumentFrameFieldMask = 0xFFFF;
}  // namespace

bool ChangedTrack(CQEvValueStore const& store, QClavis const& key, int pass, Source& source) {
    CQEvTrackScalarStore const& tracks = store.TrackScalarStore();
    source.dimension = tracks.GetTrackInterval(key, source.interval);
    if (source.dimension < 0)
        return false;
    const QIdx1 track = tracks.KeyOfQuinter(key);
    if (track.part[0] < 0)
        return false;
    const auto listed = tracks.ToValidateMap().find(track);
    if (listed == tracks.ToValidateMap().end() || listed->second.tag != static_cast<unsigned>(pass))
        return false;
    source.track = &listed->second.entry->second;
    return true;
}

int64_t Cell(Source const& source, float x) {
    int64_t cell = 0;
    CTriggerStore::cell(source.interval, static_cast<unsigned>(source.dimension), x, cell, true);
    return cell;
}

float Reference(Source const& source, int64_t position) {
    float x = 0.0f;
    CTriggerStore::position(source.interval, position, static_cast<unsigned>(source.dimension), x);
    return x;
}

int64_t CellIndex(Source const& source, int64_t position) {
    return (position >> (kInstrumentFrameFieldBits * source.dimension)) & kInstrumentFrameFieldMask;
}

int64_t CellPosition(Source const& source, int64_t index) {
    return index << (kInstrumentFrameFieldBits * source.dimension);
}

std::pair<PointIterator, PointIterator> Points(Track const& track, int64_t a, int64_t b) {
    auto const& points = track.Points();
    return {points.lower_bound(a), points.lower_bound(b + 1)};
}

void StoreSingle(CQEvValueStore& store, QClavis const& key, float value, float position, Track const& track, int pass) {
    QEvStoreSValue single(value, position, QVInstrumentParam::evalNone, 0.0f, 0.0f);
    single.SetItemBase(track);
    store.InsertSValue(key, single, track.Unit(), static_cast<unsigned>(pass + 1));
}

TrackWriter::TrackWriter(CQEvValueStore& store, QClavis const& key, int pass)
    : m_tracks(store.TrackScalarStore()), m_track(static_cast<int32_t>(m_tracks.GenerateKeyOfQuinter(key))),
      m_pass(static_cast<unsigned>(pass + 1)) {}

void TrackWriter::Put(int64_t position, float value, CMeasuringUnit const& unit, QValueStoreItemBase const& item) {
    if (m_item == nullptr) {
        // The first point creates and lists the track.
        m_tracks.InsertValue(S1int1int64(m_track, position), value, unit, item.context(), item.expire(), m_pass);
        m_item = &m_tracks.ValueMap().find(QIdx1(m_track))->second;
        return;
    }
    QEvStoreTrackPoint point;
    point.Value = value;
    point.SetItemBase(item);
    m_item->Points().insert_or_assign(m_item->Points().end(), position, point);
}

std::vector<CVPoint> PolygonPoints(CQtParamInstance const& params, int polygon) {
    std::vector<CVPoint> points;
    auto const& table = params.IpPolygonValues();
    const auto end = polygon == INT_MAX ? table.end() : table.lower_bound({polygon + 1, 0});
    for (auto it = table.lower_bound({polygon, 0}); it != end; ++it)
        points.push_back(it->second);
    return points;
}

void Report(CQtParamInstance const& params, wchar_t const* text, QClavis const& key) {
    PrWin::Output(QEval::FormatClavisMessage(text, params, key).GetString(), PrWin::CatParameterDataBase,
                  PrWin::StyleWarning);
}

}  // namespace QInstrumentFrame
