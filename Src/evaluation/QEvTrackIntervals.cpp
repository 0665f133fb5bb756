#include "evaluation/QEvTrackIntervals.h"

#include "evaluation/QEvSpecRange.h"
#include "evaluation/QEvTrackRange.h"

#include "Dunmere/QtOrderInterval.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr int kTrackIntervalsTrackTracks = 11000;
constexpr int kTrackIntervalsOrderDomain = 2;
}  // namespace

CTrackIntervals::CTrackIntervals(CQtParamInstance* params, CQEvValueStore* store)
    : C2ndLevelInstrument(kInstrument, params, store), m_calculation(0, kInstrument), m_special(33, kInstrument),
      m_xStart(5, kInstrument), m_xEnd(6, kInstrument), m_sourceInstrument(7, kInstrument),
      m_sourceParameter(8, kInstrument), m_trackTracksSource(8, kTrackIntervalsTrackTracks) {}

void CTrackIntervals::OnInsertCandidate() {
    C2ndLevelInstrument::OnInsertCandidate();
    m_calculation.Reset();
    m_special.Reset();
    m_xStart.Reset();
    m_xEnd.Reset();
    m_sourceInstrument.Reset();
    m_sourceParameter.Reset();
    m_trackTracksSource.Reset();
}

bool CTrackIntervals::process(int pass) {
    bool stored = false;
    for (QClavis const& key : m_keys) {
        const int id = key.part[4];
        IntervalRequest request;
        if (!m_calculation.Get(request.calculation, id) || !m_xStart.Get(request.xStart, id) ||
            !m_xEnd.Get(request.xEnd, id) || !m_sourceInstrument.Get(request.sourceInstrument, id) ||
            !m_sourceParameter.Get(request.sourceParameter, id)) {
            QInstrumentFrame::Report(
                *m_params, L"CTrackIntervals::ExtractSingleValuesFromTrackIntervals(): Missing calc parameters for",
                key);
            continue;
        }
        if (!m_special.Get(request.special, id))
            request.special = specialStandard;
        QClavis source(key);
        source.part[1] = request.sourceInstrument;
        source.part[4] = request.sourceParameter;
        // An unknown kind concerns this key only; the keys after it are still calculated.
        if (request.special < specialStandard || request.special > specialMaximumLevel) {
            QInstrumentFrame::Report(
                *m_params, L"CTrackIntervals::ExtractSingleValuesFromTrackIntervals(): Unknown special calculation for",
                key);
            continue;
        }
        if (request.special == specialMeanLevel || request.special == specialMaximumLevel) {
            int interval = -1;
            if (!m_trackTracksSource.Get(interval, source.part[4]))
                interval = -1;
            request.bandCentre = SpecIntervalCentre(source, interval);
        }
        stored = EvaluateSvOfInterval(pass, request, key, source) || stored;
    }
    return stored;
}

bool CTrackIntervals::EvaluateSvOfInterval(int pass, IntervalRequest const& request, QClavis const& output,
                                           QClavis const& sourceKey) {
    QInstrumentFrame::Source source;
    if (!QInstrumentFrame::ChangedTrack(*m_store, sourceKey, pass, source))
        return false;
    const float lo = std::min(request.xStart, request.xEnd);
    const float hi = std::max(request.xStart, request.xEnd);
    const auto [first, last] =
        QInstrumentFrame::Points(*source.track, QInstrumentFrame::Cell(source, lo), QInstrumentFrame::Cell(source, hi));
    if (first == last)
        return false;
    // A band whose bounds cannot be computed has no centre to place the levels by.
    if ((request.special == specialMeanLevel || request.special == specialMaximumLevel) &&
        std::isnan(request.bandCentre)) {
        QInstrumentFrame::Report(*m_params, L"CTrackIntervals::EvaluateSvOfInterval(): No band centre for", output);
        return false;
    }
    float value = 0.0f;
    float position = (lo + hi) * 0.5f;
    switch (request.special) {
    case specialStandard:
        switch (request.calculation) {
        case calcMinimum: {
            const auto at = TrackRangeMinimum(first, last);
            value = at->second.Value;
            position = QInstrumentFrame::Reference(source, at->first);
            break;
        }
        case calcMaximum: {
            const auto at = TrackRangeMaximum(first, last);
            value = at->second.Value;
            position = QInstrumentFrame::Reference(source, at->first);
            break;
        }
        case calcAverage: value = TrackRangeMean(first, last); break;
        case calcLogAverage: value = TrackRangeEnergeticMean(first, last); break;
        // No value rather than a 0 that would be judged as measured.
        case calcSum:
            QInstrumentFrame::Report(
                *m_params, L"CTrackIntervals::EvaluateSvOfInterval(): Calculation mode 'Sum' not available for",
                output);
            return false;
        case calcLogSum:
            QInstrumentFrame::Report(
                *m_params, L"CTrackIntervals::EvaluateSvOfInterval(): Calculation mode 'LogSum' not available for",
                output);
            return false;
        default:
            QInstrumentFrame::Report(*m_params,
                                     L"CTrackIntervals::EvaluateSvOfInterval(): Unknown calculation mode for", output);
            return false;
        }
        break;
    case specialMedian:
    case specialQuantile95:
    case specialQuantile90: {
        const float q = request.special == specialMedian ? 0.5f : request.special == specialQuantile95 ? 0.95f : 0.9f;
        const float fraction = request.calculation == calcMinimum ? 1.0f - q : q;
        value = TrackRangeQuantile(first, last, fraction, m_scratch);
        break;
    }
    case specialMeanLevel:
        value = TrackRangeMean(first, last) + 40.0f * std::log10(2.0f * std::numbers::pi_v<float> * 1000.0f);
        position = 60.0f * 1000.0f / request.bandCentre;
        break;
    case specialMaximumLevel:
        value = TrackRangeMaximum(first, last)->second.Value +
                40.0f * std::log10(2.0f * std::numbers::pi_v<float> * (3000.0f / 60.0f) * request.bandCentre);
        position = 3000.0f;
        break;
    default: return false;
    }
    QInstrumentFrame::StoreSingle(*m_store, output, value, position, *source.track, pass);
    return true;
}

float CTrackIntervals::SpecIntervalCentre(QClavis const& key, int interval) const {
    if (interval < 0)
        return 0.0f;
    const auto bands = m_params->SpecIntervalRange(static_cast<unsigned>(interval));
    if (bands.first == bands.second || CQEvSpecRange::Domain(bands.first->second) != kTrackIntervalsOrderDomain)
        return 0.0f;
    const auto entry = m_params->IpSvOfSpec().find(QIdx1(interval));
    if (entry == m_params->IpSvOfSpec().end())
        return 0.0f;
    const int reference = entry->second.reference != -1 ? entry->second.reference : key.part[3];
    CQtSpecInterval calculator(*m_params);
    calculator.LoadTransformParams(key.part[0], key.part[3], reference);
    float lower = 0.0f;
    float upper = 0.0f;
    if (calculator.FrequencyRange(bands.first->second, 0.0f, 0.0f, lower, upper) != CQtSpecInterval::range_ok)
        return std::numeric_limits<float>::quiet_NaN();
    return (lower + upper) / 2.0f;
}
