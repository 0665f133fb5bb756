#pragma once
// Integer/float sample conversion, strided copies between interleaved frames and channels, and
// the mapping of float values onto byte levels and palette colours. Addressing as in VectorOps.h;
// the full-scale factor is always the caller's.

#include <cstdint>
#include "numeric/ZifraExport.h"

namespace DVL {

// Strided copy of 32-bit elements.
ZIFRA_EXPORT void Interleave(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count);
ZIFRA_EXPORT void Interleave(int* dst, unsigned dstStep, const int* src, unsigned srcStep, unsigned count);
ZIFRA_EXPORT void Interleave(unsigned* dst, unsigned dstStep, const unsigned* src, unsigned srcStep, unsigned count);

ZIFRA_EXPORT void Int32ToFloat(float* dst, unsigned dstStep, const int* src, unsigned srcStep, unsigned count,
                               float factor);
// Each integer is replaced by the float integer * factor in the same 32 bits.
ZIFRA_EXPORT void Int32ToFloatIp(int* v, unsigned count, unsigned step, float factor);
// Rounded to nearest, ties to even.
ZIFRA_EXPORT void FloatToInt32(int* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                               float factor);
// The expanding conversions may write over their own source when both start at the same address.
ZIFRA_EXPORT void Int16ToFloat(float* dst, unsigned dstStep, const int16_t* src, unsigned srcStep, unsigned count,
                               float factor);
// Truncated toward zero.
ZIFRA_EXPORT void FloatToInt16(int16_t* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                               float factor);
// Signed 24-bit little-endian samples, 3 bytes each; srcStep counts samples.
ZIFRA_EXPORT void Int24ToFloat(float* dst, unsigned dstStep, const uint8_t* src, unsigned srcStep, unsigned count,
                               float factor);
// In place: integer * factor + offset.
ZIFRA_EXPORT void I2FOffsetIp(int* v, float factor, float offset, unsigned count, unsigned step);
// In place AC coupling: x = integer * factor; y = y * decay + x * gain; element = x - y.
ZIFRA_EXPORT void I2FAcFilterIp(int* v, float factor, float gain, float decay, float* state, unsigned count,
                                unsigned step);
// [low, high] onto 0 .. levels - 1.
ZIFRA_EXPORT void Float2ByteVector(const float* src, unsigned count, float low, float high, uint8_t* dst,
                                   uint8_t levels, unsigned srcStep, unsigned dstStep);
// The archive's 8-bit codes: t = (x - low) * inverseRange * 255 in float, then t + 0.5 cut to an
// integer, 255 at most; 0 for NaN and t + 0.5 <= 0. Contiguous.
ZIFRA_EXPORT void FloatToByteCodes(uint8_t* dst, const float* src, unsigned count, float low, float inverseRange);
// [low, high] onto palette entries 0 .. paletteSize - 1; dst is contiguous.
ZIFRA_EXPORT void Float2ColorVector(const float* src, unsigned count, float low, float high, uint32_t* dst,
                                    const uint32_t* palette, unsigned paletteSize, unsigned srcStep);

}  // namespace DVL
