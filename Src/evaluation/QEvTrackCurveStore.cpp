#include "evaluation/QEvTrackCurveStore.h"

#include "evaluation/internal/TrackCoordinate.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataVector.h"

CQEvTrackCurveStore::CQEvTrackCurveStore()
    : CQEvTrackStore(L"<EvTrackCurveStoreQuinter2KeyTable>", L"<EvTriggerStoreSigCurve>",
                     L"<EvTriggerStoreSigCurveHistory>") {}

CQEvTrackCurveStore::~CQEvTrackCurveStore() = default;

QEvSigLimitCurve& CQEvTrackCurveStore::InsertValue(QClavis const& key, int64_t position, QEvSigCurve const& curve,
                                                   unsigned tag) {
    const auto track = static_cast<int32_t>(GenerateKeyOfQuinter(key));
    return InsertValue(S1int1int64(track, position), curve, tag);
}

QEvSigLimitCurve& CQEvTrackCurveStore::InsertValue(S1int1int64 const& at, QEvSigCurve const& curve, unsigned tag) {
    auto entry = FindOrCreateTrack(at.Track, curve, tag);
    QEvSigLimitCurve& stored = entry->second[at.Position];
    stored = curve;
    return stored;
}

unsigned CQEvTrackCurveStore::DeleteSpectrogram(QClavis const& key) {
    QIdx1 const track = KeyOfQuinter(key);
    auto entry = ValueMap().find(track);
    if (track.part[0] == -1 || entry == ValueMap().end())
        return 0;
    const auto count = static_cast<unsigned>(entry->second.Points().size());
    DeleteTrack(track);
    return count;
}

unsigned CQEvTrackCurveStore::WriteCurves(Item::PointMap const& points, CTriggerStore::CInterval const& interval,
                                          int dimension, CVisDataArray& curves, CVisDataArray* limits) {
    const auto count = static_cast<unsigned>(points.size());
    unsigned i = 0;
    for (auto const& [position, curve] : points) {
        CVisDataVector vector;
        curve.CopyToCurve(&vector);
        if (i == 0)
            curves.Prepare(vector, count);
        const float x = track_position::Coordinate(interval, position, dimension);
        curves.SetVector(i, vector, x);
        CVisDataVector limit;
        if (limits != nullptr && curve.CopyLimitToCurve(&limit)) {
            if (limits->ALen() == 0)
                limits->Prepare(limit, count);
            limits->SetVector(i, limit, x);
        }
        ++i;
    }
    return i;
}

bool CQEvTrackCurveStore::TrackAxis(QClavis const& key, CTriggerStore::CInterval& interval, int& dimension,
                                    CMeasuringUnit& axis) const {
    dimension = GetTrackInterval(key, interval);
    CMeasuringUnit value;
    return dimension >= 0 && GetTrackUnits(key, axis, value, 1);
}

void CQEvTrackCurveStore::NameArray(QClavis const& key, CVisDataArray& array, wchar_t const* suffix) const {
    wchar_t const* instrument = m_instance.InstrumentName(key.part[1]);
    wchar_t const* channel = m_instance.ChannelName(key.part[2]);
    CString name(instrument != nullptr ? instrument : L"");
    name += channel != nullptr ? channel : L"";
    name += suffix;
    array.SetName(name.GetString());
    array.SetClavis6Data(key.part);
}

int CQEvTrackCurveStore::GenerateCurveArray(QClavis const& key, CVisDataArray& curves, CVisDataArray* limits) const {
    curves.Reset();
    if (limits != nullptr)
        limits->Reset();
    const auto track = CurrentTrack(key);
    if (track == ValueMap().end())
        return 0;
    CTriggerStore::CInterval interval;
    int dimension = -1;
    CMeasuringUnit axis;
    if (!TrackAxis(key, interval, dimension, axis))
        return 0;
    curves.YUnit() = axis;
    if (limits != nullptr)
        limits->YUnit() = axis;
    const unsigned i = WriteCurves(track->second.Points(), interval, dimension, curves, limits);
    if (i == 0)
        return 0;
    curves.ArrayCompleted();
    NameArray(key, curves, L"");
    if (limits != nullptr) {
        limits->ArrayCompleted();
        NameArray(key, *limits, L"-lim");
    }
    return static_cast<int>(i);
}

bool CQEvTrackCurveStore::GetCurve(QClavis const& key, int64_t position, CVisDataVector& vector,
                                   float& coordinate) const {
    const auto track = CurrentTrack(key);
    if (track == ValueMap().end())
        return false;
    coordinate = 0.0f;
    CTriggerStore::CInterval interval;
    const int dimension = GetTrackInterval(key, interval);
    if (dimension >= 0)
        coordinate = track_position::Coordinate(interval, position, dimension);
    const auto curve = track->second.find(position);
    return curve != track->second.Points().end() && curve->second.CopyToCurve(&vector);
}

int CQEvTrackCurveStore::GenerateCurveArrayHistory(QClavis const& key, int sequence, CVisDataArray& curves) const {
    curves.Reset();
    const auto entry = AncientValue(KeyOfQuinter(key), sequence);
    if (entry == ValueMapSectionHistory().end() || entry->second.Points().empty())
        return 0;
    CTriggerStore::CInterval interval;
    int dimension = -1;
    CMeasuringUnit axis;
    if (!TrackAxis(key, interval, dimension, axis))
        return 0;
    curves.YUnit() = axis;
    const unsigned i = WriteCurves(entry->second.Points(), interval, dimension, curves, nullptr);
    curves.ArrayCompleted();
    NameArray(key, curves, L"");
    return static_cast<int>(i);
}
