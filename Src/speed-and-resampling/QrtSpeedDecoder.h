#pragma once
// The decoder of the speed box's coded channel: per sample a 16-bit code word (bit 7 valid, bit 6
// error, bit 5 a pulse fell into this sample, bits 8-15 its position in counter ticks) becomes
// pulse times with sub-sample resolution, corrected by the signal latency, and one speed-list
// entry every n pulses. Unprocessed pulse times, the accumulated time and the pending pulses carry
// from block to block until the next restart. Belongs to one thread at a time.

#include "Sibrant/DzPulsListe.h"

#include <cstdint>
#include <functional>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

class VARNOCK_EXPORT CQrtSpeedDecoder {
public:
    static constexpr float kDefaultLatency = 29.6f;

    // Counter tick in seconds for the box's sample rate (integer Hz).
    static double TickSeconds(unsigned int boxRate);

    // Called with the first error bit after a restart (the source tells the main thread).
    void OnFirstError(std::function<void()> report) { m_firstError = std::move(report); }

    // Starts over for blocks of n samples. A latency below 0 (none known) takes 29.6 samples.
    void Restart(unsigned int n, float sampleRate, float latency, int appSignal);
    // Decodes the n words of one block, word i at words[i * stride] (its low or high half);
    // `available` is the number of words the block really holds. False, with the list left
    // empty, when the words do not cover the block.
    bool Decode(uint32_t const* words, size_t available, unsigned int stride, unsigned int n);

    CDzPulsListe& List() { return m_list; }
    CDzPulsListe const& List() const { return m_list; }

    void SetPulsesPerRev(int p) { m_pulsesPerRev = p; }
    void SetPulsesPerEntry(int n) { m_pulsesPerEntry = n; }
    void SetResolution(int ms) { m_resolution = ms; }
    void SetLowWord(bool low) { m_lowWord = low; }
    int PulsesPerEntry() const { return m_pulsesPerEntry; }
    float Latency() const { return m_latency; }
    unsigned int MinEntryDistance() const { return m_minDistance; }
    // Error bits counted since the restart; Take... hands the count over and clears it.
    int ErrorBits() const { return m_errorBits; }
    int TakeErrorBits();
    // Pulses that found no room in the pulse-time buffer since the restart.
    unsigned int DroppedPulses() const { return m_dropped; }
    size_t Pending() const { return m_times.size(); }
    size_t BufferCapacity() const { return m_capacity; }

private:
    void Append(float t);

    CDzPulsListe m_list;
    std::vector<float> m_times;
    size_t m_capacity = 0;
    std::function<void()> m_firstError;
    int m_pulsesPerRev = 60;
    int m_pulsesPerEntry = 0;
    int m_resolution = 10;
    bool m_lowWord = true;
    float m_sampleRate = 0.0f;
    unsigned int m_boxRate = 0;
    float m_latency = kDefaultLatency;
    double m_accumulated = 0.0;
    unsigned int m_minDistance = 0;
    int m_groups = 0;
    int m_pending = 0;
    int m_errorBits = 0;
    unsigned int m_dropped = 0;
};
