/*
 * Turns a channel selection into a table of target slots, then streams the bound source file
 * through one history buffer per slot into a single interleaved result buffer. Neustart binds the
 * file and resets range, rate and selection, so those are set after it. KopierenBeginnen sizes the
 * blocks and positions the file, KopierenEinBlock is called until it returns 0, and
 * KopierenBeenden closes the file. Each block is split and derived per slot, then copied or
 * resampled. Per-source tables hold the slot made from a source, or -1, while the slot table
 * points back to the source.
 */
#include "audio/KanalKonverter.h"

#include "audio/SondrelStrings.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kTimeName = 108;  // "Time"
constexpr unsigned kTimeChannelText = 107;
constexpr unsigned kRawStream = 88;
constexpr unsigned kWritingExport = 109;  // "Writing exported wave file..."
// The suffixes mark derived channels in the selection list and in the target names alike.
constexpr wchar_t kSpeedSuffix[] = L" \u03C9";
constexpr wchar_t kRectifiedSuffix[] = L" \u2259";
constexpr wchar_t kEnvelopeSuffix[] = L" \u21D5";
// Each size divides 2220, so when m_half is 1110 the lead-in of 2 * m_half samples in
// KopierenBeginnen is a whole number of blocks, for example 2220 / 444 = 5. A size that leaves a
// remainder would prime the history short. Keep the sizes falling, because KopierenVorbereiten
// takes the first that fits.
constexpr unsigned kBlockSizes[] = {1110, 740, 555, 444, 370, 222, 185, 148, 111, 74, 60,
                                    37,   30,  20,  15,  12,  10,  6,   5,   4,   3,  2};

// The format must hold exactly one %d, which receives kMaxTargets.
void LimitWarning(wchar_t const* format) {
    CString text;
    text.Format(format, int(CKanalKonverter::kMaxTargets));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CKanalKonverter::CKanalKonverter()
    : m_plain(kMaxTargets, -1), m_derived(kMaxTargets, -1), m_low(kMaxTargets, -1), m_high(kMaxTargets, -1),
      m_read(kBufferFloats), m_result(kBufferFloats) {
    // Half the filter length is the unit of the slot buffers: each is three halves long, with the
    // newest block starting at the third.
    m_half = m_filter.FilterLen() / 2;
}

// -1 marks a source without a target of that kind. The entries of m_target are not cleared, so a
// slot is valid only below m_targets.
void CKanalKonverter::ResetTargets() {
    std::fill(m_plain.begin(), m_plain.end(), -1);
    std::fill(m_derived.begin(), m_derived.end(), -1);
    std::fill(m_low.begin(), m_low.end(), -1);
    std::fill(m_high.begin(), m_high.end(), -1);
    m_targets = 0;
    m_timeChannel = false;
    m_integer = false;
}

// The file is not owned and must stay alive while it is bound. stats may be null; otherwise it
// must hold at least m_sources entries in channel order, which are copied for the pulse thresholds
// set in KopierenVorbereiten.
void CKanalKonverter::Neustart(CAudioFile* file, DVL::StatisticsData_t const* stats) {
    m_file = file;
    m_sources = file != nullptr ? std::min<unsigned>(file->NumChannels(), kMaxSources) : 0;
    if (file != nullptr && file->NumChannels() > kMaxSources)
        LimitWarning(L"Export is limited to %d channels in source file!");
    // A rate of 0 becomes 1 because m_interval and ResamplingSetzen divide by it.
    m_rate = file != nullptr && file->Abtastrate() != 0 ? file->Abtastrate() : 1;
    m_interval = 1.0f / float(m_rate);
    // Rounds up to whole seconds unless the length is less than 10 ms over: 2500 gives 3490 / 1000
    // = 3, but 2005 gives 2995 / 1000 = 2. With a scale of 1/3, the time values of a file of 2.5 s
    // run from 0 to about 0.83.
    unsigned const seconds = file != nullptr ? (file->AudioLength() + 990) / 1000 : 0;
    m_timeScale = seconds != 0 ? 1.0f / float(seconds) : 1.0f;
    m_first = 0;
    m_last = file != nullptr ? unsigned(file->AudioLengthSamples()) : 0;
    m_stats.assign(m_sources, DVL::StatisticsData_t());
    if (stats != nullptr)
        std::copy(stats, stats + m_sources, m_stats.begin());
    ResetTargets();
    // Must come after m_rate is set, since the time step is derived from it.
    ResamplingSetzen(0);
    CanFueGroeNeustart();
}

bool CKanalKonverter::CanFueGroeHinzufuegen(AudioFile::CAppSigInfo const& info, CVisDataPolygon const* picture) {
    if (m_canValues.size() >= kMaxTargets)
        return false;
    // A value and its picture share one index in two parallel vectors, so both must grow together.
    m_canValues.push_back(info);
    m_canPictures.push_back(picture != nullptr ? *picture : CVisDataPolygon());
    return true;
}

bool CKanalKonverter::CanFueGroeAktualisieren(int signalId, CVisDataPolygon const* picture) {
    // If a signal id is registered twice, just the first entry gets the new picture.
    for (size_t i = 0; i < m_canValues.size(); ++i)
        if (m_canValues[i].m_id == signalId) {
            m_canPictures[i] = picture != nullptr ? *picture : CVisDataPolygon();
            return true;
        }
    return false;
}

// The shared default object lets callers read properties without a check when no file is bound or
// the file has fewer property sets than channels.
AudioFile::CAudioChannelProps const& CKanalKonverter::Props(unsigned source) const {
    static AudioFile::CAudioChannelProps const defaults;
    return m_file != nullptr && source < m_file->NumChannelProps() ? m_file->ChannelProps(source) : defaults;
}

bool CKanalKonverter::IsPlainChannel(AudioFile::CAudioChannelProps const& p) const {
    return p.IsFloatChannel() || p.IsIntChannel();
}

// An identifier is the source index with kind bits above it: source 3 gives 3 for the channel
// itself, 0x203 for its pulse speed, 0x803 rectified, 0x1003 envelope, and 0x20203 and 0x10203 for
// the low and high coded word. Indexes stay below 64 and so never touch these bits. For an
// ordinary signal one variant at most is proposed, in the order plain, rectified, envelope.
void CKanalKonverter::KanalAuswahlVorschlagen(std::set<int>& selection, unsigned flags) const {
    selection.clear();
    for (unsigned j = 0; j < m_sources; ++j) {
        AudioFile::CAudioChannelProps const& p = Props(j);
        int const id = int(j);
        if (IsPlainChannel(p)) {
            if (p.IsSpeedChannel()) {
                if (!p.IsAnalogChannel() && (flags & offerSpeed) != 0)
                    selection.insert(id | 0x200);
                if ((flags & offerPlain) != 0)
                    selection.insert(id);
            } else if (p.IsFueGroeChannel()) {
                selection.insert(id);
            } else if ((flags & offerPlain) != 0) {
                selection.insert(id);
            } else if ((flags & offerRectified) != 0) {
                selection.insert(id | 0x800);
            } else if ((flags & offerEnvelope) != 0) {
                selection.insert(id | 0x1000);
            }
        } else if ((flags & offerPlain) != 0) {
            selection.insert(id);
        }
        if (p.IsQrtChannel() && (flags & offerSpeed) != 0) {
            if (p.AppSigIdLW() > 0)
                selection.insert(id | kLowWord);
            if (p.AppSigIdHW() > 0)
                selection.insert(id | kHighWord);
        }
    }
    if ((flags & offerTime) != 0)
        selection.insert(kTimeChannel);
}

// Expects one space on each side of the bar: in "A | B" the bar is at 2, so the high word is
// Left(1) = "A" and the low word Mid(4) = "B". The max keeps the length from going negative when
// the bar comes first.
CString CKanalKonverter::WordName(CString const& name, bool high) {
    int const bar = name.Find(L'|');
    if (bar < 0)
        return name + (high ? L" (HW)" : L" (LW)");
    return high ? name.Left(std::max(bar - 1, 0)) : name.Mid(bar + 2);
}

std::vector<CKanalKonverter::Choice> CKanalKonverter::KanalauswahlAufbauen(unsigned flags) const {
    std::vector<Choice> items;
    if ((flags & offerTime) != 0)
        items.push_back({kTimeChannel, SondrelLoadString(kTimeChannelText)});
    for (unsigned j = 0; j < m_sources; ++j) {
        AudioFile::CAudioChannelProps const& p = Props(j);
        int const id = int(j);
        CString name = p.m_name;
        if (name.IsEmpty()) {
            if (p.IsCanbusChannel())
                name = SondrelLoadString(sondrel_text::CanChannelName);
            else if (p.IsSpecialChannel())
                name = SondrelLoadString(kRawStream);
            else
                name.Format(L"(%s %u)", SondrelLoadString(sondrel_text::Channel).GetString(), j + 1);
        }
        // Float and integer channels are listed even without offerPlain; the others need that
        // flag.
        if (IsPlainChannel(p)) {
            items.push_back({id, name});
            if (p.IsSpeedChannel() && !p.IsAnalogChannel() && (flags & offerSpeed) != 0)
                items.push_back({id | 0x200, name + kSpeedSuffix});
            if (!p.IsSpeedChannel() && !p.IsFueGroeChannel()) {
                if ((flags & offerRectified) != 0)
                    items.push_back({id | 0x800, name + kRectifiedSuffix});
                if ((flags & offerEnvelope) != 0)
                    items.push_back({id | 0x1000, name + kEnvelopeSuffix});
            }
        } else if ((flags & offerPlain) != 0) {
            items.push_back({id, name});
        }
        if (p.IsQrtChannel() && (flags & offerSpeed) != 0) {
            items.push_back({id | kLowWord, WordName(name, false) + kSpeedSuffix});
            items.push_back({id | kHighWord, WordName(name, true) + kSpeedSuffix});
        }
    }
    return items;
}

// Slots are given out in a fixed order: the time channel first, then the sources by index, and
// within a source the plain target before the derived ones. With {0x400, 1, 0x201} and source 1 a
// pulse speed channel, time gets slot 0, the plain channel slot 1 and its speed slot 2.
unsigned CKanalKonverter::KanalAuswahlAnwenden(std::set<int> const& selection) {
    ResetTargets();
    auto add = [&](unsigned source, int type, unsigned sub) {
        // When the table is full the result is -1, which the per-source tables read as no target.
        if (m_targets >= kMaxTargets)
            return -1;
        ZielInfo_t& t = m_target[m_targets];
        t.source = source;
        t.sub = sub;
        t.type = type;
        t.scale = 1.0f;
        if (!m_absolute) {
            if (type == typePulseSpeed || type == typeQrtSpeed)
                t.scale = m_speedScale;
            else if (type == typeTime)
                t.scale = m_timeScale;
        }
        return int(m_targets++);
    };
    if (selection.count(kTimeChannel) != 0) {
        add(0, typeTime, 0);
        m_timeChannel = true;
    }
    for (unsigned j = 0; j < m_sources; ++j) {
        AudioFile::CAudioChannelProps const& p = Props(j);
        int const id = int(j);
        if (selection.count(id) != 0) {
            int const type = p.IsQrtChannel() ? typeQrtRaw : p.IsCanbusChannel() ? typeCanRaw : typePlain;
            m_plain[j] = add(j, type, 0);
            // One plain target that is not float is enough to make ShortIntMoeglich return false.
            if (!p.IsFloatChannel())
                m_integer = true;
        }
        if (selection.count(id | 0x800) != 0)
            m_derived[j] = add(j, typeRectified, 0);
        if (selection.count(id | 0x1000) != 0)
            m_derived[j] = add(j, typeEnvelope, 0);
        // A coded word becomes a target only if its signal id is positive, whatever the selection
        // holds.
        if (p.IsQrtChannel()) {
            if (p.AppSigIdLW() > 0 && selection.count(id | kLowWord) != 0)
                m_low[j] = add(j, typeQrtSpeed, 0);
            if (p.AppSigIdHW() > 0 && selection.count(id | kHighWord) != 0)
                m_high[j] = add(j, typeQrtSpeed, 1);
        } else if (p.IsSpeedChannel() && selection.count(id | 0x200) != 0) {
            m_derived[j] = add(j, typePulseSpeed, 0);
        }
        // CAN control values have no samples in the file: no target channel of zeros is made.
    }
    return m_targets;
}

unsigned CKanalKonverter::KanalauswahlUebernehmen(std::set<int> const& chosen, std::set<int>& selection) {
    selection = chosen;
    unsigned const targets = KanalAuswahlAnwenden(selection);
    // The count cannot exceed kMaxTargets, so a selection that fills the table exactly looks the
    // same as one that was cut, and both warn.
    if (targets >= kMaxTargets)
        LimitWarning(L"Export is limited to %d channels in target file!");
    return targets;
}

// m_ratio is target rate over source rate and m_factor its inverse; 0 keeps the source rate. From
// 10000 to 1000 the ratio is 0.1, the factor 10 and the time step 10 / 10000 = 0.001 s. Call it
// after Neustart, which resets it.
void CKanalKonverter::ResamplingSetzen(unsigned targetRate) {
    m_targetRate = targetRate;
    if (targetRate == 0) {
        m_ratio = 1.0f;
        m_factor = 1.0f;
        m_timeStep = 1.0f / float(m_rate);
    } else {
        m_ratio = float(targetRate) / float(m_rate);
        m_factor = float(m_rate) / float(targetRate);
        m_timeStep = m_factor / float(m_rate);
    }
}

// The bounds may come in either order. The range includes first and excludes last, and is not
// clamped to the file length here.
void CKanalKonverter::BereichSetzen(unsigned first, unsigned last) {
    m_first = std::min(first, last);
    m_last = std::max(first, last);
}

// The bound is the size of the per-source tables. The time channel belongs to no source and does
// not count.
bool CKanalKonverter::KanalWirdVerwendet(unsigned source) const {
    return source < kMaxTargets &&
           (m_plain[source] >= 0 || m_derived[source] >= 0 || m_low[source] >= 0 || m_high[source] >= 0);
}

// True when each source feeds at least one target, even if that target is a derived one.
bool CKanalKonverter::KomplettKopie() const {
    for (unsigned j = 0; j < m_sources; ++j)
        if (!KanalWirdVerwendet(j))
            return false;
    return true;
}

// An invalid slot leaves props untouched. The scale read here comes from KanalAuswahlAnwenden
// until KopierenBeginnen computes it again, so set ExportAbsolutwerte before applying the
// selection if the properties are read before copying starts.
void CKanalKonverter::ZielKanalInfoSetzen(unsigned slot, AudioFile::CAudioChannelProps& props) const {
    if (slot >= m_targets)
        return;
    ZielInfo_t const& t = m_target[slot];
    props = Props(t.source);
    float const scale = t.scale != 0.0f ? t.scale : 1.0f;
    switch (t.type) {
    case typePlain:
        // For absolute export the samples are already multiplied by the absolute factor, so a
        // calibration left in the properties would be applied a second time.
        if (m_absolute || props.m_dataType != 2) {
            props.m_calibFactor = 1.0f;
            props.m_scaleFactor = 1.0f;
        }
        break;
    case typePulseSpeed:
        // The suffix is needed only when the plain channel is exported too and would otherwise
        // share the name.
        if (m_plain[t.source] >= 0)
            props.m_name += kSpeedSuffix;
        // The inverse of the sample scale goes into the properties so that a reader gets the real
        // value back: with 1e-4 a speed of 3000 is written as 0.3 and the factor is about 10000.
        props.SetToFueGroeExportChannel(1.0f / scale, true);
        break;
    case typeQrtSpeed: {
        int const id = t.sub == 1 ? props.AppSigIdHW() : props.AppSigIdLW();
        CString const name = WordName(props.m_name, t.sub == 1);
        props.SetProps(name, id, CMeasuringUnit(9));
        props.SetToFueGroeExportChannel(1.0f / scale, true);
        break;
    }
    case typeRectified:
        props.m_kind = 2;
        if (m_absolute) {
            props.m_calibFactor = 1.0f;
            props.m_scaleFactor = 1.0f;
        }
        props.m_name += kRectifiedSuffix;
        break;
    case typeEnvelope:
        if (m_absolute) {
            props.m_calibFactor = 1.0f;
            props.m_scaleFactor = 1.0f;
        }
        props.m_name += kEnvelopeSuffix;
        break;
    case typeTime:
        // The time slot has source 0, so props starts as a copy of that channel's properties and
        // has its identity replaced here.
        props.m_name = SondrelLoadString(kTimeName);
        props.SetToFueGroeExportChannel(1.0f / scale, false);
        props.m_signalType = 8;
        props.m_signalId = 100;
        props.m_unit = CMeasuringUnit(7);
        break;
    default: break;
    }
}

void CKanalKonverter::KopierenVorbereiten() {
    m_noResampling = m_ratio == 1.0f || m_ratio < 0.005f;
    m_preRoll = false;
    for (unsigned j = 0; j < m_sources; ++j)
        m_preRoll = m_preRoll || m_derived[j] >= 0 || m_low[j] >= 0 || m_high[j] >= 0;
    // The scales are set again because ExportAbsolutwerte may have been called since the selection
    // was applied. Coded words keep 1, as their bits are not a number to be scaled.
    for (unsigned s = 0; s < m_targets; ++s) {
        ZielInfo_t& t = m_target[s];
        switch (t.type) {
        case typePulseSpeed:
        case typeQrtSpeed: t.scale = m_absolute ? 1.0f : m_speedScale; break;
        case typeQrtRaw:
        case typeCanRaw: t.scale = 1.0f; break;
        case typeTime: t.scale = m_absolute ? 1.0f : m_timeScale; break;
        default: t.scale = m_absolute ? Props(t.source).ToAbsoluteFactor() : 1.0f; break;
        }
    }
    // The helpers are indexed by slot and only ever grow; the lists are reset below and the
    // detectors in use are restarted, so nothing carries over from an earlier copy.
    if (m_detectors.size() < m_targets) {
        m_detectors.assign(m_targets, CDzPulsDetektor());
        m_qrt.assign(m_targets, CDzPulsQrtDetector());
        m_lists.assign(m_targets, CDzPulsListe());
    }
    for (CDzPulsListe& list : m_lists)
        list.Reset();
    // ResamplingRechnen uses the detector of slot 0 to downsample raw coded words of whatever
    // slot, so it needs the rate even if slot 0 is no coded speed.
    if (!m_qrt.empty())
        m_qrt[0].SetSampleRate(m_rate);
    for (unsigned j = 0; j < m_sources; ++j) {
        AudioFile::CAudioChannelProps const& p = Props(j);
        unsigned const ppr = p.m_pulsesPerRev > 0 ? unsigned(p.m_pulsesPerRev) : 1;
        // m_derived also holds rectified and envelope slots, hence the check of the type.
        if (m_derived[j] >= 0 && m_target[m_derived[j]].type == typePulseSpeed) {
            CDzPulsDetektor& d = m_detectors[size_t(m_derived[j])];
            d.Neustart();
            d.QuellenPulseProUmdr(ppr);
            d.TtlKorrekturAktivieren(true);
            DVL::StatisticsData_t const& st = m_stats[j];
            // Stands in for a missing standard deviation: a mean of 2 and a mean square of 5 give
            // sqrt(5 - 4) = 1. The max keeps rounding from producing a negative root argument.
            float const spread = std::sqrt(std::max(st.meanSquare - st.mean * st.mean, 0.0f));
            d.AutoSchrankenSetzen(st.minimum, st.maximum, st.mean, st.stdDev != 0.0f ? st.stdDev : spread);
        }
        if (m_low[j] >= 0) {
            // Coded channels pack two pulse counts into one value: 0x003C0030 means 48 for the low
            // word and 60 for the high word. A count of 0 becomes 1.
            unsigned const low = unsigned(p.m_pulsesPerRev) & 0xFFFF;
            m_qrt[size_t(m_low[j])].Restart(m_rate, low != 0 ? low : 1, true);
        }
        if (m_high[j] >= 0) {
            unsigned const high = unsigned(p.m_pulsesPerRev) >> 16;
            m_qrt[size_t(m_high[j])].Restart(m_rate, high != 0 ? high : 1, false);
        }
    }
    m_slotBuffers.resize(m_targets);
    m_state.assign(m_targets, SlotState());
    for (auto& buffer : m_slotBuffers)
        buffer.assign(size_t(3) * m_half, 0.0f);
    unsigned block = m_half;
    size_t next = 0;
    // Both the interleaved source block and the interleaved result must fit into kBufferFloats.
    // With 63 sources, 370 frames need 23310 floats and are too many, while 222 need 13986 and
    // fit. The + 1 allows for one extra target frame from rounding.
    while ((block * std::max(m_sources, 1u) > kBufferFloats ||
            unsigned(float(block) * m_ratio + 1.0f) * std::max(m_targets, 1u) > kBufferFloats) &&
           next < std::size(kBlockSizes))
        block = kBlockSizes[next++];
    // The table may offer a size above m_half, which would overrun the last third of the slot
    // buffer.
    m_blockSize = std::min(block, m_half);
}

// column points at the source's first sample in the interleaved block, so the detectors step by
// m_sources. Coded channels are passed as raw 32-bit words, not as floats. If the pulse list
// yields no curve, the block is filled with zeros.
void CKanalKonverter::ReadSpeed(unsigned slot, float const* column, unsigned frames) {
    ZielInfo_t const& t = m_target[slot];
    CDzPulsListe& list = m_lists[slot];
    list.Reset();
    if (t.type == typePulseSpeed) {
        m_detectors[slot].PulseSuchen(column, frames, m_sources, list);
    } else {
        m_qrt[slot].PulseSuchen(reinterpret_cast<uint32_t const*>(column), frames, m_sources, list);
    }
    list.CalcAverPulsF(float(m_rate));
    float* out = SlotBlock(slot);
    if (!list.AnalogExport(out, 1, true))
        std::fill(out, out + frames, 0.0f);
}

// Puts the new frames at the end of each slot buffer, behind the history. m_current must already
// be the file position of the first frame read, because the time channel is computed from it; the
// caller advances it afterwards.
unsigned CKanalKonverter::EinenBlockEinlesen() {
    int const got = m_file->ReadSC(m_read.data(), m_blockSize);
    if (got <= 0)
        return 0;
    unsigned const frames = unsigned(got);
    for (unsigned s = 0; s < m_targets; ++s) {
        ZielInfo_t const& t = m_target[s];
        float* out = SlotBlock(s);
        float const* column = m_read.data() + t.source;
        switch (t.type) {
        case typePulseSpeed:
        case typeQrtSpeed: ReadSpeed(s, column, frames); break;
        case typeRectified:
            for (unsigned f = 0; f < frames; ++f)
                out[f] = std::fabs(column[size_t(f) * m_sources]);
            break;
        case typeCanValue: break;
        case typeTime:
            for (unsigned f = 0; f < frames; ++f)
                out[f] = float(m_current + f) * m_interval;
            break;
        default:
            // Copies the four bytes instead of assigning floats, so that raw words keep their
            // exact bits. Envelope slots also take their samples unchanged here; their minima and
            // maxima are formed in ResamplingRechnen.
            for (unsigned f = 0; f < frames; ++f)
                std::memcpy(out + f, column + size_t(f) * m_sources, 4);
            break;
        }
        if (t.type != typeQrtRaw && t.type != typeCanRaw && t.scale != 1.0f)
            for (unsigned f = 0; f < frames; ++f)
                out[f] *= t.scale;
    }
    return frames;
}

// The input starts one m_half into the slot buffer, so the filter can reach m_half samples back
// and as many ahead; output therefore trails reading by m_half samples. Each slot writes its own
// column of m_result, and its SlotState is handed to the filters on each block.
unsigned CKanalKonverter::ResamplingRechnen(unsigned slot, unsigned frames, bool lowRate) {
    ZielInfo_t const& t = m_target[slot];
    SlotState& st = m_state[slot];
    float* in = m_slotBuffers[slot].data() + m_half;
    float* out = m_result.data() + slot;
    unsigned const stride = m_targets;
    switch (t.type) {
    // Raw words go to their own downsamplers, since averaging encoded bits would give meaningless
    // values.
    case typeQrtRaw:
        return m_qrt.empty() ? 0
                             : m_qrt[0].Downsampling(reinterpret_cast<uint32_t const*>(in), frames,
                                                     reinterpret_cast<uint32_t*>(out), stride, m_ratio, st.carry);
    case typeCanRaw: return m_can.CanDownsampling(out, stride, in, frames, 1, m_factor, st.carry);
    case typeEnvelope:
        return CDownsamplingFilter::SimpleDownsamplingMinMax(out, stride, in, frames, 1, m_factor, st.carry, st.partial,
                                                             st.partialMax, 1.0f, false);
    case typeTime: {
        unsigned const n = unsigned(float(frames) * m_ratio + 1.0f);
        // Time is computed from the count of frames delivered so far, not by filtering. A start at
        // sample 10000 with ratio 0.1 and step 0.001 gives (0 + 10000 * 0.1) * 0.001 = 1 s before
        // scaling.
        for (unsigned i = 0; i < n; ++i)
            out[size_t(i) * stride] = (float(m_total + i) + float(m_first) * m_ratio) * m_timeStep * t.scale;
        return n;
    }
    case typeRectified:
        if (lowRate)
            return CDownsamplingFilter::SimpleDownsamplingMax(out, stride, in, frames, 1, m_factor, st.carry,
                                                              st.partial, 1.0f, false);
        return m_filter.Downsampling(out, stride, in, frames, m_factor, st.carry, 1.0f);
    case typePlain:
        if (!lowRate)
            return m_filter.Downsampling(out, stride, in, frames, m_factor, st.carry, 1.0f);
        [[fallthrough]];
    default:
        return CDownsamplingFilter::SimpleDownsamplingMean(out, stride, in, frames, 1, m_factor, st.carry, st.partial,
                                                           1.0f, false);
    }
}

// Drops the oldest block so that the newest samples end at 2 * m_half, where the next block is
// appended. The areas overlap, which is why memmove is needed.
void CKanalKonverter::ResamplingPufferSchieben() {
    for (auto& buffer : m_slotBuffers)
        std::memmove(buffer.data(), buffer.data() + m_blockSize, size_t(2) * m_half * sizeof(float));
}

bool CKanalKonverter::KopierenBeginnen() {
    m_startFailure.Empty();
    if (m_file == nullptr || m_targets == 0) {
        m_startFailure = m_file == nullptr ? L"no source file is bound" : L"no channel is selected";
        return false;
    }
    if (!m_file->ReopenForPlayback()) {
        m_startFailure = L"the file cannot be opened for reading";
        return false;
    }
    // Samples are read as 32-bit values: floats and the raw words of coded channels.
    if (m_file->BytesPerSample() != 4)
        m_startFailure.Format(L"its samples have %u bits; only 32-bit samples are read", 8u * m_file->BytesPerSample());
    else if (m_file->NumChannels() != m_sources)
        m_startFailure.Format(L"it has %u channels where %u were bound", m_file->NumChannels(), m_sources);
    else if (m_file->AudioLengthSamples() < 3ul * m_half)
        m_startFailure.Format(L"it holds %lu samples per channel, fewer than %lu",
                              static_cast<unsigned long>(m_file->AudioLengthSamples()), 3ul * m_half);
    else if (m_last - m_first < m_lastBlockSize)
        m_startFailure.Format(L"the range of %u samples is shorter than a block of %u", m_last - m_first,
                              m_lastBlockSize);
    if (!m_startFailure.IsEmpty()) {
        m_file->Close(false);
        return false;
    }
    m_current = 0;
    m_total = 0;
    // Must run before the progress window is made and the file is wound, since both use the block
    // size it computes.
    KopierenVorbereiten();
    m_lastBlockSize = m_blockSize;
    // The old progress window is destroyed first; assigning alone would create the new one while
    // the old still exists.
    m_progress.reset();
    m_progress = std::make_unique<ravelin::CFortschrittBereich>(
        SondrelLoadString(kWritingExport), int((m_last - m_first) / std::max(m_blockSize, 1u)),
        m_progressDisplay ? 0 : ravelin::CFortschrittBereich::kNie);
    if (m_noResampling) {
        m_current = m_first;
        if (!m_preRoll || m_first < m_blockSize) {
            bool const ok = m_file->WindToSample(m_first, true, false);
            if (!ok) {
                m_startFailure = L"it cannot be wound to the range start";
                m_file->Close(false);
            }
            return ok;
        }
        // Derived targets get one block ahead of the range, which is read and discarded so that
        // the pulse detectors have already seen signal. For a start at 5000 and blocks of 1110,
        // samples 3890 to 4999 are read. A range starting within the first block goes without.
        unsigned const start = m_first - m_blockSize;
        if (!m_file->WindToSample(start, true, false)) {
            m_startFailure = L"it cannot be wound to the range start";
            m_file->Close(false);
            return false;
        }
        m_current = start;
        bool const ok = EinenBlockEinlesen() > 0;
        m_current = m_first;
        if (!ok)
            m_startFailure = L"its first block cannot be read";
        return ok;
    }
    m_current = m_first > m_half ? m_first - m_half : 0;
    if (!m_file->WindToSample(m_current, true, false)) {
        m_startFailure = L"it cannot be wound to the range start";
        m_file->Close(false);
        return false;
    }
    // Fills the first two thirds of the slot buffers, so that for a start beyond m_half the first
    // output sample lies at m_first with history on both sides.
    for (unsigned b = 0; b < 2 * m_half / m_blockSize; ++b) {
        unsigned const got = EinenBlockEinlesen();
        if (got == 0) {
            m_startFailure = L"its first blocks cannot be read";
            m_file->Close(false);
            return false;
        }
        ResamplingPufferSchieben();
        m_current += got;
    }
    return true;
}

// The end of the range, a failed read and a cancel by the user all return 0, so the caller cannot
// tell them apart by the result.
unsigned CKanalKonverter::KopierenEinBlock() {
    if (m_file == nullptr || m_current >= m_last || (m_progress && m_progress->AbbruchGewuenscht()))
        return 0;
    unsigned frames = EinenBlockEinlesen();
    if (frames == 0)
        return 0;
    m_current += frames;
    // Cuts off frames beyond the range: with the end at 5000 and a block of 1110 read from 4440,
    // the position reaches 5550, 550 frames are dropped and 560 remain.
    if (m_current >= m_last) {
        frames -= std::min(frames, m_current - m_last);
        m_current = m_last;
    }
    unsigned result = 0;
    if (m_noResampling) {
        for (unsigned s = 0; s < m_targets; ++s) {
            float const* block = SlotBlock(s);
            for (unsigned f = 0; f < frames; ++f)
                std::memcpy(&m_result[size_t(f) * m_targets + s], block + f, 4);
        }
        result = frames;
    } else {
        // The count from the last slot stands for the whole block. A time target is in slot 0, so
        // its rounded-up count gives way to that of a later target.
        for (unsigned s = 0; s < m_targets; ++s)
            result = ResamplingRechnen(s, frames, m_ratio <= 0.005f);
        ResamplingPufferSchieben();
    }
    m_total += result;
    if (m_progress)
        m_progress->Schritt();
    return result;
}

// The file stays bound and the selection stays applied, so KopierenBeginnen can be called again.
void CKanalKonverter::KopierenBeenden() {
    if (m_file != nullptr)
        m_file->Close(false);
    m_progress.reset();
}
