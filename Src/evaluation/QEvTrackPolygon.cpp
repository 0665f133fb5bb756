#include "evaluation/QEvTrackPolygon.h"

#include "Bellcove/PrWin.h"

#include <cfloat>
#include <cmath>

namespace QSvTrackEval {

PolygonDeviation::PolygonDeviation(int kind)
    : interpretation(kind), sign(kind == 1 || kind == 11 || kind == 14 ? -1.0f : 1.0f),
      extreme(kind == 8 ? FLT_MAX : -FLT_MAX) {}

// A point whose value or deviation is not finite leaves no figure of the interval that could
// pass: the first one becomes the extreme and the largest deviation, at its cell, and every sum
// takes it on either side.
void PolygonDeviation::Add(float value, float polygon, int64_t cell) {
    if (!std::isfinite(value)) {
        if (std::isfinite(extreme)) {
            extreme = value;
            extremeCell = cell;
        }
    } else if (std::isfinite(extreme) &&
               (interpretation == 8 ? value < extreme : interpretation == 9 && value > extreme)) {
        extreme = value;
        extremeCell = cell;
    }
    const float d = value - polygon;
    all += d * d;
    if (!std::isfinite(d)) {
        below += d * d;
        above += d * d;
        clipped += std::fabs(d);
        if (std::isfinite(largest)) {
            largest = std::fabs(d);
            largestCell = cell;
        }
        return;
    }
    if (d < 0.0f)
        below += d * d;
    else
        above += d * d;
    float c = d * sign;
    if (c <= 0.0f)
        c = 0.0f;
    if (c > largest) {
        largest = c;
        largestCell = cell;
    }
    clipped += c;
}

int PolygonDeviation::AddGap(std::vector<Segment> const& segments, TrackPoint const& a, TrackPoint const& b) {
    // A polygon running backwards brings points out of order: nothing lies between them.
    if (b.cell <= a.cell + 1)
        return 0;
    const float slope = (b.value - a.value) / static_cast<float>(b.cell - a.cell);
    int added = 0;
    for (int64_t k = 1, cell = a.cell + 1; cell != b.cell; ++k, ++cell) {
        auto segment = segments.begin();
        for (auto it = segments.begin(); it != segments.end(); ++it)
            if (it->start <= cell)
                segment = it;
        const float polygon = static_cast<float>(cell - segment->start) * segment->slope + segment->value;
        Add(a.value + static_cast<float>(k) * slope, polygon, cell);
        ++added;
    }
    return added;
}

bool KnownInterpretation(int interpretation) { return interpretation >= 1 && interpretation <= 14; }

int EvalTrackPolygon(CQtParamInstance const& params, PolygonRequest const& request,
                     QInstrumentFrame::Source const& source, QEvStoreSValue& value) {
    const std::vector<CVPoint> polygon = QInstrumentFrame::PolygonPoints(params, request.polygon);
    if (polygon.size() < 2)
        return -1;
    auto cellOf = [&](float x) { return QInstrumentFrame::CellIndex(source, QInstrumentFrame::Cell(source, x)); };
    auto const& points = source.track->Points();
    const float step = source.interval.step();
    PolygonDeviation deviation(request.interpretation);
    std::vector<Segment> segments;
    int n = 0;
    bool havePrevious = false;
    TrackPoint previous;
    for (size_t s = 0; s + 1 < polygon.size(); ++s) {
        CVPoint const& p0 = polygon[s];
        CVPoint const& p1 = polygon[s + 1];
        const int64_t c0 = cellOf(p0.x);
        const int64_t c1 = cellOf(p1.x);
        const float xs = source.interval.start() + static_cast<float>(c0) * step;
        const float slope = c0 == c1 ? 0.0f : (p1.y - p0.y) / (p1.x - p0.x);
        const float offset = (xs - p0.x) * slope;
        segments.push_back({c0, p0.y + offset, step * slope});
        const int64_t from = havePrevious ? c0 + 1 : c0;
        const auto [first, last] = QInstrumentFrame::Points(*source.track, QInstrumentFrame::CellPosition(source, from),
                                                            QInstrumentFrame::CellPosition(source, c1));
        for (auto it = first; it != last; ++it) {
            const TrackPoint point{QInstrumentFrame::CellIndex(source, it->first), it->second.Value};
            deviation.Add(point.value, static_cast<float>(point.cell - c0) * step * slope + p0.y + offset, point.cell);
            ++n;
            if (havePrevious)
                n += deviation.AddGap(segments, previous, point);
            previous = point;
            havePrevious = true;
        }
    }
    int width = 0;
    if (n > 0) {
        const auto firstPoint = points.lower_bound(QInstrumentFrame::CellPosition(source, cellOf(polygon.front().x)));
        auto lastPoint = points.lower_bound(QInstrumentFrame::CellPosition(source, cellOf(polygon.back().x) + 1));
        if (firstPoint != points.end() && lastPoint != points.begin()) {
            --lastPoint;
            width = static_cast<int>(QInstrumentFrame::CellIndex(source, lastPoint->first) -
                                     QInstrumentFrame::CellIndex(source, firstPoint->first) + 1);
        }
    }
    const float count = static_cast<float>(n);
    auto reference = [&](int64_t cell) {
        return QInstrumentFrame::Reference(source, QInstrumentFrame::CellPosition(source, cell));
    };
    value.Value = 0.0f;
    value.Position = 0.0f;
    switch (request.interpretation) {
    case 1:
    case 2:
        value.Value = deviation.largest;
        value.Position = deviation.largestCell >= 0 ? reference(deviation.largestCell) : 0.0f;
        break;
    case 3:
    case 4: value.Value = static_cast<float>(width) * deviation.clipped / count; break;
    case 5: value.Value = std::sqrt((deviation.below + deviation.above) / count); break;
    case 6: value.Value = std::sqrt(deviation.above / count); break;
    case 7: value.Value = std::sqrt(deviation.below / count); break;
    case 8:
    case 9:
        value.Value = deviation.extreme;
        value.Position = deviation.extremeCell >= 0 ? reference(deviation.extremeCell) : 0.0f;
        break;
    case 10:
    case 11: value.Value = step * deviation.clipped * static_cast<float>(width) / count; break;
    case 12: value.Value = deviation.all / count; break;
    case 13:
    case 14: value.Value = deviation.clipped / count; break;
    default:
        PrWin::Output(L"QSvTrackEval::EvalTrackPolygon() -- unknown calculation requested\n",
                      PrWin::CatParameterDataBase, PrWin::StyleWarning);
        break;
    }
    return n;
}

}  // namespace QSvTrackEval

CTrackPolygon::CTrackPolygon(CQtParamInstance* params, CQEvValueStore* store)
    : C2ndLevelInstrument(kInstrument, params, store), m_sourceParameter(8, kInstrument),
      m_interpretation(9, kInstrument), m_polygon(10, kInstrument) {}

void CTrackPolygon::OnInsertCandidate() {
    C2ndLevelInstrument::OnInsertCandidate();
    m_sourceParameter.Reset();
    m_interpretation.Reset();
    m_polygon.Reset();
}

bool CTrackPolygon::process(int pass) {
    bool stored = false;
    for (QClavis const& key : m_keys) {
        const int id = key.part[4];
        if (m_params->InstrumentParam().find(QIdx1(id)) == m_params->InstrumentParam().end()) {
            QInstrumentFrame::Report(*m_params, L"CTrackPolygon::process(): No Instrument Parameters for", key);
            continue;
        }
        QSvTrackEval::PolygonRequest request;
        const auto entry = m_params->IpTrackPolygon().find(key);
        if (entry != m_params->IpTrackPolygon().end()) {
            request.interpretation = entry->second.CalcMode;
            request.sourceParameter = entry->second.TrackParameter;
            request.polygon = entry->second.PolygonId;
        } else if (!m_sourceParameter.Get(request.sourceParameter, id) ||
                   !m_interpretation.Get(request.interpretation, id) || !m_polygon.Get(request.polygon, id)) {
            QInstrumentFrame::Report(*m_params, L"CTrackPolygon::process(): No IpSvTrackPolygon for", key);
            continue;
        }
        QClavis source(key);
        source.part[4] = request.sourceParameter;
        source.part[1] = m_params->InstrumentParameterToInstrument(request.sourceParameter);
        if (m_store->TrackScalarStore().KeyOfQuinter(source).part[0] < 0)
            continue;
        stored = EvaluateSvOfInterval(pass, request, key, source) || stored;
    }
    return stored;
}

bool CTrackPolygon::EvaluateSvOfInterval(int pass, QSvTrackEval::PolygonRequest const& request, QClavis const& output,
                                         QClavis const& sourceKey) {
    QInstrumentFrame::Source source;
    if (!QInstrumentFrame::ChangedTrack(*m_store, sourceKey, pass, source))
        return false;
    QEvStoreSValue value;
    const int n = QSvTrackEval::EvalTrackPolygon(*m_params, request, source, value);
    if (n < 0) {
        QInstrumentFrame::Report(*m_params, L"QSvTrackEval::EvaluateSvOfInterval(): No polygon defined for", output);
        return false;
    }
    // An unknown interpretation leaves no value that could be judged as measured.
    if (n == 0 || !QSvTrackEval::KnownInterpretation(request.interpretation))
        return false;
    QInstrumentFrame::StoreSingle(*m_store, output, value.Value, value.Position, *source.track, pass);
    return true;
}
