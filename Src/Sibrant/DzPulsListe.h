/*
 * Builds the list in three layers: a base with the header fields and the virtual interface, a
 * template that adds the entries and their byte image, and the pulse list with its trailer and the
 * state it carries between blocks. Reset, length and read are virtual, so the shared code in the
 * lower layers reaches the pulse list's own versions. An entry's value is a time in samples, and
 * speeds are formed from it on demand with the time base. Queries by position rely on the sample
 * positions that CompletePulsList sets.
 */
#pragma once
// Pulse lists: one block of a rotational-speed channel as a sequence of intervals, each closed by a
// counted pulse and carrying the duration of one revolution (in samples) measured there. The
// serialisable base and the list template also carry the control-value hop lists.
// A list belongs to one thread at a time and locks nothing.

#include "Fundrel/PODs.h"

#include <cstddef>
#include <cstdint>
#include <vector>
#include "Sibrant/SibrantExport.h"

class CFueGroeHopListe;

// Mean value, last value, signal id and time base of every list.
class SIBRANT_EXPORT CFueGroeListeBasis : public virtual CSerializable {
public:
    // Five fields of four bytes, the last being the entry count.
    static constexpr unsigned int kHeaderLength = 20;

    CFueGroeListeBasis() = default;
    CFueGroeListeBasis(CFueGroeListeBasis const& other) : CSerializable() { CopyBase(other); }
    CFueGroeListeBasis& operator=(CFueGroeListeBasis const& other) {
        if (&other != this) {
            // Reset is virtual, so assigning through the base also empties the entries of a
            // derived list. Derived classes have to copy their own fields after this operator.
            Reset();
            CopyBase(other);
        }
        return *this;
    }
    ~CFueGroeListeBasis() override {}

    unsigned int length() const override { return kHeaderLength; }
    int read(void const* source) override;
    int write(void* target) const override;

    // Clears the mean alone: signal id, last value and time base survive a Reset, so a list stays
    // bound to its signal.
    virtual void Reset() { m_mean = 0.0f; }
    virtual int Sample2Idx(unsigned int sample) const = 0;
    virtual bool empty() const = 0;
    virtual unsigned int size() const = 0;
    virtual void resize(unsigned int n) = 0;

    float MeanValue() const { return m_mean; }
    float LastValue() const { return m_lastValue; }
    int32_t SignalId() const { return m_signalId; }
    void SetSignalId(int32_t id) { m_signalId = id; }
    float TimeBase() const { return m_timeBase; }
    // Samples per second of the list's block.
    void SetTimeBase(float rate) { m_timeBase = rate; }

protected:
    void CopyBase(CFueGroeListeBasis const& other) {
        m_mean = other.m_mean;
        m_lastValue = other.m_lastValue;
        m_signalId = other.m_signalId;
        m_timeBase = other.m_timeBase;
    }
    // Header fields without the entry count.
    void WriteHeader(uint8_t* target, uint32_t count) const;
    void ReadHeader(uint8_t const* source);

    float m_mean = 0.0f;
    float m_lastValue = 0.0f;
    int32_t m_signalId = -1;
    float m_timeBase = 1.0f;
};

// A list of entries of type T (each T knows its stored size and how to store itself).
template <class T>
class CFueGroeListe : public CFueGroeListeBasis {
public:
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = typename std::vector<T>::iterator;

    std::vector<T>& entries() { return m_entries; }
    std::vector<T> const& entries() const { return m_entries; }
    T& operator[](unsigned int i) { return m_entries[i]; }
    T const& operator[](unsigned int i) const { return m_entries[i]; }

    bool empty() const override { return m_entries.empty(); }
    unsigned int size() const override { return static_cast<unsigned int>(m_entries.size()); }
    void resize(unsigned int n) override { m_entries.resize(n); }
    void Reset() override {
        CFueGroeListeBasis::Reset();
        m_entries.clear();
    }

    // The reference points into the vector and is valid only until the next entry is added. The
    // sample position is not set here.
    virtual T& AddEntry(unsigned int samples, float value) {
        T& entry = m_entries.emplace_back();
        entry.SetValue(value);
        entry.SetNrSamples(samples);
        m_lastValue = value;
        return entry;
    }

    int Sample2Idx(unsigned int sample) const override {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            T const& e = m_entries[i];
            // The first test keeps the unsigned subtraction from wrapping, and subtracting rather
            // than adding avoids overflow at the upper end.
            if (sample >= e.SamplePos() && sample - e.SamplePos() < e.NrSamples())
                return static_cast<int>(i);
        }
        // A sample outside all intervals gives the last index, and an empty list gives -1.
        return static_cast<int>(m_entries.size()) - 1;
    }

    unsigned int length() const override {
        return kHeaderLength + static_cast<unsigned int>(m_entries.size() * T::kStoredSize);
    }
    // The target must have room for length() bytes. In a derived list with a trailer the returned
    // length already includes it, though only header and entries are written here.
    int write(void* target) const override {
        auto* out = static_cast<uint8_t*>(target);
        WriteHeader(out, size());
        out += kHeaderLength;
        for (T const& e : m_entries) {
            e.Store(out);
            out += T::kStoredSize;
        }
        return static_cast<int>(length());
    }
    // Trusts the count in the image, so the caller must know that the image is complete; the form
    // with a size checks this first.
    int read(void const* source) override {
        auto const* in = static_cast<uint8_t const*>(source);
        // Has to precede ReadHeader, because it clears the mean that the header then fills.
        Reset();
        ReadHeader(in);
        ReadEntries(in + kHeaderLength, StoredCount(in));
        return static_cast<int>(length());
    }
    // The bounded form: -1 and the list unchanged when the image is shorter than its count says.
    int read(void const* source, size_t size) {
        if (source == nullptr || size < kHeaderLength)
            return -1;
        uint32_t const count = StoredCount(static_cast<uint8_t const*>(source));
        // Compares entries that fit with entries claimed, so a huge count can't overflow a
        // product.
        if ((size - kHeaderLength) / T::kStoredSize < count)
            return -1;
        return read(source);
    }

protected:
    static uint32_t StoredCount(uint8_t const* image);
    // Reads the entries of an image; returns the bytes after them.
    uint8_t const* ReadEntries(uint8_t const* in, uint32_t count) {
        m_entries.resize(count);
        for (T& e : m_entries) {
            e.Load(in);
            in += T::kStoredSize;
        }
        return in;
    }

    std::vector<T> m_entries;
};

// Reads the four count bytes from offset 16, lowest first, on a machine of any byte order: 44, 1,
// 0, 0 give 44 + 256 = 300.
template <class T>
uint32_t CFueGroeListe<T>::StoredCount(uint8_t const* image) {
    return static_cast<uint32_t>(image[16]) | static_cast<uint32_t>(image[17]) << 8 |
           static_cast<uint32_t>(image[18]) << 16 | static_cast<uint32_t>(image[19]) << 24;
}

// One interval of a pulse list.
class SIBRANT_EXPORT PulsEntry {
public:
    static constexpr size_t kStoredSize = 16;

    PulsEntry() : PulsEntry(0, 0.0f) {}
    PulsEntry(unsigned int samples, float value) : m_samples(samples), m_value(value) {}

    void Reset() { *this = PulsEntry(); }

    uint32_t NrSamples() const { return m_samples; }
    float Value() const { return m_value; }
    uint32_t SamplePos() const { return m_pos; }
    bool IsFiller() const { return m_filler; }
    bool IsHiFlank() const { return m_rising; }
    bool IsLoFlank() const { return !m_rising; }
    bool IsGapCorrected() const { return m_gapCorrected; }

    void SetNrSamples(uint32_t n) { m_samples = n; }
    void SetValue(float v) { m_value = v; }
    void SetSamplePos(uint32_t pos) { m_pos = pos; }
    void SetFiller(bool on) { m_filler = on; }
    void SetHiFlank(bool rising) { m_rising = rising; }
    void SetGapCorrected(bool on) { m_gapCorrected = on; }

    void Store(uint8_t* out) const;
    void Load(uint8_t const* in);

    // Compares every field, the position and flags included, and the value exactly.
    friend bool operator==(PulsEntry const&, PulsEntry const&) = default;

private:
    uint32_t m_samples = 0;
    float m_value = 0.0f;
    // First sample of the interval within the block; stays 0 until the list computes its
    // positions.
    uint32_t m_pos = 0;
    // Marks the samples after the last pulse, an interval that no pulse closes. Its value is
    // carried over from an earlier pulse, not measured.
    bool m_filler = false;
    bool m_rising = true;
    bool m_gapCorrected = false;
};

// The pulse list of one block, with the speed and position queries its readers use.
class SIBRANT_EXPORT CDzPulsListe : public CFueGroeListe<PulsEntry> {
public:
    static constexpr unsigned int kTrailerLength = 16;

    CDzPulsListe() = default;
    // CSerializable is a virtual base, so this class has to construct it itself. A list made this
    // way gets tail state 2, hence its last pulse is not usable, whereas assignment takes over the
    // state.
    CDzPulsListe(CDzPulsListe const& other) : CSerializable(), CFueGroeListe<PulsEntry>() {
        *this = other;
        m_tailState = 2;
    }
    CDzPulsListe& operator=(CDzPulsListe const& other);
    ~CDzPulsListe() override {}

    // Also remembers the value for fillers and for blocks without pulses.
    PulsEntry& AddEntry(unsigned int samples, float value) override;
    // Clears entries and mean but keeps the last pulse value, the count of empty blocks and the
    // gap factor. That lets the next block continue from this one, which the full Reset would
    // prevent.
    void SetEmpty() { CFueGroeListe<PulsEntry>::Reset(); }
    void Reset() override;

    void CompletePulsList(unsigned int tail);
    float CalcAverPulsF(float timeBase);
    void ActivatePulsGapCorrection(bool on, float gap);

    float AverPulsT() const { return m_averPulsValue; }
    // The mean is in revolutions per second, so 20 becomes 1200 with the factor 60. PulsSpeed and
    // LocalSpeed return values without this factor.
    float AverSpeed() const { return m_speedFactor * m_mean; }
    float PulsSpeed(unsigned int index) const;
    float PulsSpeed(const_iterator entry) const;
    float LocalRevTime(unsigned int start, unsigned int length) const;
    float LocalSpeed(unsigned int start, unsigned int length) const;
    float LocalMaxSpeed(unsigned int start, unsigned int length) const;
    uint32_t BlockLength() const { return m_blockLength; }
    // In seconds; the block length must have been set by CalcAverPulsF or a copy.
    float BlockTime() const { return static_cast<float>(m_blockLength) / m_timeBase; }

    unsigned int FindSampleForPuls(unsigned int index) const;
    unsigned int FindSampleForPuls(PulsEntry const* entry) const;
    const_iterator FindPulsForSample(unsigned int sample, unsigned int* index, unsigned int* remaining) const;
    iterator FindPulsForSample(unsigned int sample, unsigned int* index, unsigned int* remaining);
    unsigned int NrRealPulses() const;
    bool LastPulsUsable() const { return m_tailState == 0; }
    bool IsRealSpeedList() const { return m_speedFactor == 60.0f; }

    PulsEntry& entry(unsigned int i) { return m_entries[i]; }
    PulsEntry const& entry(unsigned int i) const { return m_entries[i]; }
    void SetPulseProUmdr(float ppr) { m_pulsesPerRev = ppr; }
    float PulseProUmdrehung() const { return m_pulsesPerRev; }
    // Keeps just the sign; zero counts as forward.
    void ReverseFactor(float f) { m_reverseFactor = f < 0.0f ? -1.0f : 1.0f; }
    float ReverseFactor() const { return m_reverseFactor; }
    void SetAssociatedList(int32_t id) { m_associatedListId = id; }
    int32_t AssociatedListId() const { return m_associatedListId; }
    int32_t TailState() const { return m_tailState; }
    float LastPulseValue() const { return m_lastPulsValue; }
    uint32_t EmptyBlockLimit() const { return m_emptyBlockLimit; }
    bool PulseGapCorrectionOn() const { return m_gapCorrectionOn; }
    float PulseGapFactor() const { return m_gapFactor; }

    void CopyPulsList(CDzPulsListe const& other);
    void CopyFueGroeHopList(CFueGroeHopListe const& hops);

    unsigned int length() const override;
    int read(void const* source) override;
    int write(void* target) const override;
    // The bounded form: -1 and the list unchanged when the image is cut.
    int read(void const* source, size_t size);

    // Editing and export.
    void ShiftPulses(unsigned int shift, unsigned int blockLength, CDzPulsListe& rest);
    void ReduceToPostGap(CDzPulsListe const& source);
    void AdjustLastPulse(CDzPulsListe const& next);
    void Scale(float factor);
    bool AnalogExport(float* out, unsigned int stride, bool rpm) const;
    void DebugOutput(wchar_t const* title, unsigned int count) const;
    // Draws the block as a pulse train between the levels a and b into a polygon item (its
    // StartPolygon, AddPoint, PolygonCompleted and NPoints), the block's x running from
    // blockIndex * block length. With edges the level follows the edges' directions; without,
    // every pulse is a spike from a to b and a filler ends at a - b/2.
    template <class Polygon>
    void GenerateVisCurve(Polygon* polygon, float a, float b, unsigned int blockIndex, bool edges) const;

protected:
    bool PulsGapCorrection();

private:
    // The entries' window of LocalRevTime and LocalMaxSpeed; false when the list ends before start.
    bool LocalWindow(unsigned int start, unsigned int length, size_t& first, size_t& last) const;
    void RecomputePositions();
    size_t TrailerOffset() const { return kHeaderLength + m_entries.size() * PulsEntry::kStoredSize; }
    void AppendFiller(unsigned int samples);
    // Value 0 stands for no known pulse and gives speed 0 instead of a division by zero.
    static float SpeedOf(float timeBase, float value) { return value != 0.0f ? timeBase / value : 0.0f; }

    float m_averPulsValue = 0.0f;
    // Survives SetEmpty, so it bridges blocks without pulses.
    float m_lastPulsValue = 0.0f;
    float m_pulsesPerRev = 1.0f;
    uint32_t m_blockLength = 0;
    // 0: the last pulse closes the block exactly; 1: a filler follows it; 2: not completed, as
    // after Reset.
    int32_t m_tailState = 2;
    uint32_t m_emptyBlocks = 0;
    // Starting value, used until CalcAverPulsF derives a limit from the time base and the block
    // length.
    uint32_t m_emptyBlockLimit = 256;
    bool m_gapCorrectionOn = false;
    // Multiplies a gap's value, being the inverse of its relative length. With 1 the correction
    // returns at once; 0 means that it is still to be learned.
    float m_gapFactor = 1.0f;
    int32_t m_associatedListId = -1;
    float m_reverseFactor = 1.0f;
    float m_speedFactor = 60.0f;
};

template <class Polygon>
void CDzPulsListe::GenerateVisCurve(Polygon* polygon, float a, float b, unsigned int blockIndex, bool edges) const {
    if (polygon == nullptr)
        return;
    // Later blocks continue the polygon that is already there. The spike form adds three points
    // per entry and the edge form two, so the size passed covers one block of either kind.
    if (blockIndex == 0 || polygon->NPoints() == 0)
        polygon->StartPolygon(3 * size() + 4);
    float const start = static_cast<float>(blockIndex) * static_cast<float>(m_blockLength);
    if (m_entries.empty()) {
        polygon->AddPoint(start, a);
        polygon->PolygonCompleted(1);
        return;
    }
    // One less than the start, because a pulse lies on the last sample of its interval: in block 0
    // a first interval of 100 samples ends at x = 99.
    float x = start - 1.0f;
    size_t const last = m_entries.size() - 1;
    if (edges) {
        // The level before the first edge is the opposite of where that edge leads, so a rising
        // one starts at a.
        float y = m_entries.front().IsHiFlank() ? a : b;
        polygon->AddPoint(x + 1.0f, y);
        for (size_t i = 0; i < last; ++i) {
            x += static_cast<float>(m_entries[i].NrSamples());
            polygon->AddPoint(x, y);
            y = m_entries[i].IsHiFlank() ? b : a;
            polygon->AddPoint(x, y);
        }
        // The last interval is drawn flat, without a level change at its end.
        x += static_cast<float>(m_entries[last].NrSamples());
        polygon->AddPoint(x, y);
    } else {
        polygon->AddPoint(x + 1.0f, a);
        for (size_t i = 0; i < last; ++i) {
            x += static_cast<float>(m_entries[i].NrSamples());
            polygon->AddPoint(x, a);
            polygon->AddPoint(x, b);
            polygon->AddPoint(x, a);
        }
        x += static_cast<float>(m_entries[last].NrSamples());
        polygon->AddPoint(x, a);
        polygon->AddPoint(x, m_entries[last].IsFiller() ? a - 0.5f * b : b);
    }
    polygon->PolygonCompleted(0);
}

// Declares the specialisation before any use, so that other source files refer to its one
// definition instead of instantiating the general template.
template <>
char const MarshalingYard::ID<CDzPulsListe>::m_id[4];
