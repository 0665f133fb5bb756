#include "evaluation/QEvEvalShop.h"

#include "evaluation/QEvalHelpers.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cmath>
#include <vector>

CQEvEvalShop::CQEvEvalShop(CQtParamInstance const& instance, CQEvValueStore& values, CResultShop& results,
                           CQEvLearnStore& learn)
    : m_instance(instance), m_values(values), m_results(results), m_spec(instance, values, results, learn) {}

int CQEvEvalShop::Evaluate() {
    int count = EvaluateSValueLimits();
    count += EvaluateScalarTrackLimits();
    count += m_spec.Evaluate();
    count += EvaluateCurveTrackLimits();
    return count;
}

int CQEvEvalShop::OnInsertCandidate() {
    m_spec.OnInsertCandidate();
    return 0;
}

namespace {

// A point without a limit side meets no limit.
bool EvalShopPointComparable(QEvStoreTrackPoint const& p) {
    const bool upper = (p.LimitState & 2) != 0;
    const bool lower = (p.LimitState & 1) != 0;
    if (!upper && !lower)
        return true;
    return std::isfinite(p.Value) && !(upper && std::isnan(p.UpperLimit)) && !(lower && std::isnan(p.LowerLimit));
}

// The side such a point is entered against: its only one, or of both the upper one unless the
// value is minus infinity.
bool EvalShopNotComparableUpper(QEvStoreTrackPoint const& p) {
    if ((p.LimitState & 2) == 0)
        return false;
    return (p.LimitState & 1) == 0 || !(std::isinf(p.Value) && p.Value < 0.0f);
}

}  // namespace

bool CQEvEvalShop::ErrorCode(QClavis const& key, int& code) const {
    QClavis base = key;
    base.part[0] = CQtParamInstance::VirtMode2BaseMode(base.part[0]);
    const auto param = m_instance.IpParamAndStore().find(base);
    if (param == m_instance.IpParamAndStore().end()) {
        PrWin::Output(
            QEval::FormatClavisMessage(L"Not evaluated: the quantity has no error code.", m_instance, key).GetString(),
            PrWin::CatParameterDataBase, PrWin::StyleLine);
        return false;
    }
    code = param->second.ErrorCode;
    return true;
}

unsigned CQEvEvalShop::TrackInterval(CQEvTrackStoreBase const& store, QClavis const& key,
                                     CTriggerStore::CInterval& interval, wchar_t const* who) const {
    const int dimension = store.GetTrackInterval(key, interval);
    if (dimension >= 0)
        return static_cast<unsigned>(dimension);
    wchar_t const* trigger = m_instance.TriggerName(m_instance.TriggerId(key.part[4]));
    CString message(who);
    message += L": No parameters found for trigger '";
    message += trigger != nullptr ? trigger : L"";
    message += L"' and quantity with clavis '";
    message += m_instance.FormatClavisText(key, std::bitset<6>().set());
    message += L"'\n";
    PrWin::Output(message.GetString(), PrWin::CatParameterDataBase, PrWin::StyleLine);
    interval = CTriggerStore::CInterval(0.0f, 1.0f, 0, true);
    return 0;
}

template <class LimitTable>
bool CQEvEvalShop::StartTrack(LimitTable const& limits, CQEvTrackStoreBase const& store, QIdx1 const& track,
                              wchar_t const* who, TrackStart& start) const {
    start.key = store.QuinterOfKey(track);
    const auto limit = limits.find(start.key);
    if (limit == limits.end() || limit->second.EvalOn != 1)
        return false;
    if (m_results.MeasurementRepetitionClearsErrors())
        m_results.DeleteErrorEntry(start.key);
    start.dimension = TrackInterval(store, start.key, start.interval, who);
    return ErrorCode(start.key, start.code);
}

int CQEvEvalShop::EvaluateSValueLimits() {
    auto const& limits = m_instance.LimSValue();
    int count = 0;
    for (auto const& [key, item] : m_values.FinalScalarStore().ToValidateMap()) {
        QEvStoreSValue const& value = item.entry->second;
        if (item.tag == 0 || value.LimitState == QVInstrumentParam::evalNone)
            continue;
        const auto limit = limits.find(key);
        if (limit == limits.end() || limit->second.EvalOn != 1)
            continue;
        if (m_results.MeasurementRepetitionClearsErrors())
            m_results.DeleteErrorEntry(key);
        float d = value.Limit - value.Value;
        if (value.LimitState != QVInstrumentParam::evalUpper)
            d = -d;
        const bool comparable = QEval::Comparable(value.Value, value.Limit);
        if (comparable && !(d < 0.0f))
            continue;
        int code = 0;
        if (!ErrorCode(key, code))
            continue;
        if (!comparable)
            QEval::ReportNotComparable(m_instance, key, value.Value, value.Limit, value.Position);
        m_results.AddErrorEntry(key, code, value.Value, value.Limit, value.Reference, value.Position);
        ++count;
    }
    return count;
}

int CQEvEvalShop::EvaluateScalarTrackLimits() {
    CQEvTrackScalarStore const& store = m_values.TrackScalarStore();
    int count = 0;
    for (auto const& [track, item] : store.ToValidateMap()) {
        if (item.tag == 0)
            continue;
        TrackStart start;
        if (!StartTrack(m_instance.LimCValue(), store, track, L"CQEvEvalShop::EvaluateScalarTrackLimits()", start))
            continue;
        auto const& [key, interval, dimension, code] = start;
        auto const& points = item.entry->second.Points();
        auto positionOf = [&interval = interval, dimension = dimension](int64_t cell) {
            float position = 0.0f;
            CTriggerStore::position(interval, cell, dimension, position);
            return position;
        };
        for (auto it = points.begin(); it != points.end();) {
            QEvStoreTrackPoint const& first = it->second;
            if (!EvalShopPointComparable(first)) {
                // One entry for the run of such points, at its first.
                const bool upper = EvalShopNotComparableUpper(first);
                const int entryCode = upper && first.LimitState == QVInstrumentParam::evalInterval ? code + 1 : code;
                const float limit = upper ? first.UpperLimit : first.LowerLimit;
                const float position = positionOf(it->first);
                QEval::ReportNotComparable(m_instance, key, first.Value, limit, position);
                m_results.AddErrorEntry(key, entryCode, first.Value, limit, first.Reference, position);
                ++count;
                while (it != points.end() && !EvalShopPointComparable(it->second))
                    ++it;
                continue;
            }
            const bool upperSide = (first.LimitState & 2) != 0;
            const bool lowerSide = (first.LimitState & 1) != 0;
            const bool upperRun = upperSide && first.Value - first.UpperLimit > 0.0f;
            const bool lowerRun = !upperRun && lowerSide && first.LowerLimit - first.Value > 0.0f;
            if (!upperRun && !lowerRun) {
                ++it;
                continue;
            }
            auto excess = [upperRun](QEvStoreTrackPoint const& p) {
                return upperRun ? p.Value - p.UpperLimit : p.LowerLimit - p.Value;
            };
            auto peak = it;
            float best = excess(first);
            for (++it; it != points.end() && EvalShopPointComparable(it->second) && !(excess(it->second) < 0.0f); ++it)
                if (excess(it->second) > best) {
                    best = excess(it->second);
                    peak = it;
                }
            QEvStoreTrackPoint const& p = peak->second;
            int entryCode = code;
            float entryLimit = 0.0f;
            if ((p.LimitState & 1) != 0 && p.LowerLimit > p.Value)
                entryLimit = p.LowerLimit;
            if ((p.LimitState & 2) != 0 && p.Value > p.UpperLimit) {
                entryLimit = p.UpperLimit;
                if (p.LimitState == QVInstrumentParam::evalInterval)
                    entryCode = code + 1;
            }
            m_results.AddErrorEntry(key, entryCode, p.Value, entryLimit, p.Reference, positionOf(peak->first));
            ++count;
        }
    }
    return count;
}

namespace {

// One spectral line over the points of a curve track.
struct EvalShopLineState {
    float excess = 0.0f;
    QValueStoreTrackItem<QEvSigLimitCurve>::PointMap::const_iterator point;
    unsigned runStart = 0;
    unsigned peakLine = 0;
    unsigned runEnd = 0;
    float previousExcess = 0.0f;
    bool report = false;
};

}  // namespace

int CQEvEvalShop::EvaluateCurveTrackLimits() {
    CQEvTrackCurveStore const& store = m_values.TrackCurveStore();
    int count = 0;
    for (auto const& [track, item] : store.ToValidateMap()) {
        if (item.tag == 0)
            continue;
        TrackStart start;
        if (!StartTrack(m_instance.LimArea(), store, track, L"CQEvEvalShop::EvaluateCurveTrackLimits()", start))
            continue;
        auto const& [key, interval, dimension, code] = start;
        auto const& points = item.entry->second.Points();
        if (points.empty())
            continue;
        const unsigned n = points.begin()->second.size();
        std::vector<EvalShopLineState> lines(n);
        for (auto& line : lines)
            line.point = points.begin();
        bool atStart = true;
        for (auto current = points.begin(); current != points.end(); ++current) {
            QEvSigLimitCurve const& curve = current->second;
            if (atStart && curve.LimitState() == QVInstrumentParam::evalNone)
                break;
            atStart = false;
            // Points of another number of lines cannot be set against the others.
            if (curve.size() != n || n == 0)
                continue;
            const bool last = std::next(current) == points.end();
            float const* values = curve.CurveData();
            float const* limitValues = curve.LimitData();
            const bool lower = curve.LimitState() == QVInstrumentParam::evalLower;
            float position = 0.0f;
            CTriggerStore::position(interval, current->first, dimension, position);
            // Lines that cannot be set against their limit are entered on their own, one entry per
            // run of adjacent ones, and end the runs of the exceeding lines.
            for (unsigned i = 0; i < n; ++i) {
                if (QEval::Comparable(values[i], limitValues[i]) ||
                    (i > 0 && !QEval::Comparable(values[i - 1], limitValues[i - 1])))
                    continue;
                QEval::ReportNotComparable(m_instance, key, values[i], limitValues[i], position);
                m_results.AddErrorEntry(key, code, values[i], limitValues[i], 0.0f, position);
                ++count;
            }
            for (unsigned i = 0; i < n; ++i) {
                float x = lower ? limitValues[i] - values[i] : values[i] - limitValues[i];
                if (!QEval::Comparable(values[i], limitValues[i]))
                    x = 0.0f;
                if (x > lines[i].excess) {
                    lines[i].excess = x;
                    lines[i].point = current;
                } else if (x <= 0.0f) {
                    lines[i].excess = 0.0f;
                }
            }
            // Runs of adjacent exceeding lines take their peak.
            for (unsigned i = 0; i < n;) {
                if (!(lines[i].excess > 0.0f)) {
                    ++i;
                    continue;
                }
                unsigned end = i;
                unsigned peak = i;
                for (; end < n && lines[end].excess > 0.0f; ++end)
                    if (lines[end].excess > lines[peak].excess)
                        peak = end;
                const unsigned peakIndex = lines[peak].point == current ? peak : lines[peak].peakLine;
                const float excess = lines[peak].excess;
                const auto point = lines[peak].point;
                for (unsigned k = i; k < end; ++k) {
                    lines[k].excess = excess;
                    lines[k].point = point;
                    lines[k].runStart = i;
                    lines[k].peakLine = peakIndex;
                    lines[k].runEnd = end;
                }
                i = end;
            }
            // Runs that ended with this point, and at the last point the open ones.
            bool reported = false;
            bool continued = false;
            for (unsigned i = 0; i < n;) {
                EvalShopLineState& line = lines[i];
                const bool before = line.previousExcess > 0.0f;
                const bool now = line.excess > 0.0f;
                if (before && !now) {
                    if (continued) {
                        ++i;
                        continue;
                    }
                    unsigned k = i + 1;
                    while (k < line.runEnd && k < n && !(lines[k].excess > 0.0f))
                        ++k;
                    if (k >= line.runEnd || k >= n) {
                        line.report = true;
                        reported = true;
                        i = std::max(line.runEnd, i + 1);
                    } else {
                        continued = true;
                        i = std::max(lines[k].runEnd, i + 1);
                    }
                    continue;
                }
                continued = before && now;
                if (now && !continued)
                    for (unsigned k = i + 1; k < line.runEnd && k < n; ++k)
                        if (lines[k].previousExcess > 0.0f && lines[k].excess > 0.0f) {
                            continued = true;
                            break;
                        }
                if (now) {
                    if (last) {
                        line.report = true;
                        reported = true;
                    }
                    i = std::max(line.runEnd, i + 1);
                    continue;
                }
                ++i;
            }
            for (auto& line : lines)
                line.previousExcess = line.excess;
            if (!reported)
                continue;
            for (auto& line : lines) {
                if (!line.report)
                    continue;
                line.report = false;
                QEvSigLimitCurve const& peakCurve = line.point->second;
                float position = 0.0f;
                CTriggerStore::position(interval, line.point->first, dimension, position);
                if (line.peakLine >= peakCurve.size())
                    continue;
                m_results.AddErrorEntry(key, code, peakCurve.CurveData()[line.peakLine],
                                        peakCurve.LimitData()[line.peakLine], 0.0f, position);
                ++count;
            }
            atStart = true;
        }
    }
    return count;
}
