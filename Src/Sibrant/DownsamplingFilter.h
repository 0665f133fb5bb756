#pragma once
// Sample-rate reduction of continuous float streams, block by block, by any real ratio (input
// samples per output sample): a filtered reduction through one long anti-aliasing prototype, and
// simple block reducers (mean, maximum, sum, minimum and maximum, interpolation, copy). The carry
// (the part of an output interval the previous block covered) and partial values belong to the
// caller, one set per channel, 0 when a stream starts; every output is multiplied by the gain.

#include <cstdint>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CDownsamplingFilter {
public:
    static constexpr uint32_t kPrototypeLength = 4440;
    static constexpr float kPrototypeRatio = 200.0f;

    CDownsamplingFilter();
    CDownsamplingFilter(CDownsamplingFilter const&) = default;
    CDownsamplingFilter& operator=(CDownsamplingFilter const&) = default;

    // The linear-phase low-pass prototype shared by every filter.
    static float const* Prototype();

    void SetDownscale(unsigned int k);
    unsigned int DownscaleFactor() const { return m_downscale; }
    float MaxRatio() const { return m_maxRatio; }
    unsigned int FilterLen() const { return m_length / m_downscale; }
    float Norm() const { return m_norm; }

    // The input pointer must have FilterLen()/2 samples of history before it and as many after
    // the block's last position. Returns the outputs written (0 for a ratio outside 0 .. 200).
    unsigned int Downsampling(float* out, unsigned int outStride, float const* in, unsigned int count, float ratio,
                              float& carry, float gain) const;
    unsigned int Downsampling(float* out, float* in, unsigned int count, float ratio, float& carry, float gain) const {
        return Downsampling(out, 1, in, count, ratio, carry, gain);
    }
    // The same reduction with the coefficient phase rounded up from one table step later.
    unsigned int DownsamplingCpp(float* out, float const* in, unsigned int count, float ratio, float& carry,
                                 float gain) const;

    static unsigned int KeinDownsampling(float* out, float* in, unsigned int count, float ratio, float& carry,
                                         float gain);
    static unsigned int DummDownsampling(float* out, unsigned int outStride, float const* in, unsigned int count,
                                         float ratio, float& carry, float gain, bool holdLast);
    static unsigned int DummDownsampling(float* out, float const* in, unsigned int count, float ratio, float& carry,
                                         float gain, bool holdLast) {
        return DummDownsampling(out, 1, in, count, ratio, carry, gain, holdLast);
    }
    static unsigned int SimpleDownsamplingMean(float* out, unsigned int outStride, float const* in, unsigned int count,
                                               unsigned int inStride, float ratio, float& carry, float& partial,
                                               float gain, bool holdLast);
    static unsigned int SimpleDownsamplingMean(float* out, float const* in, unsigned int count, unsigned int inStride,
                                               float ratio, float& carry, float& partial, float gain, bool holdLast) {
        return SimpleDownsamplingMean(out, 1, in, count, inStride, ratio, carry, partial, gain, holdLast);
    }
    static unsigned int SimpleDownsamplingMax(float* out, unsigned int outStride, float const* in, unsigned int count,
                                              unsigned int inStride, float ratio, float& carry, float& partial,
                                              float gain, bool holdLast);
    static unsigned int SimpleDownsamplingMax(float* out, float const* in, unsigned int count, unsigned int inStride,
                                              float ratio, float& carry, float& partial, float gain, bool holdLast) {
        return SimpleDownsamplingMax(out, 1, in, count, inStride, ratio, carry, partial, gain, holdLast);
    }
    static unsigned int SimpleDownsamplingSum(float* out, unsigned int outStride, float const* in, unsigned int count,
                                              unsigned int inStride, float ratio, float& carry, float& partial,
                                              bool levelSum, float gain, bool holdLast);
    static unsigned int SimpleDownsamplingSum(float* out, float const* in, unsigned int count, unsigned int inStride,
                                              float ratio, float& carry, float& partial, bool levelSum, float gain,
                                              bool holdLast) {
        return SimpleDownsamplingSum(out, 1, in, count, inStride, ratio, carry, partial, levelSum, gain, holdLast);
    }
    // Two outputs per interval of 2 * ratio inputs: the smallest, then the largest.
    static unsigned int SimpleDownsamplingMinMax(float* out, unsigned int outStride, float* in, unsigned int count,
                                                 unsigned int inStride, float ratio, float& carry, float& partialMin,
                                                 float& partialMax, float gain, bool holdLast);
    static unsigned int SimpleDownsamplingMinMax(float* out, float* in, unsigned int count, unsigned int inStride,
                                                 float ratio, float& carry, float& partialMin, float& partialMax,
                                                 float gain, bool holdLast) {
        return SimpleDownsamplingMinMax(out, 1, in, count, inStride, ratio, carry, partialMin, partialMax, gain,
                                        holdLast);
    }

protected:
    void FilterNormBerechnen();

private:
    unsigned int Filtered(float* out, unsigned int outStride, float const* in, unsigned int count, float ratio,
                          float& carry, float gain, bool cpp) const;

    float const* m_coefficients;
    uint32_t m_length = kPrototypeLength;
    float m_prototypeRatio = kPrototypeRatio;
    float m_maxRatio = kPrototypeRatio;
    float m_norm = 0.0f;
    uint32_t m_downscale = 1;
};
