#include "numeric/SampleConversion.h"

#include "numeric/StridedLoops.h"

#include <bit>
#include <cstring>

namespace DVL {

using detail::at;
using detail::convert;

namespace {

template <class T>
void stridedCopy(T* dst, unsigned dstStep, const T* src, unsigned srcStep, unsigned count)
{
    if (dstStep == 1 && srcStep == 1) {
        std::memmove(dst, src, size_t(count) * sizeof(T));
        return;
    }
    convert(dst, dstStep, src, srcStep, count, [](T v) { return v; });
}

// Whether [a, a + aBytes) and [b, b + bBytes) share a byte.
bool overlap(const void* a, size_t aBytes, const void* b, size_t bBytes)
{
    auto pa = reinterpret_cast<uintptr_t>(a);
    auto pb = reinterpret_cast<uintptr_t>(b);
    return pa < pb + bBytes && pb < pa + aBytes;
}

size_t span(unsigned count, unsigned step, size_t elementBytes)
{
    return count == 0 ? 0 : (at(count - 1, step) + 1) * elementBytes;
}

int32_t int24At(const uint8_t* p)
{
    uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    return int32_t(u << 8) >> 8;
}

// The loops of the expanding conversions, for buffers that do not overlap.
void int16Forward(float* __restrict dst, unsigned dstStep, const int16_t* __restrict src, unsigned srcStep,
                  unsigned count, float factor)
{
    convert(dst, dstStep, src, srcStep, count, [factor](int16_t v) { return float(v) * factor; });
}

void int24Forward(float* __restrict dst, unsigned dstStep, const uint8_t* __restrict src, unsigned srcStep,
                  unsigned count, float factor)
{
    if (dstStep == 1 && srcStep == 1) {
        for (unsigned k = 0; k < count; ++k)
            dst[k] = float(int24At(src + 3 * size_t(k))) * factor;
        return;
    }
    for (unsigned k = 0; k < count; ++k)
        dst[at(k, dstStep)] = float(int24At(src + 3 * at(k, srcStep))) * factor;
}

// Byte levels and palette indices: value clamped to [low, high], scaled, rounded to even. The
// clamps are plain max and min, NaN landing on low, so the index stays inside the palette; the
// index is an int because only signed conversions vectorise.
int levelIndex(float v, float low, float high, float scale)
{
    v = v > low ? v : low;
    v = v < high ? v : high;
    return int(detail::roundEven(scale * (v - low)));
}

} // namespace

void Interleave(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count)
{
    stridedCopy(dst, dstStep, src, srcStep, count);
}

void Interleave(int* dst, unsigned dstStep, const int* src, unsigned srcStep, unsigned count)
{
    stridedCopy(dst, dstStep, src, srcStep, count);
}

void Interleave(unsigned* dst, unsigned dstStep, const unsigned* src, unsigned srcStep, unsigned count)
{
    stridedCopy(dst, dstStep, src, srcStep, count);
}

void Int32ToFloat(float* dst, unsigned dstStep, const int* src, unsigned srcStep, unsigned count, float factor)
{
    convert(dst, dstStep, src, srcStep, count, [factor](int v) { return float(v) * factor; });
}

void Int32ToFloatIp(int* v, unsigned count, unsigned step, float factor)
{
    detail::transformIp(v, count, step, [factor](int x) { return std::bit_cast<int>(float(x) * factor); });
}

void FloatToInt32(int* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count, float factor)
{
    convert(dst, dstStep, src, srcStep, count, [factor](float v) { return int(detail::roundEven(v * factor)); });
}

void Int16ToFloat(float* dst, unsigned dstStep, const int16_t* src, unsigned srcStep, unsigned count, float factor)
{
    if (!overlap(dst, span(count, dstStep, sizeof(float)), src, span(count, srcStep, sizeof(int16_t)))) {
        int16Forward(dst, dstStep, src, srcStep, count, factor);
        return;
    }
    // Last to first, so a destination laid over its own narrower source reads each sample first.
    for (unsigned k = count; k-- > 0;)
        dst[at(k, dstStep)] = float(src[at(k, srcStep)]) * factor;
}

void FloatToInt16(int16_t* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count, float factor)
{
    convert(dst, dstStep, src, srcStep, count, [factor](float v) { return int16_t(int(v * factor)); });
}

void Int24ToFloat(float* dst, unsigned dstStep, const uint8_t* src, unsigned srcStep, unsigned count, float factor)
{
    if (!overlap(dst, span(count, dstStep, sizeof(float)), src, span(count, srcStep, 3))) {
        int24Forward(dst, dstStep, src, srcStep, count, factor);
        return;
    }
    for (unsigned k = count; k-- > 0;)
        dst[at(k, dstStep)] = float(int24At(src + 3 * at(k, srcStep))) * factor;
}

void I2FOffsetIp(int* v, float factor, float offset, unsigned count, unsigned step)
{
    detail::transformIp(v, count, step,
                        [factor, offset](int x) { return std::bit_cast<int>(float(x) * factor + offset); });
}

void I2FAcFilterIp(int* v, float factor, float gain, float decay, float* state, unsigned count, unsigned step)
{
    if (count == 0)
        return;
    float y = *state;
    for (size_t k = 0, i = 0; k < count; ++k, i += step) {
        float x = float(v[i]) * factor;
        y = y * decay + x * gain;
        v[i] = std::bit_cast<int>(x - y);
    }
    *state = y;
}

void Float2ByteVector(const float* src, unsigned count, float low, float high, uint8_t* dst, uint8_t levels,
                      unsigned srcStep, unsigned dstStep)
{
    if (count == 0 || levels == 0)
        return;
    if (!(low < high) || levels == 1) {
        for (unsigned k = 0; k < count; ++k)
            dst[at(k, dstStep)] = 0;
        return;
    }
    float scale = float(levels - 1) / (high - low);
    convert(dst, dstStep, src, srcStep, count,
            [=](float v) { return uint8_t(levelIndex(v, low, high, scale)); });
}

void Float2ColorVector(const float* src, unsigned count, float low, float high, uint32_t* dst,
                       const uint32_t* palette, unsigned paletteSize, unsigned srcStep)
{
    if (count == 0 || paletteSize == 0)
        return;
    if (!(low < high) || paletteSize == 1) {
        for (unsigned k = 0; k < count; ++k)
            dst[k] = palette[0];
        return;
    }
    float scale = float(paletteSize - 1) / (high - low);
    convert(dst, 1u, src, srcStep, count,
            [=](float v) { return palette[levelIndex(v, low, high, scale)]; });
}

} // namespace DVL
