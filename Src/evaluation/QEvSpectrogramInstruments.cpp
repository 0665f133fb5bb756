#include "evaluation/QEvSpectrogramInstruments.h"

#include "evaluation/QEvalHelpers.h"

#include "Bellcove/PrWin.h"
#include "Dunmere/TriggerStore.h"
#include "numeric/VectorStatistics.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <vector>

namespace {

float SchlauchCondense(int method, float const* data, unsigned count, bool logarithmic) {
    float minimum = 0.0f;
    float maximum = 0.0f;
    switch (method) {
    case CSchlauchTool::methodMinimum: DVL::VectorMinMax(data, count, 1, minimum, maximum); return minimum;
    case CSchlauchTool::methodMean: return DVL::VectorMean(data, count, 1);
    case CSchlauchTool::methodLogMean:
        return logarithmic ? DVL::VectorLogMean(data, count, 1) : DVL::VectorMean(data, count, 1);
    case CSchlauchTool::methodLogSum:
        return logarithmic ? DVL::VectorLogSum(data, count, 1) : DVL::VectorRMS(data, count, 1);
    default: DVL::VectorMinMax(data, count, 1, minimum, maximum); return maximum;
    }
}

}  // namespace

// ---- CSchlauchTool ----

CSchlauchTool::CSchlauchTool(CQtParamInstance* params, CQEvValueStore* store)
    : C2ndLevelInstrument(kInstrument, params, store), m_method(0, kInstrument), m_trigger(1, kInstrument),
      m_firstPolygon(10, kInstrument), m_secondPolygon(31, kInstrument), m_sourceInstrument(7, kInstrument),
      m_sourceParameter(8, kInstrument), m_sourceLocation(30, kInstrument) {}

void CSchlauchTool::OnInsertCandidate() {
    C2ndLevelInstrument::OnInsertCandidate();
    m_method.Reset();
    m_trigger.Reset();
    m_firstPolygon.Reset();
    m_secondPolygon.Reset();
    m_sourceInstrument.Reset();
    m_sourceParameter.Reset();
    m_sourceLocation.Reset();
}

bool CSchlauchTool::process(int pass) {
    bool stored = false;
    CQEvTrackCurveStore const& tracks = m_store->TrackCurveStore();
    wchar_t const* name = m_params->InstrumentName(kInstrument);
    for (auto const& [track, item] : tracks.ToValidateMap()) {
        if (item.tag != static_cast<unsigned>(pass))
            continue;
        QClavis const& spectrogram = tracks.QuinterOfKey(track);
        for (QClavis const& key : m_keys) {
            const int id = key.part[4];
            QClavis pattern(key);
            int value = 0;
            bool configured = false;
            for (auto [source, part] :
                 {std::pair{&m_sourceInstrument, 1}, {&m_sourceParameter, 4}, {&m_sourceLocation, 3}})
                if (source->Get(value, id)) {
                    pattern.part[part] = value;
                    configured = true;
                }
            if (!configured || !(pattern & spectrogram))
                continue;
            HoseParams hose;
            hose.Reset();
            m_method.Get(hose.method, id);
            m_trigger.Get(hose.trigger, id);
            m_firstPolygon.Get(hose.firstPolygon, id);
            m_secondPolygon.Get(hose.secondPolygon, id);
            hose.key = key;
            hose.pass = pass;
            const CString text = m_params->FormatClavisText(spectrogram, std::bitset<6>().set());
            if (hose.firstPolygon == -1 || hose.secondPolygon == -1 || hose.method < 1) {
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                              L"%s: invalid IpCalcParams for source %s\n", name, text.GetString());
                continue;
            }
            if (m_params->TriggerId(spectrogram.part[4]) != hose.trigger) {
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                              L"%s: Trigger Id mismatch (%s [%d]) for source %s\n", name,
                              m_params->TriggerName(hose.trigger), hose.trigger, text.GetString());
                continue;
            }
            stored = Compute(spectrogram, item.entry->second, hose) || stored;
        }
    }
    return stored;
}

bool CSchlauchTool::Compute(QClavis const& spectrogram, CQEvTrackCurveStore::Item const& track,
                            HoseParams const& hose) {
    if (QEval::GeneratePolygonCurve(*m_params, hose.firstPolygon, m_first) <= 1 ||
        QEval::GeneratePolygonCurve(*m_params, hose.secondPolygon, m_second) <= 1)
        return false;
    float lo = std::max(m_first.XRange().first, m_second.XRange().first);
    float hi = std::min(m_first.XRange().second, m_second.XRange().second);
    if (!(hi > lo))
        return false;
    CTriggerStore::CInterval interval;
    const int dimension = m_store->TrackCurveStore().GetTrackInterval(spectrogram, interval);
    if (dimension < 0)
        return false;
    lo = std::max(lo, interval.start());
    hi = std::min(hi, interval.stop());
    if (!(hi > lo))
        return false;
    int64_t lower = 0;
    int64_t upper = 0;
    CTriggerStore::cell(interval, static_cast<unsigned>(dimension), lo, lower, true);
    CTriggerStore::cell(interval, static_cast<unsigned>(dimension), hi, upper, true);
    auto const& spectra = track.Points();
    const auto first = spectra.lower_bound(lower);
    const auto last = spectra.lower_bound(upper + 1);
    wchar_t const* name = m_params->InstrumentName(kInstrument);
    const CString text = m_params->FormatClavisText(spectrogram, std::bitset<6>().set());
    if (first == last) {
        PrWin::Output(PrWin::CatParameterDataBase,
                      L"%s für %s: keine Spektrogramm-Daten innerhalb des x-Bereichs des Schlauchs.\n", name,
                      text.GetString());
        return false;
    }
    const unsigned n = first->second.size();
    const float delta = first->second.delta(0);
    const CMeasuringUnit unit = first->second.YUnit();
    const float width = static_cast<float>(n) * delta;
    if (!(width > 0.0f))
        return false;
    bool stored = false;
    for (auto it = first; it != last; ++it) {
        float x = 0.0f;
        if (!CTriggerStore::position(interval, it->first, static_cast<unsigned>(dimension), x))
            continue;
        const float a = m_first.GetValue(x);
        const float b = m_second.GetValue(x);
        const float bandLow = std::max(std::min(a, b), 0.0f);
        const float bandHigh = std::min(std::max(a, b), width);
        const int firstLine = static_cast<int>(bandLow / delta + 0.5f);
        const int lastLine = std::min(static_cast<int>(bandHigh / delta + 0.5f), static_cast<int>(n) - 1);
        float const* data = it->second.CurveData();
        // A spectrum shorter than the first one has no data for the band.
        if (lastLine < firstLine || data == nullptr || static_cast<unsigned>(lastLine) >= it->second.size())
            continue;
        const float value = SchlauchCondense(hose.method, data + firstLine,
                                             static_cast<unsigned>(lastLine - firstLine + 1), unit.is_log());
        m_store->TrackScalarStore().InsertValue(hose.key, it->first, value, unit, track.context(), track.expire(),
                                                static_cast<unsigned>(hose.pass + 1));
        stored = true;
    }
    if (!stored)
        PrWin::Output(PrWin::CatParameterDataBase,
                      L"%s für %s: Schlauch liegt in '%s'-Richtung komplett außerhalb des Spektrogramms.\n", name,
                      text.GetString(), first->second.XUnit(0).prefixunit().GetString());
    return stored;
}

// ---- CCurveTrackDeviation ----

CCurveTrackDeviation::CCurveTrackDeviation(CQtParamInstance* params, CQEvValueStore* store, CQEvLearnStore* learn)
    : C2ndLevelInstrument(kInstrument, params, store), m_sourceInstrument(7, kInstrument),
      m_sourceParameter(8, kInstrument), m_learn(learn) {}

void CCurveTrackDeviation::OnInsertCandidate() {
    C2ndLevelInstrument::OnInsertCandidate();
    m_sourceInstrument.Reset();
    m_sourceParameter.Reset();
}

bool CCurveTrackDeviation::process(int pass) {
    bool stored = false;
    for (QClavis const& key : m_keys) {
        QClavis source(key);
        if (!m_sourceInstrument.Get(source.part[1], key.part[4]) || !m_sourceParameter.Get(source.part[4], key.part[4]))
            continue;
        stored = Compute(key, m_store->TrackCurveStore().KeyOfQuinter(source), pass) || stored;
    }
    return stored;
}

bool CCurveTrackDeviation::Compute(QClavis const& output, QIdx1 const& track, int pass) {
    auto const& waiting = m_store->TrackCurveStore().ToValidateMap();
    const auto listed = waiting.find(track);
    if (listed == waiting.end() || listed->second.tag != static_cast<unsigned>(pass))
        return false;
    CQEvTrackCurveStore::Item const& measured = listed->second.entry->second;
    if (measured.Points().empty())
        return false;
    auto const& learnedTracks = m_learn->LearnedCurveTrack().Map();
    const auto learned = learnedTracks.find(track);
    if (learned == learnedTracks.end())
        return false;
    const unsigned n = measured.Points().begin()->second.size();
    auto m = measured.Points().begin();
    auto l = learned->second.begin();
    float best = 0.0f;
    QEvSigLimitCurve const* bestMeasured = nullptr;
    QEvSigCurve const* bestLearned = nullptr;
    while (m != measured.Points().end() && l != learned->second.end()) {
        if (m->first < l->first) {
            ++m;
            continue;
        }
        if (l->first < m->first) {
            ++l;
            continue;
        }
        QEvSigCurve const& average = l->second.Average();
        float const* data = m->second.CurveData();
        // A learned or measured spectrum of another length cannot be compared line by line.
        if (average.size() != n || m->second.size() != n || data == nullptr) {
            ++m;
            ++l;
            continue;
        }
        float largest = 0.0f;
        for (unsigned i = 0; i < n; ++i)
            largest = std::max(largest, std::fabs(data[i] - average.data()[i]));
        if (largest > best) {
            best = largest;
            bestMeasured = &m->second;
            bestLearned = &average;
        }
        ++m;
        ++l;
    }
    if (bestMeasured == nullptr)
        return false;
    std::vector<float> difference(n);
    for (unsigned i = 0; i < n; ++i)
        difference[i] = bestMeasured->CurveData()[i] - bestLearned->data()[i];
    QEvSigCurve curve(difference.data(), bestMeasured->description());
    curve.SetItemBase(measured);
    m_store->InsertSigCurve(output, curve, static_cast<unsigned>(pass + 1));
    return true;
}
