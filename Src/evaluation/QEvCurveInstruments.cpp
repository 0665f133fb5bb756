#include "evaluation/QEvCurveInstruments.h"

#include "evaluation/QEvInstrumentFrame.h"
#include "evaluation/QEvSpecRange.h"
#include "evaluation/QEvalHelpers.h"

#include "Bellcove/PrWin.h"
#include "numeric/ExtremeSearch.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Calls compute(key, curve, pass + 1) for every spectrum of the instrument that arrived in the pass.
template <class Compute>
bool CurveInstrumentSpectra(CQEvValueStore& store, int instrument, int pass, Compute&& compute) {
    bool stored = false;
    for (auto const& [key, item] : store.FinalCurveStore().ToValidateMap())
        if (item.tag == static_cast<unsigned>(pass) && key.part[1] == instrument)
            stored = compute(key, item.entry->second, static_cast<unsigned>(pass + 1)) || stored;
    return stored;
}

// The output keys of the spectrum's base mode and channel.
std::pair<std::set<QClavis>::const_iterator, std::set<QClavis>::const_iterator>
CurveInstrumentKeys(std::set<QClavis> const& keys, int instrument, QClavis const& spectrum) {
    const int mode = CQtParamInstance::VirtMode2BaseMode(spectrum.part[0]);
    return {keys.lower_bound(QClavis(mode, instrument, spectrum.part[2], 0, 0, 0)),
            keys.lower_bound(QClavis(mode, instrument, spectrum.part[2] + 1, 0, 0, 0))};
}

void CurveInstrumentStore(CQEvValueStore& store, QClavis key, QClavis const& spectrum, float value, float position,
                          CMeasuringUnit const& unit, QValueStoreItemBase const& item, unsigned level) {
    key.part[0] = spectrum.part[0];
    QEvStoreSValue single(value, position, QVInstrumentParam::evalNone, 0.0f, 0.0f);
    single.SetItemBase(item);
    store.InsertSValue(key, single, unit, level);
}

// The line at x (not below 0), at most n: beyond the data nothing is visited.
unsigned CurveDeviationLine(float x, float delta, unsigned n) {
    const float line = x / delta;
    return line < static_cast<float>(n) ? static_cast<unsigned>(line) : n;
}

// The polygon from x 0 on, line by line: visit(line, polygon value) for the lines from the
// polygon's start up to its end or the data's. False with fewer than two usable points.
template <class Visit>
bool CurveDeviationWalk(std::vector<CVPoint> const& polygon, unsigned n, float delta, Visit&& visit) {
    size_t start = 0;
    while (start + 1 < polygon.size() && polygon[start].x < 0.0f && polygon[start + 1].x < 0.0f)
        ++start;
    if (polygon.size() - start < 2)
        return false;
    CVPoint a = polygon[start];
    CVPoint b = polygon[start + 1];
    size_t next = start + 2;
    // A vertical step has no slope: its value is the first point's.
    auto slopeOf = [](CVPoint const& p, CVPoint const& q) { return q.x != p.x ? (q.y - p.y) / (q.x - p.x) : 0.0f; };
    float slope = slopeOf(a, b);
    if (a.x < 0.0f) {
        a.y += (0.0f - a.x) * slope;
        a.x = 0.0f;
    }
    const unsigned first = CurveDeviationLine(a.x, delta, n);
    float x = static_cast<float>(first) * delta;
    for (unsigned i = first; i < n; ++i) {
        while (x > b.x) {
            if (next == polygon.size())
                return true;
            a = b;
            b = polygon[next++];
            slope = slopeOf(a, b);
        }
        visit(i, (x - a.x) * slope + a.y);
        x += delta;
    }
    return true;
}

}  // namespace

// ---- CCurveDeviation ----

CCurveDeviation::CCurveDeviation(CQtParamInstance* params, CQEvValueStore* store, CQEvLearnStore* learn)
    : C2ndLevelInstrument(kInstrument, params, store), m_learn(learn), m_calculation(9, kInstrument),
      m_polygon(10, kInstrument), m_offset(14, kInstrument), m_sigma(15, kInstrument) {}

void CCurveDeviation::OnInsertCandidate() {
    C2ndLevelInstrument::OnInsertCandidate();
    m_calculation.Reset();
    m_polygon.Reset();
    m_offset.Reset();
    m_sigma.Reset();
}

bool CCurveDeviation::process(int pass) {
    return CurveInstrumentSpectra(*m_store, kSpectrumInstrument, pass,
                                  [this](QClavis const& key, QEvSigLimitCurve const& curve, unsigned level) {
                                      return ExtractSpectralDifference(key, curve, level);
                                  });
}

float CCurveDeviation::PolygonArea(std::vector<CVPoint> const& polygon, float const* data, unsigned n, float delta,
                                   bool above) {
    float sum = 0.0f;
    CurveDeviationWalk(polygon, n, delta, [&](unsigned i, float p) {
        // A line that is not a finite number leaves the area undefined.
        const float d = above ? data[i] - p : p - data[i];
        sum += std::isfinite(data[i]) ? std::max(d, 0.0f) : std::numeric_limits<float>::quiet_NaN();
    });
    return sum;
}

bool CCurveDeviation::PolygonExtreme(std::vector<CVPoint> const& polygon, float const* data, unsigned n, float delta,
                                     bool maximum, float& value, float& position) {
    // A start below x 0 or a single point leaves no range.
    if (polygon.size() < 2 || polygon[0].x < 0.0f)
        return false;
    const unsigned first = CurveDeviationLine(polygon[0].x, delta, n);
    float bound = polygon[1].x;
    size_t next = 2;
    float extreme = maximum ? -FLT_MAX : FLT_MAX;
    float at = 0.0f;
    bool visited = false;
    float x = static_cast<float>(first) * delta;
    for (unsigned i = first; i < n; ++i, x += delta) {
        bool inside = true;
        while (x > bound) {
            if (next == polygon.size()) {
                inside = false;
                break;
            }
            bound = polygon[next++].x;
        }
        if (!inside)
            break;
        visited = true;
        // A line that is not a finite number is the extreme: no finite value may hide it.
        if (!std::isfinite(data[i])) {
            extreme = data[i];
            at = x;
            break;
        }
        if (maximum ? data[i] > extreme : data[i] < extreme) {
            extreme = data[i];
            at = x;
        }
    }
    if (!visited)
        return false;
    value = extreme;
    position = at;
    return true;
}

bool CCurveDeviation::Chimney(QClavis const& output, QClavis const& spectrum, QEvSigLimitCurve const& curve,
                              std::vector<CVPoint> const& polygon, float offset, float sigma, float& value) const {
    if (!curve.YUnit().is_log())
        return false;
    auto const& learned = m_learn->LearnedSigCurveMap();
    const auto found = learned.find(spectrum);
    if (found == learned.end())
        return false;
    const auto [base, valid] = m_learn->NrOfBaseLearn(output);
    if (!valid || found->second.LearnCount < base)
        return false;
    QEvSigCurve const& average = found->second.Average();
    QEvSigCurve const& squares = found->second.SqAverage();
    const unsigned n = curve.size();
    // A learned curve of another length cannot be laid over the spectrum.
    if (average.size() != n || squares.size() != n || n == 0)
        return false;
    float const* d = curve.CurveData();
    float const* m = average.data();
    float const* q = squares.data();
    const float reference = curve.YUnit().logref();
    float sum = 0.0f;
    CurveDeviationWalk(polygon, n, curve.delta(0), [&](unsigned i, float w) {
        const float variance = q[i] - m[i] * m[i];
        float t = sigma != 0.0f && variance > 0.0f ? sigma * std::sqrt(variance) : 0.0f;
        t += offset;
        const float upper = m[i] + t;
        const float lower = m[i] - t;
        const float u = d[i] > upper ? std::pow(10.0f, upper * 0.05f) : 0.0f;
        const float l = lower > d[i] ? std::pow(10.0f, lower * 0.05f) : 0.0f;
        const float level = u != 0.0f || l != 0.0f ? std::pow(10.0f, d[i] * 0.05f) : 0.0f;
        const float excessUp = u != 0.0f ? (level - u) * reference : 0.0f;
        const float excessDown = l != 0.0f ? (l - level) * reference : 0.0f;
        sum += std::isfinite(d[i]) ? w * excessDown * excessDown + w * excessUp * excessUp
                                   : std::numeric_limits<float>::quiet_NaN();
    });
    value = std::sqrt(sum);
    return true;
}

bool CCurveDeviation::ExtractSpectralDifference(QClavis const& spectrum, QEvSigLimitCurve const& curve,
                                                unsigned level) {
    bool stored = false;
    const auto [first, last] = CurveInstrumentKeys(m_keys, m_instrument, spectrum);
    for (auto it = first; it != last; ++it) {
        QClavis const& key = *it;
        const int id = key.part[4];
        int calculation = 0;
        int polygonId = -1;
        float offset = 0.0f;
        float sigma = 0.0f;
        if (!m_calculation.Get(calculation, id) || !m_polygon.Get(polygonId, id) || !m_offset.Get(offset, id) ||
            !m_sigma.Get(sigma, id)) {
            QInstrumentFrame::Report(*m_params, L"CCurveDeviation::ExtractSpectralDifference(): parameter error for",
                                     spectrum);
            continue;
        }
        if (polygonId == -1 || key.part[5] != spectrum.part[5])
            continue;
        if ((m_params->ChannelResamplingType(key.part[2]) & 1u) != 0 &&
            m_params->OrderSource2Rotor(key.part[0], key.part[3]) != spectrum.part[3])
            continue;
        const std::vector<CVPoint> polygon = QInstrumentFrame::PolygonPoints(*m_params, polygonId);
        float const* data = curve.CurveData();
        const unsigned n = data != nullptr ? curve.size() : 0;
        const float delta = curve.delta(0);
        // Lines without a spacing cannot be placed under the polygon.
        if (n != 0 && !(std::isfinite(delta) && delta > 0.0f)) {
            QInstrumentFrame::Report(*m_params,
                                     L"CCurveDeviation::ExtractSpectralDifference(): spectrum without line spacing for",
                                     spectrum);
            continue;
        }
        float value = 0.0f;
        float position = 0.0f;
        switch (calculation) {
        case calcAreaAbove: value = PolygonArea(polygon, data, n, delta, true); break;
        case calcAreaBelow: value = PolygonArea(polygon, data, n, delta, false); break;
        case calcMeanAbove:
        case calcMeanBelow:
            // An empty spectrum has no width to average over.
            if (n == 0)
                continue;
            value =
                PolygonArea(polygon, data, n, delta, calculation == calcMeanAbove) / (static_cast<float>(n) * delta);
            break;
        case calcChimney:
            if (!Chimney(key, spectrum, curve, polygon, offset, sigma, value))
                continue;
            break;
        case calcMinimum:
        case calcMaximum:
            if (!PolygonExtreme(polygon, data, n, delta, calculation == calcMaximum, value, position))
                continue;
            break;
        default:
            PrWin::Output(L"CCurveDeviation::process() -- unknown calculation requested\n", PrWin::CatParameterDataBase,
                          PrWin::StyleWarning);
            continue;
        }
        // A value that is not a finite number is stored: its evaluation enters it as a violation.
        CurveInstrumentStore(*m_store, key, spectrum, value, position, curve.YUnit(), curve, level);
        stored = true;
    }
    return stored;
}

// ---- CCurveIntervals ----

CCurveIntervals::CCurveIntervals(int instrument, CQtParamInstance* params, CQEvValueStore* store)
    : C2ndLevelInstrument(instrument, params, store),
      m_spectrumInstrument(instrument == CQEvSpecRange::kHatOfOrders ? 2700 : 2500), m_source(8, instrument) {}

void CCurveIntervals::OnInsertCandidate() {
    C2ndLevelInstrument::OnInsertCandidate();
    m_source.Reset();
}

bool CCurveIntervals::process(int pass) {
    return CurveInstrumentSpectra(*m_store, m_spectrumInstrument, pass,
                                  [this](QClavis const& key, QEvSigLimitCurve const& curve, unsigned level) {
                                      return Compute(key, curve, level);
                                  });
}

bool CCurveIntervals::Compute(QClavis const& spectrum, QEvSigLimitCurve const& curve, unsigned level) {
    bool stored = false;
    CQEvSpecRange ranges(*m_params);
    const auto [first, last] = CurveInstrumentKeys(m_keys, m_instrument, spectrum);
    for (auto it = first; it != last; ++it) {
        QClavis const& key = *it;
        int source = -1;
        if (m_source.Get(source, key.part[4]) && source != spectrum.part[4])
            continue;
        const auto [match, hat] = QEval::SpectralHatMatches(*m_params, key, spectrum);
        if (match != QEval::shmMatch)
            continue;
        QClavis hatKey(key);
        if (hat->second.reference != -1)
            hatKey.part[3] = hat->second.reference;
        float value = 0.0f;
        float position = 0.0f;
        if (!ranges.SingleValueOfSpectrum(spectrum, hatKey, hat->second.interpretation, curve, value, position))
            continue;
        CurveInstrumentStore(*m_store, key, spectrum, value, position, curve.YUnit(), curve, level);
        stored = true;
    }
    return stored;
}

// ---- CCurveFirstMax ----

CCurveFirstMax::CCurveFirstMax(CQtParamInstance* params, CQEvValueStore* store)
    : C2ndLevelInstrument(kInstrument, params, store), m_source(8, kInstrument) {}

void CCurveFirstMax::OnInsertCandidate() {
    C2ndLevelInstrument::OnInsertCandidate();
    m_source.Reset();
}

bool CCurveFirstMax::process(int pass) {
    return CurveInstrumentSpectra(*m_store, kSpectrumInstrument, pass,
                                  [this](QClavis const& key, QEvSigLimitCurve const& curve, unsigned level) {
                                      return Compute(key, curve, level);
                                  });
}

bool CCurveFirstMax::Compute(QClavis const& spectrum, QEvSigLimitCurve const& curve, unsigned level) {
    bool stored = false;
    float const* data = curve.CurveData();
    const float delta = curve.delta(0);
    if (data == nullptr || !(delta > 0.0f))
        return false;
    for (QClavis const& key : m_keys) {
        if (key.part[5] != spectrum.part[5] || key.part[0] != spectrum.part[0] || key.part[3] != spectrum.part[3] ||
            key.part[2] != spectrum.part[2])
            continue;
        int source = -1;
        if (m_source.Get(source, key.part[4]) && source != spectrum.part[4])
            continue;
        const unsigned start = static_cast<unsigned>(31.0f / delta);
        const unsigned line = numeric::FirstHarmonicDetector(data, curve.size(), start, 5, 0.6);
        const QEvStoreSValue value(static_cast<float>(line) * delta, 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f);
        m_store->InsertSValue(key, value, curve.XUnit(0), level);
        stored = true;
    }
    return stored;
}
