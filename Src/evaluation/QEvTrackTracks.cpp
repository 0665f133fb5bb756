#include "evaluation/QEvTrackTracks.h"

#include "evaluation/QEvSpecRange.h"
#include "evaluation/QEvTrackRange.h"

#include "Dunmere/QtOrderInterval.h"

#include <cmath>
#include <numbers>

namespace {
constexpr int kTrackTracksOrderTracks = 2001;
constexpr int kTrackTracksIntervals = 10000;
constexpr int kTrackTracksPolygon = 10001;
constexpr int kTrackTracksOrderDomain = 2;
constexpr int kTrackTracksMixedDomain = 3;
}  // namespace

CTrackTracks::CTrackTracks(CQtParamInstance* params, CQEvValueStore* store)
    : C2ndLevelInstrument(kInstrument, params, store), m_sourceParameter(8, kInstrument),
      m_transformation(12, kInstrument),
      m_coefficients{{35, kInstrument}, {36, kInstrument}, {37, kInstrument}, {38, kInstrument}, {39, kInstrument}},
      m_polygonSourceInstrument(7, kTrackTracksPolygon), m_polygonSourceParameter(8, kTrackTracksPolygon),
      m_polygonId(10, kTrackTracksPolygon), m_intervalSourceInstrument(7, kTrackTracksIntervals),
      m_intervalSourceParameter(8, kTrackTracksIntervals), m_intervalXStart(5, kTrackTracksIntervals),
      m_intervalXEnd(6, kTrackTracksIntervals) {}

void CTrackTracks::OnInsertCandidate() {
    C2ndLevelInstrument::OnInsertCandidate();
    m_sourceParameter.Reset();
    m_transformation.Reset();
    for (auto& source : m_coefficients)
        source.Reset();
    m_polygonSourceInstrument.Reset();
    m_polygonSourceParameter.Reset();
    m_polygonId.Reset();
    m_intervalSourceInstrument.Reset();
    m_intervalSourceParameter.Reset();
    m_intervalXStart.Reset();
    m_intervalXEnd.Reset();
}

bool CTrackTracks::process(int pass) {
    bool stored = false;
    for (QClavis const& key : m_keys) {
        const int id = key.part[4];
        int sourceParameter = -1;
        if (!m_sourceParameter.Get(sourceParameter, id)) {
            QInstrumentFrame::Report(*m_params, L"CTrackTracks::process(): No source instrument parameter for", key);
            continue;
        }
        const auto parameter = m_params->InstrumentParam().find(QIdx1(sourceParameter));
        if (parameter == m_params->InstrumentParam().end()) {
            QInstrumentFrame::Report(*m_params, L"CTrackTracks::process(): No source instrument for", key);
            continue;
        }
        int transformation = 0;
        if (!m_transformation.Get(transformation, id)) {
            QInstrumentFrame::Report(*m_params, L"CTrackTracks::process(): No transformation defined for", key);
            continue;
        }
        QClavis source(key);
        source.part[1] = parameter->second.InstrumentId;
        source.part[4] = sourceParameter;
        stored = TracksFromTrack(pass, key, source, transformation) || stored;
    }
    return stored;
}

bool CTrackTracks::TracksFromTrack(int pass, QClavis const& output, QClavis const& sourceKey, int transformation) {
    QClavis adjusted(sourceKey);
    const QIdx1 track = TrackTable(output, adjusted, transformation);
    CQEvTrackScalarStore const& tracks = m_store->TrackScalarStore();
    const auto listed = tracks.ToValidateMap().find(track);
    if (track.part[0] < 0 || listed == tracks.ToValidateMap().end() ||
        listed->second.tag != static_cast<unsigned>(pass))
        return false;
    QInstrumentFrame::Source source;
    source.dimension = tracks.GetTrackInterval(adjusted, source.interval);
    source.track = &listed->second.entry->second;
    if (source.dimension < 0) {
        QInstrumentFrame::Report(*m_params, L"CTrackTracks::TracksFromTrack(): Can't deduce Trigger dimension for",
                                 output);
        return false;
    }
    const int trigger = m_params->TriggerId(output.part[4]);
    if (trigger != -1 && trigger != m_params->TriggerId(adjusted.part[4])) {
        QInstrumentFrame::Report(*m_params, L"CTrackTracks::TracksFromTrack(): Incompatible Triggers for", output);
        return false;
    }
    switch (transformation) {
    case trSingleIntegration:
    case trDoubleIntegration: return Integration(pass, output, sourceKey, source, transformation);
    case trPressure: return Presolt(pass, output, source);
    case trReference:
        if (sourceKey.part[1] == kTrackTracksIntervals)
            return ReferenceInterval(pass, output, sourceKey, source);
        if (sourceKey.part[1] == kTrackTracksPolygon)
            return ReferencePolygon(pass, output, sourceKey, source);
        break;
    default: break;
    }
    CString text;
    text.Format(L"QSvTrackEval::TracksFromTrack(): Invalid transformation '%d' for", transformation);
    QInstrumentFrame::Report(*m_params, text.GetString(), output);
    return false;
}

QIdx1 CTrackTracks::TrackTable(QClavis const& output, QClavis& source, int transformation) {
    static const QIdx1 kNone(-1);
    if (transformation == trPressure) {
        source.part[5] = -1;
        QClavis end(source);
        end.part[4] += 1;
        auto const& table = m_params->IpParamAndStore();
        const auto first = table.lower_bound(source);
        const auto last = table.lower_bound(end);
        if (first == last || std::next(first) != last) {
            QInstrumentFrame::Report(*m_params, L"CTrackTracks::TrackTable(): Can not deduce source track for", output);
            return kNone;
        }
        source.part[5] = first->first.part[5];
    } else if (transformation == trReference) {
        const int id = source.part[4];
        if (source.part[1] == kTrackTracksIntervals) {
            if (!m_intervalSourceInstrument.Get(source.part[1], id) ||
                !m_intervalSourceParameter.Get(source.part[4], id)) {
                QInstrumentFrame::Report(*m_params, L"CTrackTracks::TrackTable(): No IpSvTrackInterval for", output);
                return kNone;
            }
        } else if (source.part[1] == kTrackTracksPolygon) {
            if (!m_polygonSourceInstrument.Get(source.part[1], id) ||
                !m_polygonSourceParameter.Get(source.part[4], id)) {
                QInstrumentFrame::Report(*m_params, L"CTrackTracks::TrackTable(): No IpSvTrackPolygon for", output);
                return kNone;
            }
        } else {
            QInstrumentFrame::Report(*m_params, L"CTrackTracks::TrackTable(): Mode 'Reference' not supported for",
                                     output);
            return kNone;
        }
    }
    return m_store->TrackScalarStore().KeyOfQuinter(source);
}

bool CTrackTracks::Integration(int pass, QClavis const& output, QClavis const& sourceKey,
                               QInstrumentFrame::Source const& source, int times) {
    auto report = [&](wchar_t const* text) {
        QInstrumentFrame::Report(*m_params, text, output);
        return false;
    };
    if (sourceKey.part[1] != kTrackTracksOrderTracks)
        return report(L"CTrackTracks::Integration(): Can only process order tracks for");
    CMeasuringUnit const& trackUnit = source.track->Unit();
    if (trackUnit.unit() != CMeasuringUnit::muAcceleration || trackUnit.power() != 1)
        return report(L"CTrackTracks::Integration(): Can only process tracks in 'm/s²' for");
    CMeasuringUnit unit(trackUnit);
    unit.unit(times == trSingleIntegration ? CMeasuringUnit::muMetrePerSecond : CMeasuringUnit::muMetre);
    const auto bands = m_params->SpecIntervalRange(static_cast<unsigned>(sourceKey.part[4]));
    if (bands.first == bands.second)
        return false;
    const int domain = CQEvSpecRange::Domain(bands.first->second);
    if (domain == kTrackTracksMixedDomain)
        return report(L"CTrackTracks::Integration(): Not a pure order/frequency domain definition for");
    if (std::next(bands.first) != bands.second)
        return report(L"CTrackTracks::Integration(): More than one spectral band defined for");
    const auto entry = m_params->IpSvOfSpec().find(QIdx1(sourceKey.part[4]));
    if (entry == m_params->IpSvOfSpec().end())
        return false;
    const int reference = entry->second.reference != -1 ? entry->second.reference : output.part[3];
    CQtSpecInterval calculator(*m_params);
    calculator.LoadTransformParams(sourceKey.part[0], output.part[3], reference);
    float lower = 0.0f;
    float upper = 0.0f;
    const auto range = calculator.FrequencyRange(bands.first->second, 0.0f, 0.0f, lower, upper);
    if (range == CQtSpecInterval::range_beyond_spectrum)
        return false;
    if (range != CQtSpecInterval::range_ok)
        return report(L"CTrackTracks::Integration(): parameter error for");
    const auto trigger = m_params->TriggerParam().find(
        QIdx3(sourceKey.part[0], m_params->TriggerId(sourceKey.part[4]), source.dimension + 1));
    if (trigger == m_params->TriggerParam().end())
        return false;
    const int signal = trigger->second.SignalId;
    const auto property = m_params->AppSignalProperty().find(QIdx1(signal));
    if (property == m_params->AppSignalProperty().end())
        return report(L"CTrackTracks::Integration(): Speed track x-dim not found for");
    const unsigned axis = property->second.Unit().unit();
    if (axis != CMeasuringUnit::muHertz && axis != CMeasuringUnit::muRpm)
        return report(L"CTrackTracks::Integration(): Speed track x-dim should be Hz or Rpm");
    if (domain == kTrackTracksOrderDomain && m_params->RotorSpeedSourceAppId(sourceKey.part[0], reference) != signal)
        return report(L"CTrackTracks::Integration(): Speed source doesn't fit trigger source for");
    const float u = axis == CMeasuringUnit::muHertz ? 1.0f : 60.0f;
    const float w = u / (2.0f * std::numbers::pi_v<float> * (lower + upper) / 2.0f);
    const float weight = times == trSingleIntegration ? w : w * w;
    const float m = static_cast<float>(times);
    QInstrumentFrame::TrackWriter writer(*m_store, output, pass);
    for (auto const& [position, point] : source.track->Points()) {
        const float x = domain != kTrackTracksOrderDomain ? 1.0f : QInstrumentFrame::Reference(source, position);
        const float value = unit.is_log() ? point.Value + 20.0f * std::log10(weight) - 20.0f * m * std::log10(x)
                                          : point.Value * std::pow(w / x, m);
        writer.Put(position, value, unit, point);
    }
    return !source.track->Points().empty();
}

bool CTrackTracks::Presolt(int pass, QClavis const& output, QInstrumentFrame::Source const& source) {
    float c[5];
    for (int i = 0; i < 5; ++i)
        if (!m_coefficients[i].Get(c[i], output.part[4]))
            c[i] = kPressureDefaults[i];
    if (!(source.track->Unit() == CMeasuringUnit(CMeasuringUnit::muCelsius, 0, 1, 1.0f, 0))) {
        QInstrumentFrame::Report(*m_params, L"CTrackTracks::Presolt(): Source signal not measured in '°C' for", output);
        return false;
    }
    const auto target = m_params->AppSignalProperty().find(QIdx1(output.part[5]));
    if (target == m_params->AppSignalProperty().end()) {
        QInstrumentFrame::Report(*m_params, L"CTrackTracks::Presolt(): Target sensor not found", output);
        return false;
    }
    const CMeasuringUnit unit = target->second.Unit();
    const float toBar = unit.scale_to(CMeasuringUnit(CMeasuringUnit::muBar, 0, 1, 1.0f, 0));
    if (toBar == 0.0f) {
        QInstrumentFrame::Report(*m_params, L"CTrackTracks::Presolt(): Target signal not a pressure for", output);
        return false;
    }
    const float factor = 1.0f / toBar;
    QInstrumentFrame::TrackWriter writer(*m_store, output, pass);
    for (auto const& [position, point] : source.track->Points()) {
        const float x = QInstrumentFrame::Reference(source, position) * 0.001f;
        const float t = point.Value;
        writer.Put(position, (c[0] + c[1] * x + c[2] * t + c[3] * x * x + c[4] * x * t) * factor, unit, point);
    }
    return !source.track->Points().empty();
}

bool CTrackTracks::ReferencePolygon(int pass, QClavis const& output, QClavis const& sourceKey,
                                    QInstrumentFrame::Source const& source) {
    if (sourceKey.part[1] != kTrackTracksPolygon) {
        QInstrumentFrame::Report(
            *m_params, L"CTrackTracks::ReferencePolygon(): Source signal not generated by 'track polygon'", output);
        return false;
    }
    int polygonId = -1;
    if (!m_polygonId.Get(polygonId, sourceKey.part[4])) {
        QInstrumentFrame::Report(*m_params, L"CTrackTracks::ReferencePolygon(): Reference polygon ID not found",
                                 output);
        return false;
    }
    const std::vector<CVPoint> polygon = QInstrumentFrame::PolygonPoints(*m_params, polygonId);
    if (polygon.empty())
        return false;
    auto cellOf = [&](float x) { return QInstrumentFrame::CellIndex(source, QInstrumentFrame::Cell(source, x)); };
    QInstrumentFrame::TrackWriter writer(*m_store, output, pass);
    for (size_t s = 0; s + 1 < polygon.size(); ++s) {
        const int64_t c0 = cellOf(polygon[s].x);
        const int64_t c1 = cellOf(polygon[s + 1].x);
        const float slope = c0 == c1 ? 0.0f : (polygon[s + 1].y - polygon[s].y) / static_cast<float>(c1 - c0);
        const auto [first, last] = QInstrumentFrame::Points(*source.track, QInstrumentFrame::CellPosition(source, c0),
                                                            QInstrumentFrame::CellPosition(source, c1));
        for (auto it = first; it != last; ++it)
            writer.Put(it->first,
                       static_cast<float>(QInstrumentFrame::CellIndex(source, it->first) - c0) * slope + polygon[s].y,
                       source.track->Unit(), it->second);
    }
    return !source.track->Points().empty();
}

bool CTrackTracks::ReferenceInterval(int pass, QClavis const& output, QClavis const& sourceKey,
                                     QInstrumentFrame::Source const& source) {
    if (sourceKey.part[1] != kTrackTracksIntervals) {
        QInstrumentFrame::Report(
            *m_params, L"CTrackTracks::ReferenceInterval(): Source signal not generated by 'track interval'", output);
        return false;
    }
    float xStart = 0.0f;
    float xEnd = 0.0f;
    if (!m_intervalXStart.Get(xStart, sourceKey.part[4]) || !m_intervalXEnd.Get(xEnd, sourceKey.part[4]))
        return false;
    const int64_t c0 = QInstrumentFrame::CellIndex(source, QInstrumentFrame::Cell(source, xStart));
    const int64_t c1 = QInstrumentFrame::CellIndex(source, QInstrumentFrame::Cell(source, xEnd));
    auto const& points = source.track->Points();
    if (points.empty())
        return false;
    // A range running backwards or holding no point has no mean to store.
    if (c1 < c0) {
        QInstrumentFrame::Report(*m_params, L"CTrackTracks::ReferenceInterval(): x start above x end for", output);
        return false;
    }
    const auto [first, last] = QInstrumentFrame::Points(*source.track, QInstrumentFrame::CellPosition(source, c0),
                                                        QInstrumentFrame::CellPosition(source, c1));
    if (first == last) {
        QInstrumentFrame::Report(*m_params,
                                 L"CTrackTracks::ReferenceInterval(): No points in the reference interval for", output);
        return false;
    }
    const float mean = TrackRangeMean(first, last);
    QInstrumentFrame::TrackWriter writer(*m_store, output, pass);
    // Without a point there the track's own context and expiry are taken.
    auto itemAt = [&](int64_t cell) -> QValueStoreItemBase const& {
        const auto at = points.lower_bound(QInstrumentFrame::CellPosition(source, cell));
        return at != points.end() ? static_cast<QValueStoreItemBase const&>(at->second)
                                  : static_cast<QValueStoreItemBase const&>(*source.track);
    };
    writer.Put(QInstrumentFrame::CellPosition(source, c0 - 1), mean, source.track->Unit(), itemAt(c0));
    writer.Put(QInstrumentFrame::CellPosition(source, c1 - 1), mean, source.track->Unit(), itemAt(c1 + 1));
    return true;
}
