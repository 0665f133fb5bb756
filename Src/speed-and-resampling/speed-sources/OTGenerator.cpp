/*
 * Detects the pulses of a crankshaft and a camshaft channel and writes the resulting signal into a
 * third channel of the same block before the train is passed on. OnTrainData restarts on a new
 * signal id or a pending request, lets both detectors fill m_crank and m_cam, and has
 * GenerateSignal combine the lists. Settings reach the worker through m_pending, and its results
 * return as packets to PaketFuerMainThread. Between blocks, m_pulses keeps the pulses still to be
 * written and m_camLastRising the last real camshaft flank.
 */
#include "speed-and-resampling/speed-sources/OTGenerator.h"

#include "speed-and-resampling/FueGroeBasis.h"

#include "numeric/SampleConversion.h"
#include "numeric/VectorOps.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <tuple>

IMPLEMENT_DYNCREATE(COTGenerator, CProcModuleBase)

COTGenerator::COTGenerator() : CProcModuleBase(input_required) {
    own_dialog = true;
    SOTGeneratorSettings s;
    // GenerateSignal starts pulses at gap-corrected crankshaft entries alone, so the correction is
    // on by default.
    s.crankDetector.PulsLueckenKorrigieren(true, 0.0f);
    m_pending.Set(s);
    // GenerateSignal adds no pulse beyond kMaxPending, so the queue does not reallocate while
    // blocks are processed.
    m_pulses.reserve(kMaxPending);
}

COTGenerator::~COTGenerator() { varnock::ForgetWindow(*this); }

void COTGenerator::OnPopupDialog() { varnock::ToggleWindow(*this); }

void COTGenerator::LookupParams(int mode) {
    CProcModuleBase::LookupParams(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    SOTGeneratorSettings s = m_pending.Get();
    CString const name(Name());
    CString const signals = name + L"-Signale";
    CString const crank = name + L"-KwDrehzahl";
    CString const cam = name + L"-NwDrehzahl";
    CString const tdc = name + L"-OtSignal";
    sea->LookupInt(mode, signals, s.crankSignal, 0);
    sea->LookupInt(mode, signals, s.camSignal, 1);
    sea->LookupInt(mode, signals, s.targetSignal, 2);
    bool gap = s.crankDetector.PulsLueckenKorrektur();
    CString crankText = s.crankDetector.SettingsStringBilden();
    CString camText = s.camDetector.SettingsStringBilden();
    sea->LookupInt(mode, crank, s.crankPulses, 0);
    sea->LookupBool(mode, crank, gap, 1);
    sea->LookupString(mode, crank, crankText, 2);
    sea->LookupInt(mode, cam, s.camPulses, 0);
    sea->LookupInt(mode, cam, s.camValue, 1);
    sea->LookupString(mode, cam, camText, 2);
    sea->LookupFloat(mode, tdc, s.low, 0);
    sea->LookupFloat(mode, tdc, s.high, 1);
    sea->LookupFloat(mode, tdc, s.width, 2);
    sea->LookupFloat(mode, tdc, s.offset, 3);
    if (mode == lookup::write)
        return;
    if (!crankText.IsEmpty())
        s.crankDetector.SettingsStringLesen(crankText);
    if (!camText.IsEmpty())
        s.camDetector.SettingsStringLesen(camText);
    // Applied after the settings string, so that the separately stored gap switch has the last
    // word.
    s.crankDetector.PulsLueckenKorrigieren(gap, 0.0f);
    m_pending.Set(s);
    m_restartPending.store(true);
}

long COTGenerator::OnInsertCandidate(wchar_t const*) {
    // Set before the window is updated, so that a TakeRefill during the update already sees it.
    m_refill = true;
    varnock::UpdateWindow(*this);
    return 0;
}

void COTGenerator::SetSettings(SOTGeneratorSettings const& settings) {
    m_pending.Set(settings);
    m_restartPending.store(true);
}

void COTGenerator::OnDetectorNotify(int code) {
    if (code == 0)
        m_restartPending.store(true);
    else if (code == 1)
        m_statisticsRequested.store(true);
    else if (code == 2)
        m_curvesRequested.store(true);
}

void COTGenerator::SendSpeed(float speed, int kind) {
    varnock::SendSpeedPacket(*this, m_workerPacket, speed, kind);
    m_countdown = m_displayInterval;
}

// Packets are told apart by their counts of floats and ints: 1 and 1 is a speed, 4 and 1
// statistics, 0 and 1 curves, so a further kind needs a shape of its own. A speed of 25 with kind
// 1 is shown as 1500 rpm; another kind shows -1.
void COTGenerator::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    if (packet.NFloats() == 1 && packet.NInts() == 1) {
        m_shownSpeed = packet.IValue(0) == 1 ? packet.FValue(0) * 60.0f : -1.0f;
    } else if (packet.NFloats() == 4 && packet.NInts() == 1) {
        int const shaft = packet.IValue(0) == 2;
        m_shownStatistics[shaft].assign(packet.FValues(), packet.FValues() + 4);
        ++m_statisticsArrivals[shaft];
    } else if (packet.NFloats() == 0 && packet.NInts() == 1) {
        ++m_curveArrivals[packet.IValue(0) == 2];
    } else {
        return;
    }
    varnock::UpdateWindow(*this);
}

void COTGenerator::Restart(CSignalBase const& signal) {
    // Cleared before the settings are read: values stored in between raise the flag again and the
    // next block restarts with them, whereas clearing it afterwards could lose that request.
    m_restartPending.store(false);
    m_work = m_pending.Get();
    CDescription const& description = signal.description();
    m_lastSignalId = signal.id();
    m_dt = description.X(0).delta();
    m_rate = m_dt > 0.0f ? 1.0f / m_dt : 1.0f;
    m_shownRate.store(m_rate);
    int const crank = CFueGroeBasis::ChannelOf(signal, m_work.crankSignal);
    int const cam = CFueGroeBasis::ChannelOf(signal, m_work.camSignal);
    int const target = CFueGroeBasis::ChannelOf(signal, m_work.targetSignal);
    // A channel that is not found gets the number 0 below, so the three numbers are valid only
    // while m_found is true.
    m_found = crank >= 0 && cam >= 0 && target >= 0;
    m_crankChannel = crank >= 0 ? static_cast<unsigned>(crank) : 0u;
    m_camChannel = cam >= 0 ? static_cast<unsigned>(cam) : 0u;
    m_targetChannel = target >= 0 ? static_cast<unsigned>(target) : 0u;
    unsigned const length = varnock::BlockLength(signal);
    m_work.crankDetector.Neustart();
    m_work.crankDetector.QuellenPulseProUmdr(m_work.crankPulses);
    m_crank.Reset();
    m_crank.entries().reserve(length);
    m_crank.SetSignalId(m_work.crankSignal);
    m_crank.SetTimeBase(m_rate);
    m_crank.ActivatePulsGapCorrection(m_work.crankDetector.PulsLueckenKorrektur(),
                                      m_work.crankDetector.PulsLueckenFaktor());
    m_work.camDetector.Neustart();
    m_work.camDetector.QuellenPulseProUmdr(m_work.camPulses);
    // CamEntryRising tells rising from falling flanks and takes them to alternate, which needs
    // both kinds in the list.
    m_work.camDetector.BeideFlankenSuchen(true);
    m_cam.Reset();
    m_cam.entries().reserve(length);
    m_cam.SetSignalId(m_work.camSignal);
    m_cam.SetTimeBase(m_rate);
    m_camLastRising = false;
    // The pending starts count from a block of the previous run, so they are dropped.
    m_pulses.clear();
    m_speed = 0.0f;
    m_countdown = 0.0f;
    SendSpeed(0.0f, 0);
}

void COTGenerator::OnTrainData(CTrain const& train) {
    if (candidate_changed) {
        m_speed = 0.0f;
        SendSpeed(0.0f, 0);
    }
    CSignalBase* signal = varnock::FindBlockSignal(train, m_buffer);
    if (signal == nullptr)
        return;
    if (signal->id() != m_lastSignalId || m_restartPending.load())
        Restart(*signal);
    float* samples = varnock::BlockFloats(*signal);
    unsigned const length = varnock::BlockLength(*signal);
    if (m_found && samples != nullptr && length > 0) {
        unsigned const stride = signal->description().YDims();
        m_work.crankDetector.PulseSuchen(samples + m_crankChannel, length, stride, m_crank);
        m_speed = m_crank.CalcAverPulsF(m_rate);
        m_work.camDetector.PulseSuchen(samples + m_camChannel, length, stride, m_cam);
        // The exchange answers a request once; one raised while the channels are not found waits
        // until they are.
        if (m_statisticsRequested.exchange(false)) {
            int detector = 1;
            for (CDzPulsDetektor const* d : {&m_work.crankDetector, &m_work.camDetector}) {
                CSimpleParameterPacket values(m_workerPacket, 4, 1, 0);
                values.SetInt(0, detector++);
                values.SetFloat(0, d->MinSample());
                values.SetFloat(1, d->MaxSample());
                values.SetFloat(2, d->AvgSample());
                values.SetFloat(3, d->SdvSample());
                SendeDatenAnMainThread(m_workerPacket);
            }
        }
        if (m_curvesRequested.exchange(false)) {
            // Each shaft's pulses between its detector's levels and its channel's samples.
            int detector = 1;
            for (auto [list, d, channel] : {std::tuple{&m_crank, &m_work.crankDetector, m_crankChannel},
                                            std::tuple{&m_cam, &m_work.camDetector, m_camChannel}}) {
                int const shaft = detector - 1;
                list->GenerateVisCurve(&m_pulsePictures[shaft], d->UntereSchranke(), d->ObereSchranke(), 0, false);
                if (m_signalPictures[shaft].FormatCurve(length, 0.0f, 1.0f))
                    DVL::Interleave(m_signalPictures[shaft].FDataA(), 1, samples + channel, stride, length);
                // Sent after both pictures of this shaft are written: the packet carries no curve
                // data, just the notice that they can be read.
                CSimpleParameterPacket curves(m_workerPacket, 0, 1, 0);
                curves.SetInt(0, detector++);
                SendeDatenAnMainThread(m_workerPacket);
            }
        }
        // Comes after the detection and the pictures because it overwrites the target channel in
        // place, which could be one of the input channels.
        GenerateSignal(samples + m_targetChannel, stride, length);
        // The countdown runs in signal time: with blocks of 0.2 s it falls from 0.3 to 0.1 and
        // then -0.1, and the third block after a sending sends again.
        if (m_countdown <= 0.0f)
            SendSpeed(m_speed, 1);
        else
            m_countdown -= static_cast<float>(length) * m_dt;
    }
    SendOutputData(train);
}

bool COTGenerator::CamEntryRising(unsigned c) const {
    unsigned index = 0;
    auto const found = m_cam.FindPulsForSample(c, &index, nullptr);
    if (found == m_cam.entries().end())
        return false;
    if (!found->IsFiller())
        return found->IsHiFlank();
    // The filler after the block's last flank: the next flank is the other kind.
    for (unsigned i = index; i-- > 0;)
        if (!m_cam.entry(i).IsFiller())
            return !m_cam.entry(i).IsHiFlank();
    // No real flank precedes the filler in this block, so the last one of the earlier blocks
    // decides; m_camLastRising must not yet have been updated for this block.
    return !m_camLastRising;
}

void COTGenerator::GenerateSignal(float* target, unsigned stride, unsigned length) {
    DVL::SetConstant(target, length, stride, m_work.low);
    // With fewer than 10 real crankshaft pulses no new pulse is queued, but those already pending
    // are still written below.
    if (m_crank.NrRealPulses() >= 10) {
        for (PulsEntry const& e : m_crank.entries()) {
            if (m_pulses.size() >= kMaxPending)
                break;
            if (!e.IsGapCorrected() || e.NrSamples() == 0)
                continue;
            // The entry's last sample: position 100 with 12 samples gives 111. An empty entry has
            // none, hence the test above.
            unsigned const c = e.SamplePos() + e.NrSamples() - 1;
            if (!CamEntryRising(c))
                continue;
            // The factor is 1/360, turning degrees into samples by way of the samples per
            // revolution. With a value of 1200, an offset of 30 and c at 111, the pulse starts at
            // 211; a width of 5 gives 17 samples, and the added 1 keeps a pulse from being empty.
            auto const start = static_cast<long long>(e.Value() * m_work.offset * 0.002778f + 0.5f) + c;
            auto const pulse = static_cast<unsigned>(e.Value() * m_work.width * 0.002778f) + 1;
            // A negative offset can put the start before this block, whose samples are no longer
            // at hand; such a pulse is dropped.
            if (start >= 0)
                m_pulses.push_back({start, pulse});
        }
    }
    size_t done = 0;
    for (Pulse& p : m_pulses) {
        if (p.start >= static_cast<long long>(length))
            break;
        auto const start = static_cast<unsigned>(p.start);
        // In a block of 1000 samples a pulse at 990 of length 17 gets 10 samples here; length 7
        // remains, and its start of 1000 becomes 0 with the shift below. A pulse ending exactly at
        // the block's end has nothing left and counts as done.
        if (p.start + p.length >= length) {
            // Written up to the block's end; the rest, without the samples written here, goes on
            // from the start of the next block.
            DVL::SetConstant(target + static_cast<size_t>(start) * stride, length - start, stride, m_work.high);
            p.length = static_cast<unsigned>(p.start + p.length - length);
            p.start = length;
            if (p.length == 0)
                ++done;
            break;
        }
        DVL::SetConstant(target + static_cast<size_t>(start) * stride, p.length, stride, m_work.high);
        ++done;
    }
    m_pulses.erase(m_pulses.begin(), m_pulses.begin() + static_cast<std::ptrdiff_t>(done));
    // Moves the starts to the next block's origin: 1500 in a block of 1000 becomes 500.
    for (Pulse& p : m_pulses)
        p.start -= length;
    // Done last, since CamEntryRising needs the earlier blocks' flank while new pulses are queued.
    // A block without real flanks keeps the old value.
    for (PulsEntry const& e : m_cam.entries())
        if (!e.IsFiller())
            m_camLastRising = e.IsHiFlank();
}
