/*
 * Detects the pulses of a base speed channel block by block and writes test signals into the
 * samples: zero marks into the base channel and a drawn camshaft signal into a second one. The
 * main thread puts settings into m_pending and raises m_restartPending; the worker takes them over
 * in Restart at its next block, which also rebuilds the flank table. Pulse count, cycle angle and
 * mark state live on between blocks, so marks and cycles may span them. Speed and measured levels
 * return to the main thread as parameter packets.
 */
#include "speed-and-resampling/speed-sources/DrehNullpulsTestGenerator.h"

#include "speed-and-resampling/FueGroeBasis.h"

#include "numeric/VectorOps.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CDrehNullpulsTestGenerator, CProcModuleBase)

CDrehNullpulsTestGenerator::CDrehNullpulsTestGenerator() : CProcModuleBase(input_required) { own_dialog = true; }

CDrehNullpulsTestGenerator::~CDrehNullpulsTestGenerator() { varnock::ForgetWindow(*this); }

void CDrehNullpulsTestGenerator::OnPopupDialog() { varnock::ToggleWindow(*this); }

void CDrehNullpulsTestGenerator::LookupParams(int mode) {
    CProcModuleBase::LookupParams(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    SNullpulsGeneratorSettings s = m_pending.Get();
    unsigned const previousCamPulses = s.camPulses;
    float const previousOffset = s.offset;
    CString const name(Name());
    CString const sources = name + L"-Quellen";
    CString const detection = name + L"-Erfassung";
    CString const pattern = name + L"-Spezifikation";
    sea->LookupInt(mode, sources, s.baseSignal, 0);
    sea->LookupInt(mode, sources, s.generatedSignal, 1);
    sea->LookupBool(mode, sources, s.active, 2);
    sea->LookupInt(mode, detection, s.pulses, 0);
    sea->LookupFloat(mode, detection, s.lower, 1);
    sea->LookupFloat(mode, detection, s.upper, 2);
    sea->LookupInt(mode, detection, s.camPulses, 3);
    sea->LookupInt(mode, pattern, s.doublePulses, 0);
    sea->LookupFloat(mode, pattern, s.low, 1);
    sea->LookupFloat(mode, pattern, s.high, 2);
    sea->LookupInt(mode, pattern, s.revolutions, 3);
    sea->LookupFloat(mode, pattern, s.offset, 4);
    sea->LookupFloat(mode, pattern, s.duty, 5);
    if (mode == lookup::write)
        return;
    // Each camshaft pulse takes at least a degree and its gap another: more than 180 cannot be
    // drawn, and a wrapped negative count would make billions of flanks.
    CString refusal;
    if (s.camPulses > kMaxCamPulses) {
        refusal.Format(
            L"%s: %u camshaft pulses per camshaft revolution (\"%s\" value 3) are more than %u; the previous "
            L"count is kept.\n",
            UserIfName().GetString(), s.camPulses, detection.GetString(), kMaxCamPulses);
        s.camPulses = previousCamPulses;
    }
    if (!std::isfinite(s.offset)) {
        CString text;
        text.Format(L"%s: the angle offset (\"%s\" value 4) is not a finite number; the previous offset is kept.\n",
                    UserIfName().GetString(), pattern.GetString());
        refusal += text;
        s.offset = previousOffset;
    }
    // The settings are read at creation and again when the tree is complete: one message.
    if (!refusal.IsEmpty() && refusal != m_lastRefusal)
        PrWin::Output(refusal, PrWin::CatInternal, PrWin::StyleWarning);
    // Kept also when empty, so that the same refusal is shown again if it follows an accepted
    // read.
    m_lastRefusal = refusal;
    // 0 selects scaled marks in WriteZeroMarks; 1 and 2 are the number of overwritten marks per
    // revolution.
    s.doublePulses = std::clamp(s.doublePulses, 0, 2);
    s.duty = std::clamp(s.duty, 0.0f, 1.0f);
    m_pending.Set(s);
    m_restartPending.store(true);
}

// The levels are taken from m_pending, not from the caller, whose copy may be older than the last
// measurement. camPulses is not limited here; BuildFlanks returns no flanks for a count above
// kMaxCamPulses.
void CDrehNullpulsTestGenerator::SetSettings(SNullpulsGeneratorSettings const& settings) {
    SNullpulsGeneratorSettings s = settings;
    SNullpulsGeneratorSettings const kept = m_pending.Get();
    s.low = kept.low;
    s.high = kept.high;
    s.doublePulses = std::clamp(s.doublePulses, 0, 2);
    s.duty = std::clamp(s.duty, 0.0f, 1.0f);
    m_pending.Set(s);
    m_restartPending.store(true);
}

// Kind 1 shows the speed, 2 a waiting text and anything else dashes. Each packet restarts the
// display interval that OnTrainData counts down.
void CDrehNullpulsTestGenerator::SendSpeed(float speed, int kind) {
    varnock::SendSpeedPacket(*this, m_workerPacket, speed, kind);
    m_countdown = m_displayInterval;
}

void CDrehNullpulsTestGenerator::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    if (packet.NFloats() == 1 && packet.NInts() == 1) {
        float const speed = packet.FValue(0);
        int const kind = packet.IValue(0);
        if (kind == 1)
            m_speedText.Format(L"%4.0f UpM (%2.1f Hz)", static_cast<double>(speed * 60.0f), static_cast<double>(speed));
        else
            m_speedText = kind == 2 ? L"(...)" : L"---";
    } else if (packet.NFloats() == 4) {
        m_shownLow = packet.FValue(0);
        m_shownHigh = packet.FValue(1);
        // The measured levels are the module's from now on: later restarts keep them and the
        // settings store them; the worker holds them already.
        SNullpulsGeneratorSettings levels = m_pending.Get();
        levels.low = m_shownLow;
        levels.high = m_shownHigh;
        m_pending.Store(levels);
        m_statisticsText.Format(L"%5.2f \u00b1%5.2f", static_cast<double>(packet.FValue(2)),
                                static_cast<double>(packet.FValue(3)));
    } else {
        return;
    }
    varnock::UpdateWindow(*this);
}

void CDrehNullpulsTestGenerator::SetWorking(SNullpulsGeneratorSettings const& settings) {
    m_work = settings;
    m_flanks = BuildFlanks(m_work, m_camHigh, m_camLow);
}

// Returns the flanks of one cycle sorted by angle, or none for settings that cannot be drawn. If
// given, inOrder gets them pulse by pulse, before sorting; it stays untouched when there are none.
std::vector<CDrehNullpulsTestGenerator::Flank>
CDrehNullpulsTestGenerator::BuildFlanks(SNullpulsGeneratorSettings const& s, float high, float low,
                                        std::vector<Flank>* inOrder) {
    std::vector<Flank> flanks;
    if (s.camPulses == 0 || s.camPulses > kMaxCamPulses || s.revolutions == 0 || s.pulses == 0 ||
        !std::isfinite(s.offset))
        return flanks;
    float const pitch = 360.0f / static_cast<float>(s.camPulses);
    float width = pitch * s.duty;
    // Pulse and gap each keep at least one degree, so a duty of 0 or 1 still gives flanks. With 4
    // pulses, duty 0.5 and offset 350 the pitch is 90 and the width 45: the first pulse rises at
    // 350 and falls at 395, which becomes 35 below.
    width = width < 1.0f ? 1.0f : std::min(width, pitch - 1.0f);
    for (unsigned i = 0; i < s.camPulses; ++i) {
        float const rising = s.offset + static_cast<float>(i) * pitch;
        flanks.push_back({rising, high});
        flanks.push_back({rising + width, low});
    }
    // Into [0, 360) in one step: an offset of any size, never a loop that a large angle outlasts.
    for (Flank& f : flanks) {
        f.angle = std::fmod(f.angle, 360.0f);
        if (f.angle < 0.0f)
            f.angle += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360 in float, which would fall
        // outside the range.
        if (f.angle >= 360.0f)
            f.angle = 0.0f;
    }
    if (inOrder != nullptr)
        *inOrder = flanks;
    std::stable_sort(flanks.begin(), flanks.end(), [](Flank const& a, Flank const& b) { return a.angle < b.angle; });
    return flanks;
}

void CDrehNullpulsTestGenerator::Restart(CSignalBase const& signal) {
    // Cleared before the settings are read: a change that arrives in between raises the flag again
    // and costs one more restart, whereas clearing it afterwards could lose the change.
    m_restartPending.store(false);
    m_work = m_pending.Get();
    CDescription const& description = signal.description();
    m_lastSignalId = signal.id();
    m_dt = description.X(0).delta();
    m_rate = m_dt > 0.0f ? 1.0f / m_dt : 1.0f;
    int const base = CFueGroeBasis::ChannelOf(signal, m_work.baseSignal);
    int const generated = CFueGroeBasis::ChannelOf(signal, m_work.generatedSignal);
    m_baseFound = base >= 0;
    m_baseChannel = m_baseFound ? static_cast<unsigned>(base) : 0u;
    m_generatedFound = generated >= 0;
    m_generatedChannel = m_generatedFound ? static_cast<unsigned>(generated) : 0u;
    m_pulses.Reset();
    m_pulses.entries().reserve(varnock::BlockLength(signal));
    m_pulses.SetSignalId(m_work.baseSignal);
    m_pulses.SetTimeBase(m_rate);
    m_detector.Neustart();
    m_detector.SchrankenSetzen(m_work.upper, m_work.lower);
    m_detector.PulsMinLenSetzen(0);
    m_detector.QuellenPulseProUmdr(m_work.pulses);
    m_averageSpeed = 0.0f;
    m_countdown = 0.0f;
    m_markCountdown = 0;
    m_markState = 0;
    m_cycleAngle = 0.0f;
    m_pulseCount = 0;
    SetWorking(m_work);
    if (m_work.active && !m_flanks.empty()) {
        std::vector<Flank> pulses;
        BuildFlanks(m_work, m_camHigh, m_camLow, &pulses);
        PrWin::Output(PrWin::CatDebugging, L"%s NW-Puls-Flanken:\n", Name().GetString());
        for (size_t i = 0; i + 1 < pulses.size(); i += 2)
            PrWin::Output(PrWin::CatDebugging, L"\t%3.1f\u00b0 /\t%3.1f\u00b0 \\\n",
                          static_cast<double>(pulses[i].angle), static_cast<double>(pulses[i + 1].angle));
        PrWin::Output(PrWin::CatDebugging, L"NW-Puls-Flanken nach Winkel-Offset:\n");
        for (Flank const& f : m_flanks)
            PrWin::Output(PrWin::CatDebugging, L"\t%3.1f\u00b0\n", static_cast<double>(f.angle));
        PrWin::Output(PrWin::CatDebugging, L" \n");
    }
    SendSpeed(0.0f, 2);
}

void CDrehNullpulsTestGenerator::OnTrainData(CTrain const& train) {
    if (candidate_changed) {
        m_averageSpeed = 0.0f;
        SendSpeed(0.0f, 0);
    }
    CSignalBase* signal = varnock::FindBlockSignal(train, m_buffer);
    if (signal == nullptr)
        return;
    if (signal->id() != m_lastSignalId || m_restartPending.load())
        Restart(*signal);
    float* samples = varnock::BlockFloats(*signal);
    unsigned const length = varnock::BlockLength(*signal);
    if (!m_baseFound || samples == nullptr || length == 0) {
        SendOutputData(train);
        return;
    }
    unsigned const stride = signal->description().YDims();
    float* base = samples + m_baseChannel;
    // Detection has to come before WriteZeroMarks, which overwrites the very samples searched
    // here.
    m_detector.PulseSuchen(base, length, stride, m_pulses);
    m_averageSpeed = m_pulses.CalcAverPulsF(m_rate);
    // The exchange serves a request once. The new levels go straight into m_work, so overwritten
    // marks use them from this block on without a restart.
    if (m_statisticsRequested.exchange(false)) {
        m_work.low = m_detector.MinSample();
        m_work.high = m_detector.MaxSample();
        CSimpleParameterPacket values(m_workerPacket, 4, 0, 0);
        values.SetFloat(0, m_work.low);
        values.SetFloat(1, m_work.high);
        values.SetFloat(2, m_detector.AvgSample());
        values.SetFloat(3, m_detector.SdvSample());
        SendeDatenAnMainThread(m_workerPacket);
    }
    // With at least 6 pulses and at most 2 marks the reload is 3 or more, which leaves room for
    // the two intervals an overwritten mark covers.
    if (m_work.active && m_work.pulses > 5)
        WriteZeroMarks(base, stride, length);
    if (m_work.active && m_generatedFound)
        WriteCamshaft(samples + m_generatedChannel, stride, length);
    if (m_countdown <= 0.0f)
        SendSpeed(m_averageSpeed, 1);
    else
        m_countdown -= static_cast<float>(length) * m_dt;
    SendOutputData(train);
}

// m_markState carries a mark across entries and blocks: 1 begins it, 2 continues it after a
// filler, -1 begins the low part of an overwritten mark, -2 continues that, and 0 is idle. Fillers
// extend the current part but are not counted as pulses. With 60 pulses and doublePulses 2 the
// reload is 30, so a mark starts every 30 pulses.
void CDrehNullpulsTestGenerator::WriteZeroMarks(float* channel, unsigned stride, unsigned length) {
    unsigned const reload = m_work.doublePulses == 0 ? m_work.pulses : m_work.pulses / m_work.doublePulses;
    for (PulsEntry const& e : m_pulses.entries()) {
        unsigned const pos = e.SamplePos();
        // Intervals of no samples, and anything past the block, are not marked.
        if (e.NrSamples() == 0 || pos >= length)
            continue;
        unsigned const n = std::min(e.NrSamples(), length - pos);
        float* at = channel + static_cast<size_t>(pos) * stride;
        bool const filler = e.IsFiller();
        if (m_work.doublePulses == 0) {
            if (m_markState > 0) {
                DVL::MulFloatIp(at, n / 2, stride, 2.0f);
                m_markState = filler ? 2 : 0;
            }
        } else if (m_markState > 0) {
            // About a sixth at the start of the high part keeps its samples, and likewise at the
            // end of the low part: for n = 12, samples 3 to 11 become high, then 0 to 8 of the
            // next interval low.
            unsigned const skip = m_markState == 1 ? n / 6 + 1 : 0;
            if (skip < n)
                DVL::SetConstant(at + static_cast<size_t>(skip) * stride, n - skip, stride, m_work.high);
            m_markState = filler ? 2 : -1;
        } else if (m_markState < 0) {
            unsigned const keep = filler ? 0 : n / 6 + 1;
            if (keep < n)
                DVL::SetConstant(at, n - keep, stride, m_work.low);
            m_markState = filler ? -2 : 0;
        }
        if (filler)
            continue;
        if (m_markCountdown == 0) {
            m_markState = 1;
            m_markCountdown = reload;
        }
        if (m_markCountdown > 0)
            --m_markCountdown;
    }
}

void CDrehNullpulsTestGenerator::WriteCamshaft(float* channel, unsigned stride, unsigned length) {
    if (m_work.camPulses == 0 || m_work.revolutions == 0)
        return;
    float level = m_camLow;
    size_t next = 0;
    // Passes the flanks that earlier blocks have already reached. The comparison is strict because
    // the loop below stops short of its end angle: a flank exactly there is still to be drawn.
    while (next < m_flanks.size() && m_cycleAngle > m_flanks[next].angle)
        level = m_flanks[next++].level;
    if (m_pulses.empty()) {
        DVL::SetConstant(channel, length, stride, level);
        return;
    }
    unsigned written = 0;
    // Draws the current level up to a sample position, limited to the block; written only grows,
    // so an earlier position draws nothing.
    auto fill = [&](unsigned to) {
        to = std::min(to, length);
        if (to > written)
            DVL::SetConstant(channel + static_cast<size_t>(written) * stride, to - written, stride, level);
        written = std::max(written, to);
    };
    unsigned const cycle = m_work.pulses * m_work.revolutions;
    for (PulsEntry const& e : m_pulses.entries()) {
        // A cycle starts again at 0 by pulse count, not by summed angle, so rounding errors do not
        // build up from cycle to cycle; 60 pulses and 2 revolutions make a cycle of 120.
        if (!e.IsFiller() && ++m_pulseCount >= cycle) {
            m_pulseCount = 0;
            m_cycleAngle = 0.0f;
            next = 0;
        }
        // Samples per degree of the cycle: a value of 3600 and 2 revolutions give 20, so an
        // interval of 60 samples advances the angle by 3 degrees.
        float const q = e.Value() * static_cast<float>(m_work.revolutions) / 360.0f;
        // An interval without a revolution time gives no angle.
        if (!(q > 0.0f) || e.NrSamples() == 0)
            continue;
        float const end = static_cast<float>(e.NrSamples()) / q + m_cycleAngle;
        while (next < m_flanks.size() && m_flanks[next].angle < end) {
            float const offset = std::max(0.0f, (m_flanks[next].angle - m_cycleAngle) * q);
            // Flanks beyond the block are not written; the level still changes.
            fill(static_cast<unsigned>(offset) + e.SamplePos());
            level = m_flanks[next++].level;
        }
        m_cycleAngle = end;
    }
    // Samples behind the last flank or the last pulse keep the level reached.
    fill(length);
}
