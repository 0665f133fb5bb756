/*
 * Turns the intervals of a block into revolution times and speeds, and stores them as bytes.
 * AddEntry fills the block, CompletePulsList then closes it with a filler and sets the positions,
 * and CalcAverPulsF follows to correct gaps and to set the mean, time base and block length that
 * later queries use. The last pulse value outlives the block, so a block without pulses still
 * reports a speed for a while. The stored image is a header, the entries and a trailer, all
 * little-endian.
 */
#include "Sibrant/DzPulsListe.h"

#include "Sibrant/FueGroeHop.h"

#include "Bellcove/PrWin.h"
#include "platform/core/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace le = platform::le;

// Four characters without a terminating zero, so it can't be used as a C string.
template <>
SIBRANT_EXPORT char const MarshalingYard::ID<CDzPulsListe>::m_id[4] = {'D', 'z', 'P', 'L'};

int CFueGroeListeBasis::read(void const* source) {
    ReadHeader(static_cast<uint8_t const*>(source));
    return static_cast<int>(kHeaderLength);
}

int CFueGroeListeBasis::write(void* target) const {
    WriteHeader(static_cast<uint8_t*>(target), 0);
    return static_cast<int>(kHeaderLength);
}

// Layout in bytes: id at 0, time base at 4, mean at 8, last value at 12, entry count at 16.
// StoredCount reads the count back from the same offset.
void CFueGroeListeBasis::WriteHeader(uint8_t* out, uint32_t count) const {
    le::PutU32(out + 0, static_cast<uint32_t>(m_signalId));
    le::PutF32(out + 4, m_timeBase);
    le::PutF32(out + 8, m_mean);
    le::PutF32(out + 12, m_lastValue);
    le::PutU32(out + 16, count);
}

void CFueGroeListeBasis::ReadHeader(uint8_t const* in) {
    m_signalId = static_cast<int32_t>(le::GetU32(in + 0));
    m_timeBase = le::GetF32(in + 4);
    m_mean = le::GetF32(in + 8);
    m_lastValue = le::GetF32(in + 12);
}

void PulsEntry::Store(uint8_t* out) const {
    le::PutU32(out + 0, m_samples);
    le::PutF32(out + 4, m_value);
    le::PutU32(out + 8, m_pos);
    out[12] = m_filler ? 1 : 0;
    out[13] = m_rising ? 1 : 0;
    out[14] = m_gapCorrected ? 1 : 0;
    // Clears the padding byte, so equal entries give equal images; Load ignores it.
    out[15] = 0;
}

void PulsEntry::Load(uint8_t const* in) {
    m_samples = le::GetU32(in + 0);
    m_value = le::GetF32(in + 4);
    m_pos = le::GetU32(in + 8);
    m_filler = in[12] != 0;
    m_rising = in[13] != 0;
    m_gapCorrected = in[14] != 0;
}

CDzPulsListe& CDzPulsListe::operator=(CDzPulsListe const& other) {
    if (&other == this)
        return *this;
    // Must come first: the base assignment calls the virtual Reset, which clears the entries and
    // sets the gap factor and other fields of this class. Copies made before it would be lost.
    CFueGroeListe<PulsEntry>::operator=(other);
    m_entries = other.m_entries;
    m_averPulsValue = other.m_averPulsValue;
    m_lastPulsValue = other.m_lastPulsValue;
    m_pulsesPerRev = other.m_pulsesPerRev;
    m_blockLength = other.m_blockLength;
    m_tailState = other.m_tailState;
    m_emptyBlocks = other.m_emptyBlocks;
    m_emptyBlockLimit = other.m_emptyBlockLimit;
    m_gapCorrectionOn = other.m_gapCorrectionOn;
    m_gapFactor = other.m_gapFactor;
    m_associatedListId = other.m_associatedListId;
    m_reverseFactor = other.m_reverseFactor;
    m_speedFactor = other.m_speedFactor;
    return *this;
}

PulsEntry& CDzPulsListe::AddEntry(unsigned int samples, float value) {
    m_lastPulsValue = value;
    return CFueGroeListe<PulsEntry>::AddEntry(samples, value);
}

// Also forgets what is carried from block to block: the last pulse value, the count of empty
// blocks and the gap factor, whose 0 makes PulsGapCorrection learn it again. SetEmpty is the
// lighter form between blocks.
void CDzPulsListe::Reset() {
    CFueGroeListe<PulsEntry>::Reset();
    m_lastPulsValue = 0.0f;
    m_averPulsValue = 0.0f;
    m_tailState = 2;
    m_emptyBlocks = 0;
    m_reverseFactor = 1.0f;
    m_gapFactor = 0.0f;
}

void CDzPulsListe::RecomputePositions() {
    uint32_t pos = 0;
    for (PulsEntry& e : m_entries) {
        e.SetSamplePos(pos);
        pos += e.NrSamples();
    }
}

void CDzPulsListe::AppendFiller(unsigned int samples) { AddEntry(samples, m_lastPulsValue).SetFiller(true); }

// Tail is the number of samples after the last pulse. The test for an empty block has to precede
// AppendFiller, since the filler itself makes the list non-empty.
void CDzPulsListe::CompletePulsList(unsigned int tail) {
    if (m_entries.empty()) {
        ++m_emptyBlocks;
        // After too many pulse-free blocks in a row the held value drops to 0, which SpeedOf turns
        // into speed 0.
        if (m_emptyBlocks > m_emptyBlockLimit)
            m_lastPulsValue = 0.0f;
    } else
        m_emptyBlocks = 0;
    m_tailState = tail > 0 ? 1 : 0;
    if (tail > 0)
        AppendFiller(tail);
    RecomputePositions();
}

// Values are samples per revolution, so the mean comes out in revolutions per second: 10000
// samples per second and a value of 500 give 20. An empty list falls back on the last pulse value.
float CDzPulsListe::CalcAverPulsF(float timeBase) {
    m_timeBase = timeBase;
    m_averPulsValue = m_lastPulsValue;
    m_mean = 0.0f;
    if (m_entries.empty()) {
        m_mean = SpeedOf(timeBase, m_averPulsValue);
        return m_mean;
    }
    if (m_entries.size() == 1) {
        PulsEntry& only = m_entries.front();
        m_blockLength = only.NrSamples();
        m_averPulsValue = only.Value();
        m_mean = SpeedOf(timeBase, only.Value());
        // Below one revolution per minute the channel counts as standing still.
        if (std::abs(m_mean) < 0.01667f) {
            m_mean = 0.0f;
            // The huge value makes PulsSpeed of this entry practically 0 as well, in line with the
            // mean.
            only.SetValue(std::numeric_limits<float>::max());
            m_averPulsValue = std::numeric_limits<float>::max();
        }
        // Holds the last speed for about five seconds without pulses: 10000 samples per second and
        // blocks of 1000 give 50 + 1 = 51 blocks.
        if (m_blockLength > 0)
            m_emptyBlockLimit = static_cast<uint32_t>(5.0f * timeBase / static_cast<float>(m_blockLength)) + 1;
        return m_mean;
    }
    PulsGapCorrection();
    float sum = 0.0f;
    uint32_t samples = 0;
    for (PulsEntry const& e : m_entries) {
        sum += e.Value();
        samples += e.NrSamples();
    }
    m_averPulsValue = sum / static_cast<float>(m_entries.size());
    m_blockLength = samples;
    m_mean = SpeedOf(timeBase, m_averPulsValue);
    return m_mean;
}

// Gap is the length of the gap relative to a normal interval, so 3 gives a factor of 1/3. Zero or
// less leaves the factor to be learned.
void CDzPulsListe::ActivatePulsGapCorrection(bool on, float gap) {
    m_gapCorrectionOn = on;
    m_gapFactor = gap > 0.0f ? 1.0f / gap : 0.0f;
}

// Shortens the intervals that span a gap in the pulse pattern. The smallest real value is taken as
// the normal interval, and a real value more than 20 percent above it counts as a gap. It needs at
// least four real pulses.
bool CDzPulsListe::PulsGapCorrection() {
    if (!m_gapCorrectionOn || m_gapFactor == 1.0f || NrRealPulses() <= 3)
        return false;
    float smallest = std::numeric_limits<float>::max();
    for (PulsEntry const& e : m_entries)
        if (!e.IsFiller())
            smallest = std::min(smallest, e.Value());
    bool corrected = false;
    bool lastRealCorrected = false;
    float lastRealValue = 0.0f;
    for (PulsEntry& e : m_entries) {
        if (e.IsFiller())
            continue;
        lastRealCorrected = false;
        if (e.Value() > 1.2f * smallest) {
            // The first gap sets the factor, which is then kept for later gaps and blocks. With a
            // smallest value of 100 and a gap of 250, 5.5 is cut to 5 half intervals, the factor
            // is 0.4 and the value becomes 100.
            if (m_gapFactor == 0.0f) {
                // Gaps are measured in half pulse intervals.
                m_gapFactor = 2.0f / static_cast<float>(static_cast<int>(2.0f * e.Value() / smallest + 0.5f));
                PrWin::Output(PrWin::CatInternal,
                              L"Speed detection for signal [%d] calculated puls gap rel. lenght %5.2f\n",
                              static_cast<int>(m_signalId), static_cast<double>(1.0f / m_gapFactor));
            }
            e.SetValue(e.Value() * m_gapFactor);
            e.SetGapCorrected(true);
            corrected = true;
            lastRealCorrected = true;
        }
        lastRealValue = e.Value();
    }
    // The filler was given the value of the last pulse before the correction, so it has to follow
    // when that pulse was corrected.
    if (!LastPulsUsable() && lastRealCorrected && m_entries.back().IsFiller())
        m_entries.back().SetValue(lastRealValue);
    return corrected;
}

float CDzPulsListe::PulsSpeed(unsigned int index) const {
    if (m_entries.empty())
        return SpeedOf(m_timeBase, m_averPulsValue);
    return SpeedOf(m_timeBase, m_entries[index].Value());
}

float CDzPulsListe::PulsSpeed(const_iterator entry) const {
    if (m_entries.empty())
        return SpeedOf(m_timeBase, m_averPulsValue);
    return SpeedOf(m_timeBase, entry->Value());
}

// The window runs from the first entry that ends at or after start to the one that reaches start +
// length, or to the last entry. For three intervals of 100, start 150 and length 100 give entries
// 1 and 2. The sums are 64 bits wide so that they can't wrap.
bool CDzPulsListe::LocalWindow(unsigned int start, unsigned int length, size_t& first, size_t& last) const {
    uint64_t end = 0;
    size_t i = 0;
    for (; i < m_entries.size(); ++i) {
        end += m_entries[i].NrSamples();
        if (end >= start)
            break;
    }
    if (i == m_entries.size())
        return false;
    first = i;
    uint64_t const stop = static_cast<uint64_t>(start) + length;
    while (end < stop && i + 1 < m_entries.size()) {
        ++i;
        end += m_entries[i].NrSamples();
    }
    last = i;
    return true;
}

// A plain mean over the entries, not weighted by their lengths: values of 400 and 600 give 500.
float CDzPulsListe::LocalRevTime(unsigned int start, unsigned int length) const {
    size_t first = 0;
    size_t last = 0;
    if (!LocalWindow(start, length, first, last))
        return m_averPulsValue;
    float sum = 0.0f;
    for (size_t i = first; i <= last; ++i)
        sum += m_entries[i].Value();
    return sum / static_cast<float>(last - first + 1);
}

float CDzPulsListe::LocalSpeed(unsigned int start, unsigned int length) const {
    if (m_entries.empty())
        return 0.0f;
    return SpeedOf(m_timeBase, LocalRevTime(start, length));
}

float CDzPulsListe::LocalMaxSpeed(unsigned int start, unsigned int length) const {
    if (m_entries.empty())
        return 0.0f;
    size_t first = 0;
    size_t last = 0;
    if (!LocalWindow(start, length, first, last))
        return SpeedOf(m_timeBase, m_averPulsValue);
    float largest = m_entries[first].Value();
    for (size_t i = first + 1; i <= last; ++i)
        largest = std::max(largest, m_entries[i].Value());
    return SpeedOf(m_timeBase, largest);
}

// The pulse sits on the last sample of its interval: position 200 with 100 samples gives 299. An
// index past the end is taken as the last entry, and the positions must be up to date.
unsigned int CDzPulsListe::FindSampleForPuls(unsigned int index) const {
    if (m_entries.empty())
        return 0;
    PulsEntry const& e = m_entries[std::min<size_t>(index, m_entries.size() - 1)];
    return e.SamplePos() + e.NrSamples() - 1;
}

unsigned int CDzPulsListe::FindSampleForPuls(PulsEntry const* entry) const {
    if (m_entries.empty() || entry == nullptr)
        return 0;
    // The index is a pointer difference, so entry must point into this list's own entries.
    return FindSampleForPuls(static_cast<unsigned int>(entry - m_entries.data()));
}

// Remaining counts the samples from the given one to the end of its interval, itself included: for
// two intervals of 100, sample 150 gives index 1 and remaining 50. Past the end, index becomes the
// size and remaining is untouched; an empty list sets neither.
CDzPulsListe::const_iterator CDzPulsListe::FindPulsForSample(unsigned int sample, unsigned int* index,
                                                             unsigned int* remaining) const {
    if (m_entries.empty())
        return m_entries.end();
    uint64_t end = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        end += m_entries[i].NrSamples();
        if (end > sample) {
            if (index)
                *index = static_cast<unsigned int>(i);
            if (remaining)
                *remaining = static_cast<unsigned int>(end - sample);
            return m_entries.begin() + static_cast<std::ptrdiff_t>(i);
        }
    }
    if (index)
        *index = size();
    return m_entries.end();
}

CDzPulsListe::iterator CDzPulsListe::FindPulsForSample(unsigned int sample, unsigned int* index,
                                                       unsigned int* remaining) {
    auto found = std::as_const(*this).FindPulsForSample(sample, index, remaining);
    return m_entries.begin() + (found - m_entries.cbegin());
}

unsigned int CDzPulsListe::NrRealPulses() const {
    return static_cast<unsigned int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](PulsEntry const& e) { return !e.IsFiller(); }));
}

// Unlike assignment, this keeps the target's signal id, gap settings and count of empty blocks.
void CDzPulsListe::CopyPulsList(CDzPulsListe const& other) {
    if (&other == this)
        return;
    m_entries = other.m_entries;
    m_averPulsValue = other.m_averPulsValue;
    m_tailState = other.m_tailState;
    m_reverseFactor = other.m_reverseFactor;
    m_pulsesPerRev = other.m_pulsesPerRev;
    m_blockLength = other.m_blockLength;
    m_associatedListId = other.m_associatedListId;
    m_timeBase = other.m_timeBase;
}

void CDzPulsListe::CopyFueGroeHopList(CFueGroeHopListe const& hops) {
    Reset();
    CopyBase(hops);
    // The qualified call bypasses the override, so the last pulse value is set once after the
    // loop.
    for (CFueGroeHop const& hop : hops.entries())
        CFueGroeListe<PulsEntry>::AddEntry(hop.NrSamples(), hop.Value());
    m_lastPulsValue = m_entries.empty() ? 0.0f : m_entries.back().Value();
    m_lastValue = hops.LastValue();
    m_pulsesPerRev = 1.0f;
    m_tailState = 0;
    m_reverseFactor = 1.0f;
    // Hop values are no rotational speeds, so the factor 60 to revolutions per minute must not
    // apply.
    m_speedFactor = 1.0f;
}

unsigned int CDzPulsListe::length() const { return CFueGroeListe<PulsEntry>::length() + kTrailerLength; }

int CDzPulsListe::write(void* target) const {
    CFueGroeListe<PulsEntry>::write(target);
    uint8_t* out = static_cast<uint8_t*>(target) + TrailerOffset();
    le::PutU32(out + 0, static_cast<uint32_t>(m_tailState));
    le::PutU32(out + 4, static_cast<uint32_t>(m_associatedListId));
    le::PutF32(out + 8, m_averPulsValue);
    le::PutF32(out + 12, m_reverseFactor);
    return static_cast<int>(length());
}

int CDzPulsListe::read(void const* source) {
    CFueGroeListe<PulsEntry>::read(source);
    // TrailerOffset depends on the number of entries, so it is right only after the entries have
    // been read.
    uint8_t const* in = static_cast<uint8_t const*>(source) + TrailerOffset();
    m_tailState = static_cast<int32_t>(le::GetU32(in + 0));
    m_associatedListId = static_cast<int32_t>(le::GetU32(in + 4));
    m_averPulsValue = le::GetF32(in + 8);
    m_reverseFactor = le::GetF32(in + 12);
    return static_cast<int>(length());
}

int CDzPulsListe::read(void const* source, size_t size) {
    if (source == nullptr || size < kHeaderLength + kTrailerLength)
        return -1;
    uint32_t const count = StoredCount(static_cast<uint8_t const*>(source));
    // Dividing the room instead of multiplying the count avoids overflow. An image of 68 bytes
    // leaves 32 after header and trailer, enough for two entries.
    if ((size - kHeaderLength - kTrailerLength) / PulsEntry::kStoredSize < count)
        return -1;
    return read(source);
}
