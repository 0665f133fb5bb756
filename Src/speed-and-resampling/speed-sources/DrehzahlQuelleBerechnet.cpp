#include "speed-and-resampling/speed-sources/DrehzahlQuelleBerechnet.h"

#include "Sibrant/Signal.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CDrehzahlQuelleBerechnet, CDrehzahlQuelleBasis)

CDrehzahlQuelleBerechnet::CDrehzahlQuelleBerechnet() = default;

CDrehzahlQuelleBerechnet::~CDrehzahlQuelleBerechnet() { varnock::ForgetWindow(*this); }

void CDrehzahlQuelleBerechnet::Lookup(lookup::mode mode) {
    CDrehzahlQuelleBasis::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    SBerechnetSettings s = m_pending.Get();
    CString const sources = Key(L"-Quellen");
    sea->LookupInt(mode, sources, s.source1, 0);
    sea->LookupInt(mode, sources, s.source2, 1);
    sea->LookupInt(mode, sources, s.location1, 2);
    sea->LookupInt(mode, sources, s.location2, 3);
    sea->LookupFloat(mode, sources, s.factor1, 4);
    sea->LookupFloat(mode, sources, s.factor2, 5);
    sea->LookupBool(mode, Key(L"-Optionen"), s.difference, 0);
    if (mode != lookup::write)
        SetSettings(s);
}

void CDrehzahlQuelleBerechnet::SetSettings(SBerechnetSettings const& settings) {
    m_pending.Set(settings);
    RequestRestart();
}

void CDrehzahlQuelleBerechnet::OpenSettingsDialog() {
    if (CurrentUserLevel() <= 1)
        return;
    varnock::ToggleWindow(*this);
}

void CDrehzahlQuelleBerechnet::ReadModeTables(int mode) {
    CDrehzahlQuelleBasis::ReadModeTables(mode);
    m_reported = false;
    if (mode == -1)
        return;
    CQtParamInstance params(nullptr);
    bool const verbose = Verbose();
    if (verbose)
        PrWin::Output(PrWin::CatDebugging, L"%s in %s:\n", UserIfName().GetString(), params.ModeName(mode));
    auto location = [&](int id, int& source, float& ratio, wchar_t const* format) {
        if (id == -1)
            return;
        source = params.SpeedInfoOfRotor(mode, id);
        ratio = params.RotorFrequencyRelativeToSpeedSourceRotor(mode, id);
        if (verbose)
            PrWin::Output(PrWin::CatDebugging, format, params.LocationName(id), id,
                          params.ApplicationSignalName(source), source);
    };
    location(m_work.location1, m_work.source1, m_ratio1, L"\tLocation 1 '%s' [%d]: Dz-Quelle %s [%d]\n");
    location(m_work.location2, m_work.source2, m_ratio2, L"\tLocation 2 '%s' [%d]: Dz-Quelle %s [%d]\n");
    if (verbose)
        PrWin::Output(PrWin::CatDebugging,
                      L"\t=> Ratio 1 = %5.2f, Faktor 1 = %5.2f;  Ratio 2 = %5.2f, Faktor 2 = %5.2f\n",
                      static_cast<double>(m_ratio1), static_cast<double>(m_work.factor1), static_cast<double>(m_ratio2),
                      static_cast<double>(m_work.factor2));
}

void CDrehzahlQuelleBerechnet::Restart() {
    m_work = m_pending.Get();
    ReadModeTables(m_mode);
    m_output.Reset();
    m_output.entries().reserve(m_blockSamples / std::max(1u, m_step) + 1);
    m_output.SetSignalId(AppSignal());
    m_output.SetTimeBase(m_sampleRate);
    if (m_work.difference) {
        m_work.factor1 = 1.0f;
        m_work.factor2 = -1.0f;
    }
    m_currentSpeed = 0.0f;
    if (m_blockSamples > 0)
        m_step = std::min(m_step, m_blockSamples);
    m_refresh.store(false);
}

void CDrehzahlQuelleBerechnet::ProcessSignal(CSignalBase& signal, CTrain& train) {
    m_currentSpeed = 0.0f;
    m_blockSamples = varnock::BlockLength(signal);
    if (signal.id() != m_lastSignalId || RefreshDue()) {
        InitFromSignal(signal);
        Restart();
    }
    if (AppSignal() == -1 || m_work.source1 == -1 || m_work.source2 == -1 || m_blockSamples == 0)
        return;
    CDzPulsListe const* input1 = varnock::FindSpeedList(train, m_work.source1, true, m_buffer1);
    CDzPulsListe const* input2 = varnock::FindSpeedList(train, m_work.source2, true, m_buffer2);
    if (input1 == nullptr || input2 == nullptr) {
        if (m_reported)
            return;
        CQtParamInstance params(nullptr);
        PrWin::Style const style = Verbose() ? PrWin::StyleStandard : PrWin::StyleLine;
        if (input1 == nullptr && input2 == nullptr)
            PrWin::Output(PrWin::CatDebugging, style, L"%s: input speeds for %s and %s not fount in data stream.\n",
                          UserIfName().GetString(), params.ApplicationSignalName(m_work.source1),
                          params.ApplicationSignalName(m_work.source2));
        else
            PrWin::Output(PrWin::CatDebugging, style, L"%s: input speed for %s not fount in data stream.\n",
                          UserIfName().GetString(),
                          params.ApplicationSignalName(input2 == nullptr ? m_work.source2 : m_work.source1));
        m_reported = true;
        return;
    }
    CombineSpeeds(*input1, *input2);
    m_currentSpeed = m_output.CalcAverPulsF(m_sampleRate);
    train.couple(m_output);
    AccumulateDisplay(static_cast<float>(m_blockSamples) * signal.description().X(0).delta());
    ExportSpeed(m_output, signal);
}

bool CDrehzahlQuelleBerechnet::TakeScaled(CDzPulsListe const& input, float w) {
    if (w == 0.0f) {
        m_output.Reset();
        return false;
    }
    m_output.CopyPulsList(input);
    m_output.Scale(w);
    return true;
}

void CDrehzahlQuelleBerechnet::CombineSpeeds(CDzPulsListe const& input1, CDzPulsListe const& input2) {
    float const w1 = input1.ReverseFactor() * m_work.factor1 * m_ratio1;
    float const w2 = input2.ReverseFactor() * m_work.factor2 * m_ratio2;
    m_output.SetEmpty();
    bool direction = true;
    if (input1.SignalId() == input2.SignalId() && m_ratio1 == m_ratio2) {
        direction = TakeScaled(input1, (m_work.factor1 + m_work.factor2) * input1.ReverseFactor() * m_ratio1);
    } else if (input1.empty()) {
        direction = TakeScaled(input2, w2);
    } else if (input2.empty()) {
        direction = TakeScaled(input1, w1);
    } else if (w1 != 0.0f && w2 != 0.0f) {
        unsigned p = 0;
        for (; p + m_step <= m_blockSamples; p += m_step) {
            float const t1 = input1.LocalRevTime(p, m_step);
            float const t2 = input2.LocalRevTime(p, m_step);
            // Speeds rather than times: a standing input adds nothing, and equal speeds in a
            // difference give speed 0 (revolution time 0) instead of a division by zero.
            float const sum = (t1 != 0.0f ? w1 / t1 : 0.0f) + (t2 != 0.0f ? w2 / t2 : 0.0f);
            float const l = sum != 0.0f && std::isfinite(sum) ? 1.0f / sum : 0.0f;
            m_output.AddEntry(m_step, std::fabs(l));
            if (l != 0.0f)
                m_output.ReverseFactor(l);
        }
        m_output.CompletePulsList(m_blockSamples - p);
    } else if (w1 == 0.0f && w2 == 0.0f) {
        m_output.Reset();
        direction = false;
    } else if (w1 == 0.0f) {
        direction = TakeScaled(input2, w2);
    } else {
        direction = TakeScaled(input1, w1);
    }
    if (direction)
        m_direction = m_output.ReverseFactor();
}
