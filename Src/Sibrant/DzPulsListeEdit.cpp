// Editing and export of pulse lists: delaying across blocks, the once-per-gap form, completing
// the last interval, scaling, per-sample speed curves and the diagnostic print.

#include "Sibrant/DzPulsListe.h"

#include "Bellcove/PrWin.h"
#include "numeric/VectorOps.h"

#include <algorithm>

void CDzPulsListe::ShiftPulses(unsigned int shift, unsigned int blockLength, CDzPulsListe& rest) {
    if (shift == 0 || &rest == this)
        return;
    size_t n = m_entries.size();
    size_t const r = rest.m_entries.size();
    if (m_tailState != 0) {
        if (n <= 1 && r == 0)
            return;
        if (n > 0 && m_entries.back().IsFiller()) {
            m_entries.pop_back();
            --n;
        }
    }
    m_entries.insert(m_entries.begin(), rest.m_entries.begin(), rest.m_entries.end());
    if (n > 0) {
        int64_t first = static_cast<int64_t>(m_entries[r].NrSamples()) + shift;
        for (size_t i = 0; i < r; ++i)
            first -= m_entries[i].NrSamples();
        m_entries[r].SetNrSamples(static_cast<uint32_t>(std::max<int64_t>(first, 0)));
    }
    RecomputePositions();

    size_t const total = m_entries.size();
    size_t k = 0;
    while (k < total && static_cast<uint64_t>(m_entries[k].SamplePos()) + m_entries[k].NrSamples() <= blockLength)
        ++k;
    rest.SetEmpty();
    if (k < total) {
        rest.m_entries.assign(m_entries.begin() + static_cast<std::ptrdiff_t>(k), m_entries.end());
        PulsEntry& carried = rest.m_entries.front();
        if (carried.SamplePos() < blockLength)
            carried.SetNrSamples(carried.NrSamples() - (blockLength - carried.SamplePos()));
        m_entries.resize(k);
    }
    if (k == 0) {
        AppendFiller(blockLength);
        m_entries.back().SetSamplePos(0);
        m_tailState = 1;
        return;
    }
    PulsEntry const& last = m_entries.back();
    uint32_t const end = last.SamplePos() + last.NrSamples();
    uint32_t const gap = blockLength > end ? blockLength - end : 0;
    m_tailState = gap > 0 ? 1 : 0;
    if (gap > 0) {
        AppendFiller(gap);
        m_entries.back().SetSamplePos(blockLength - gap);
    }
}

void CDzPulsListe::ReduceToPostGap(CDzPulsListe const& source) {
    if (&source == this)
        return;
    SetEmpty();
    m_pulsesPerRev = 1.0f;
    m_blockLength = source.m_blockLength;
    m_reverseFactor = source.m_reverseFactor;
    m_associatedListId = source.m_associatedListId;
    m_timeBase = source.m_timeBase;
    if (source.NrRealPulses() == 0) {
        m_lastPulsValue = source.m_lastPulsValue;
        AppendFiller(source.m_blockLength);
        m_tailState = 1;
        return;
    }
    uint32_t rest = source.m_blockLength;
    uint32_t accumulated = 0;
    float weighted = 0.0f;
    for (PulsEntry const& e : source.m_entries) {
        if (e.IsFiller())
            continue;
        uint32_t const joint = accumulated + e.NrSamples();
        if (joint > 0)
            weighted = (static_cast<float>(accumulated) * weighted + static_cast<float>(e.NrSamples()) * e.Value()) /
                       static_cast<float>(joint);
        accumulated = joint;
        if (e.IsGapCorrected()) {
            PulsEntry& made = AddEntry(accumulated, weighted);
            made.SetGapCorrected(true);
            made.SetHiFlank(e.IsHiFlank());
            rest = rest > accumulated ? rest - accumulated : 0;
            accumulated = 0;
        }
    }
    if (accumulated > 0)
        m_lastPulsValue = weighted;
    CompletePulsList(rest);
}

void CDzPulsListe::AdjustLastPulse(CDzPulsListe const& next) {
    if (m_tailState != 1)
        return;
    if (!m_entries.empty() && !next.m_entries.empty()) {
        m_entries.back().SetValue(next.m_entries.front().Value());
        m_entries.back().SetHiFlank(next.m_entries.front().IsHiFlank());
    }
    m_tailState = 2;
}

void CDzPulsListe::Scale(float factor) {
    if (factor < 0.0f) {
        m_reverseFactor = -m_reverseFactor;
        factor = -factor;
    }
    for (PulsEntry& e : m_entries)
        e.SetValue(e.Value() / factor);
    m_averPulsValue /= factor;
    m_lastPulsValue /= factor;
    m_mean *= factor;
}

bool CDzPulsListe::AnalogExport(float* out, unsigned int stride, bool rpm) const {
    if (m_entries.empty() || out == nullptr)
        return false;
    float const k = rpm ? m_timeBase * 60.0f : m_timeBase;
    size_t at = 0;
    for (PulsEntry const& e : m_entries) {
        DVL::SetConstant(out + at * stride, e.NrSamples(), stride, k / e.Value());
        at += e.NrSamples();
    }
    return true;
}

void CDzPulsListe::DebugOutput(wchar_t const* title, unsigned int count) const {
    if (title)
        PrWin::Output(PrWin::CatDebugging, L"%s\n", title);
    if (m_entries.empty()) {
        PrWin::Output(PrWin::CatDebugging, L"(keine Pulse)\n");
        return;
    }
    int64_t const n = static_cast<int64_t>(m_entries.size());
    uint32_t cumulative = 0;
    for (int64_t i = 0; i < n; ++i) {
        PulsEntry const& e = m_entries[static_cast<size_t>(i)];
        cumulative += e.NrSamples();
        if (!(i < count || i > n - static_cast<int64_t>(count)))
            continue;
        PrWin::Output(PrWin::CatDebugging, L"%3d [%4d]: %7.2f = %4.1f UpM, nrSmp: %4d   %c%c%c\n", static_cast<int>(i),
                      static_cast<int>(cumulative), static_cast<double>(e.Value()),
                      static_cast<double>(60.0f * m_timeBase / e.Value()), static_cast<int>(e.NrSamples()),
                      e.IsHiFlank() ? L'\u2191' : L'\u2193', e.IsGapCorrected() ? L'\u221F' : L' ',
                      e.IsFiller() ? L'f' : L' ');
    }
}
