#pragma once
// Speed pulses from QRT code words: a speed-coding box stamps every edge with its time inside the
// sample, as a 16-bit code in one half of each 32-bit sample word. The detector turns a block of
// words into a pulse list and moves code words onto a lower sample rate. One detector serves one
// channel and belongs to one thread at a time.

#include "Sibrant/DzPulsListe.h"

#include <cstdint>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CDzPulsQrtDetector {
public:
    static constexpr uint32_t kEdgeBits = 0xA0;  // both set: an edge lies in this sample
    static constexpr uint32_t kErrorBit = 0x40;  // error or collision
    static constexpr uint32_t kMarkBit = 0x80;

    void Restart(unsigned int sampleRate, unsigned int pulsesPerRevolution, bool useLowHalf);
    void SetSampleRate(unsigned int rate) { m_sampleRate = rate; }
    // Minimum samples = rate * seconds, truncated.
    void SetMinPulsTime(float seconds);
    void SetMinPulsSamples(unsigned int n);
    void SetPulsteiler(unsigned int n) { m_divider = n == 0 ? 1 : n; }
    unsigned int NumFehlerbits() const { return m_errorWords; }
    unsigned int MinPulseSamples() const { return m_minSamples; }
    float MinPulseTime() const { return m_minTime; }

    // Returns the number of code words with the error bit in this block.
    unsigned int PulseSuchen(uint32_t const* words, unsigned int count, unsigned int stride, CDzPulsListe& list);
    // ratio = output rate / input rate. Returns the output words written; an edge that would land
    // one past them is dropped, so `out` needs room for the returned count only.
    unsigned int Downsampling(uint32_t const* in, unsigned int count, uint32_t* out, unsigned int outStride,
                              float ratio, float& carry) const;

private:
    uint32_t Code(uint32_t word) const { return m_useLowHalf ? word & 0xFFFFu : word >> 16; }
    // Fraction of a sample per tick of the box clock.
    float TickSize() const;

    uint32_t m_sampleRate = 50000;
    uint32_t m_pulsesPerRev = 1;
    bool m_useLowHalf = false;
    uint32_t m_divider = 1;
    float m_sinceEntry = 0.0f;
    float m_minTime = 0.001f;
    uint32_t m_minSamples = 0;
    uint32_t m_merged = 0;
    uint32_t m_countdown = 0;
    uint32_t m_errorWords = 0;
};
