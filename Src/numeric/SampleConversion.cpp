#include "numeric/SampleConversion.h"

#include "numeric/StridedLoops.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#if ZIFRA_X86
#include <immintrin.h>
#endif

namespace DVL {

using detail::At;
using detail::Convert;
using detail::F8;
using detail::I8;
using detail::Lift;
using detail::Strided;

namespace {

// Whether [a, a + aBytes) and [b, b + bBytes) share a byte.
bool overlap(const void* a, size_t aBytes, const void* b, size_t bBytes) {
    auto pa = reinterpret_cast<uintptr_t>(a);
    auto pb = reinterpret_cast<uintptr_t>(b);
    return pa < pb + bBytes && pb < pa + aBytes;
}

size_t span(unsigned count, unsigned step, size_t elementBytes) {
    return count == 0 ? 0 : (At(count - 1, step) + 1) * elementBytes;
}

// Whether d and s are one buffer of one element type or share no byte, so that the vector loops
// may read ahead of what they have written.
template <class D, class S>
bool SeparateOrSame(const D* d, unsigned dStep, const S* s, unsigned sStep, unsigned count) {
    if (sizeof(D) == sizeof(S) && static_cast<const void*>(d) == static_cast<const void*>(s) && dStep == sStep)
        return true;
    return !overlap(d, span(count, dStep, sizeof(D)), s, span(count, sStep, sizeof(S)));
}

// d[k] = f(s[k]); f takes single values and Vec8 alike and must be cheap. Both at step 2 the
// vectors are walked position by position; the rest keeps the element-by-element loops.
template <class D, class S, class F>
void ConvertV(D* d, unsigned dStep, const S* s, unsigned sStep, unsigned count, F f) {
    unsigned k = 0;
    if (dStep == 2 && sStep == 2 && SeparateOrSame(d, dStep, s, sStep, count))
        k = detail::EvenPositions(d, s, count, f);
    Convert(d + At(k, dStep), dStep, s + At(k, sStep), sStep, count - k, f);
}

template <class T>
void StridedCopy(T* dst, unsigned dstStep, const T* src, unsigned srcStep, unsigned count) {
    static_assert(sizeof(T) == sizeof(float));
    if (dstStep == 1 && srcStep == 1) {
        std::memmove(dst, src, size_t(count) * sizeof(T));
        return;
    }
    unsigned k = 0;
    if (SeparateOrSame(dst, dstStep, src, srcStep, count)) {
        // The bits moved through float vectors.
        auto* d = reinterpret_cast<float*>(dst);
        auto* s = reinterpret_cast<const float*>(src);
        if (dstStep == 2 && srcStep == 2) {
            k = detail::EvenPositions(d, s, count, detail::same);
        } else if (dstStep == 1 && srcStep == 2) {
            for (; k + 9 <= count; k += 8)
                detail::Store8(d + k, detail::LoadEven(s + 2 * size_t(k)));
        } else if (dstStep == 2 && srcStep == 1) {
            for (; k + 9 <= count; k += 8)
                detail::StoreEvens(d + 2 * size_t(k), detail::Load8(s + k));
        }
    }
    Convert(dst + At(k, dstStep), dstStep, src + At(k, srcStep), srcStep, count - k, [](T v) { return v; });
}

int32_t Int24At(const uint8_t* p) {
    uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    return int32_t(u << 8) >> 8;
}

// The loops of the expanding conversions, for buffers that do not overlap.
void Int16Forward(float* __restrict dst, unsigned dstStep, const int16_t* __restrict src, unsigned srcStep,
                  unsigned count, float factor) {
    Convert(dst, dstStep, src, srcStep, count, [factor](int16_t v) { return float(v) * factor; });
}

void Int24Forward(float* __restrict dst, unsigned dstStep, const uint8_t* __restrict src, unsigned srcStep,
                  unsigned count, float factor) {
    if (dstStep == 1 && srcStep == 1) {
        for (unsigned k = 0; k < count; ++k)
            dst[k] = float(Int24At(src + 3 * size_t(k))) * factor;
        return;
    }
    for (unsigned k = 0; k < count; ++k)
        dst[At(k, dstStep)] = float(Int24At(src + 3 * At(k, srcStep))) * factor;
}

// Byte levels and palette indices, for floats and F8 alike: value clamped to [low, high], scaled,
// rounded to even (the scaled value is at least 0, so adding 2^23 pushes the fraction out of the
// mantissa under the default rounding mode). The clamps are plain max and min, NaN landing on low,
// so the index stays inside the palette.
template <class T>
T LevelIndex(T v, float low, float high, float scale) {
    constexpr float big = 8388608.0f;
    v = detail::Select(v > Lift<T>(low), v, Lift<T>(low));
    v = detail::Select(v < Lift<T>(high), v, Lift<T>(high));
    T x = scale * (v - low);
    T rounded = (x + big) - big;
    return detail::Select(x < Lift<T>(big), rounded, x);
}

// The level index of one value in double, for a range whose width or scale overflows a float:
// the same mapping, NaN landing on 0.
unsigned WideRangeIndex(float v, float low, float high, unsigned top) {
    double x = double(top) * ((double(v) - double(low)) / (double(high) - double(low)));
    if (!(x > 0))
        return 0;
    return x < double(top) ? unsigned(std::nearbyint(x)) : top;
}

// Whether the float scale of a range cannot be used.
bool ScaleOverflows(float low, float high, float scale) { return !std::isfinite(high - low) || !std::isfinite(scale); }

// Calls put(k, index) for every element of a float vector, the indices worked out eight at a time.
template <class Put>
void LevelIndices(const float* src, unsigned srcStep, unsigned count, float low, float high, float scale, Put put) {
    detail::ByStep(srcStep, [&](auto s) {
        Strided in{src, s};
        unsigned end = in.VectorEnd(count);
        unsigned k = 0;
        for (; k + 8 <= end; k += 8) {
            I8 index = __builtin_convertvector(LevelIndex(in.load(k), low, high, scale), I8);
            put(k, index);
        }
        for (; k < count; ++k)
            put(k, int(LevelIndex(in.get(k), low, high, scale)));
    });
}

#if ZIFRA_X86
// Eight 3-byte samples from p (reads 28 bytes) as 32-bit integers: each sample's bytes moved to
// the top of a lane, then shifted down with the sign.
__attribute__((target("avx2"))) inline __m256i Int24x8(const uint8_t* p) {
    const __m256i spread = _mm256_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11,  //
                                            -1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
    __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 12), reinterpret_cast<const __m128i*>(p));
    return _mm256_srai_epi32(_mm256_shuffle_epi8(bytes, spread), 8);
}

// Contiguous 24-bit samples, eight at a time. Returns how many leading samples it converted (a
// multiple of 8 that leaves the last loads inside the source); the caller converts the rest.
// Backward runs from the top down, for a destination that starts at or after the source.
__attribute__((target("avx2"))) unsigned Int24ToFloatAvx2(float* dst, const uint8_t* src, unsigned count, float factor,
                                                          bool backward) {
    unsigned whole = count >= 10 ? (count - 2) / 8 * 8 : 0;
    __m256 scale = _mm256_set1_ps(factor);
    for (unsigned i = 0; i < whole; i += 8) {
        unsigned k = backward ? whole - 8 - i : i;
        __m256 x = _mm256_mul_ps(_mm256_cvtepi32_ps(Int24x8(src + 3 * size_t(k))), scale);
        _mm256_storeu_ps(dst + k, x);
    }
    return whole;
}

// 24-bit samples at step 2 into floats at step 2, position by position: positions i to i + 7 of the
// destination come from the samples at the same positions (reading 28 bytes from 3 * i on), and the
// odd positions are written back as they were. Returns the first element left.
__attribute__((target("avx2"))) unsigned Int24ToFloatPairsAvx2(float* dst, const uint8_t* src, unsigned count,
                                                               float factor) {
    __m256 scale = _mm256_set1_ps(factor);
    size_t i = 0;
    // Positions i + 8 <= 2 * count - 1, and bytes 3 * i + 28 <= 6 * count - 3.
    for (; 6 * i + 62 <= 12 * size_t(count); i += 8) {
        __m256 x = _mm256_mul_ps(_mm256_cvtepi32_ps(Int24x8(src + 3 * i)), scale);
        _mm256_storeu_ps(dst + i, _mm256_blend_ps(x, _mm256_loadu_ps(dst + i), 0xaa));
    }
    return unsigned(i / 2);
}

// Byte levels of 32 values (see LevelIndex; converting with the processor's rounding mode rounds
// to even as adding 2^23 does, and NaN lands on 0 either way).
__attribute__((target("avx2"))) inline __m256i Levels8(const float* p, __m256 low, __m256 high, __m256 scale) {
    __m256 v = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(p), low), high);  // NaN lands on low
    return _mm256_cvtps_epi32(_mm256_mul_ps(scale, _mm256_sub_ps(v, low)));
}

// Four vectors of eight integers in 0 .. 255 as 32 bytes in their order.
__attribute__((target("avx2"))) inline __m256i PackBytes32(__m256i a, __m256i b, __m256i c, __m256i d) {
    __m256i ab = _mm256_packus_epi32(a, b);
    __m256i cd = _mm256_packus_epi32(c, d);
    return _mm256_permutevar8x32_epi32(_mm256_packus_epi16(ab, cd), _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

__attribute__((target("avx2"))) inline __m256i Levels32(const float* p, __m256 low, __m256 high, __m256 scale) {
    return PackBytes32(Levels8(p, low, high, scale), Levels8(p + 8, low, high, scale),
                       Levels8(p + 16, low, high, scale), Levels8(p + 24, low, high, scale));
}

// The archive's byte codes of eight values (see FloatToByteCodes).
__attribute__((target("avx2"))) inline __m256i Codes8(const float* p, __m256 low, __m256 inverse) {
    const __m256 t =
        _mm256_mul_ps(_mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(p), low), inverse), _mm256_set1_ps(255.0f));
    // min and max take their second operand for NaN: NaN becomes 255, then 0 by the mask.
    __m256 c = _mm256_min_ps(t, _mm256_set1_ps(255.0f));
    c = _mm256_and_ps(c, _mm256_cmp_ps(t, _mm256_setzero_ps(), _CMP_GT_OQ));
    const __m256i whole = _mm256_cvttps_epi32(c);
    const __m256 fraction = _mm256_sub_ps(c, _mm256_cvtepi32_ps(whole));
    const __m256i up = _mm256_castps_si256(_mm256_cmp_ps(fraction, _mm256_set1_ps(0.5f), _CMP_GE_OQ));
    return _mm256_sub_epi32(whole, up);
}

// Byte codes 32 at a time; returns the first element left.
__attribute__((target("avx2"))) unsigned CodesAvx2(uint8_t* dst, const float* src, unsigned count, float low,
                                                   float inverse) {
    const __m256 lo = _mm256_set1_ps(low), factor = _mm256_set1_ps(inverse);
    unsigned k = 0;
    for (; k + 32 <= count; k += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + k),
                            PackBytes32(Codes8(src + k, lo, factor), Codes8(src + k + 8, lo, factor),
                                        Codes8(src + k + 16, lo, factor), Codes8(src + k + 24, lo, factor)));
    return k;
}

// Byte levels, 32 at a time, of contiguous values into contiguous bytes (pairs false) or position
// by position at step 2 in both, the odd bytes written back as they were (pairs true). Returns
// the first element left.
__attribute__((target("avx2"))) unsigned BytesAvx2(const float* src, unsigned count, float low, float high,
                                                   uint8_t* dst, float scale, bool pairs) {
    const __m256 lo = _mm256_set1_ps(low), hi = _mm256_set1_ps(high), factor = _mm256_set1_ps(scale);
    if (!pairs) {
        unsigned k = 0;
        for (; k + 32 <= count; k += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + k), Levels32(src + k, lo, hi, factor));
        return k;
    }
    const __m256i odd = _mm256_set1_epi16(int16_t(0xff00));
    size_t i = 0;
    for (; i + 33 <= 2 * size_t(count); i += 32) {
        auto* p = reinterpret_cast<__m256i*>(dst + i);
        _mm256_storeu_si256(p, _mm256_blendv_epi8(Levels32(src + i, lo, hi, factor), _mm256_loadu_si256(p), odd));
    }
    return unsigned(i / 2);
}

// Palette entries of contiguous values, eight at a time with gathered loads; returns how many
// leading values it did (a multiple of 8).
__attribute__((target("avx2"))) unsigned ColorsAvx2(const float* src, unsigned count, float low, float high,
                                                    uint32_t* dst, const uint32_t* palette, float scale) {
    const __m256 lo = _mm256_set1_ps(low), hi = _mm256_set1_ps(high), factor = _mm256_set1_ps(scale);
    const __m256 big = _mm256_set1_ps(8388608.0f);
    unsigned k = 0;
    for (; k + 8 <= count; k += 8) {
        // The operands in the order of LevelIndex's selects: NaN lands on low.
        __m256 v = _mm256_max_ps(_mm256_loadu_ps(src + k), lo);
        v = _mm256_min_ps(v, hi);
        __m256 x = _mm256_mul_ps(factor, _mm256_sub_ps(v, lo));
        __m256 rounded = _mm256_sub_ps(_mm256_add_ps(x, big), big);
        x = _mm256_blendv_ps(x, rounded, _mm256_cmp_ps(x, big, _CMP_LT_OQ));
        // Single loads: gathering is no faster on the processors at hand.
        __m256i index = _mm256_cvttps_epi32(x);
        __m128i low = _mm256_castsi256_si128(index);
        __m128i high = _mm256_extracti128_si256(index, 1);
        uint64_t i01 = uint64_t(_mm_cvtsi128_si64(low)), i23 = uint64_t(_mm_extract_epi64(low, 1));
        uint64_t i45 = uint64_t(_mm_cvtsi128_si64(high)), i67 = uint64_t(_mm_extract_epi64(high, 1));
        dst[k] = palette[uint32_t(i01)];
        dst[k + 1] = palette[i01 >> 32];
        dst[k + 2] = palette[uint32_t(i23)];
        dst[k + 3] = palette[i23 >> 32];
        dst[k + 4] = palette[uint32_t(i45)];
        dst[k + 5] = palette[i45 >> 32];
        dst[k + 6] = palette[uint32_t(i67)];
        dst[k + 7] = palette[i67 >> 32];
    }
    return k;
}

bool HasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

}  // namespace

ZIFRA_KERNEL void Interleave(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count) {
    StridedCopy(dst, dstStep, src, srcStep, count);
}

ZIFRA_KERNEL void Interleave(int* dst, unsigned dstStep, const int* src, unsigned srcStep, unsigned count) {
    StridedCopy(dst, dstStep, src, srcStep, count);
}

ZIFRA_KERNEL void Interleave(unsigned* dst, unsigned dstStep, const unsigned* src, unsigned srcStep, unsigned count) {
    StridedCopy(dst, dstStep, src, srcStep, count);
}

namespace {

// The bits of a float (or F8) as an int (or I8).
template <class T>
auto FloatBits(T x) {
    if constexpr (detail::isVector<T>)
        return I8(x);
    else
        return std::bit_cast<int>(x);
}

// In place: the integer becomes the bits of f(float of the integer).
template <class F>
void IntToFloatIp(int* v, unsigned count, unsigned step, F f) {
    if (step == 2) {
        ConvertV(v, 2, v, 2, count, [f](auto x) { return FloatBits(f(detail::ConvertTo<float>(x))); });
        return;
    }
    detail::TransformIp(v, count, step, [f](int x) { return std::bit_cast<int>(f(float(x))); });
}

}  // namespace

ZIFRA_KERNEL void Int32ToFloat(float* dst, unsigned dstStep, const int* src, unsigned srcStep, unsigned count,
                               float factor) {
    ConvertV(dst, dstStep, src, srcStep, count, [factor](auto v) { return detail::ConvertTo<float>(v) * factor; });
}

ZIFRA_KERNEL void Int32ToFloatIp(int* v, unsigned count, unsigned step, float factor) {
    IntToFloatIp(v, count, step, [factor](auto x) { return x * factor; });
}

ZIFRA_KERNEL void FloatToInt32(int* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                               float factor) {
    ConvertV(dst, dstStep, src, srcStep, count,
             [factor](auto v) { return detail::ConvertTo<int32_t>(detail::RoundEven(v * factor)); });
}

ZIFRA_KERNEL void Int16ToFloat(float* dst, unsigned dstStep, const int16_t* src, unsigned srcStep, unsigned count,
                               float factor) {
    if (!overlap(dst, span(count, dstStep, sizeof(float)), src, span(count, srcStep, sizeof(int16_t)))) {
        Int16Forward(dst, dstStep, src, srcStep, count, factor);
        return;
    }
    // Last to first, so a destination laid over its own narrower source reads each sample first.
    for (unsigned k = count; k-- > 0;)
        dst[At(k, dstStep)] = float(src[At(k, srcStep)]) * factor;
}

ZIFRA_KERNEL void FloatToInt16(int16_t* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                               float factor) {
    ConvertV(dst, dstStep, src, srcStep, count,
             [factor](auto v) { return detail::ConvertTo<int16_t>(detail::ConvertTo<int32_t>(v * factor)); });
}

void Int24ToFloat(float* dst, unsigned dstStep, const uint8_t* src, unsigned srcStep, unsigned count, float factor) {
    bool overlapping = overlap(dst, span(count, dstStep, sizeof(float)), src, span(count, srcStep, 3));
#if ZIFRA_X86
    // Eight samples at a time with byte shuffles. Backward on a destination at or after its
    // source, each load reads bytes that no later-converted (lower) block has written yet: block k
    // reads below src + 3k + 28, the blocks above it wrote from dst + 4k + 32 on.
    bool vectors = dstStep == 1 && srcStep == 1 && HasAvx2() &&
                   (!overlapping || reinterpret_cast<uintptr_t>(dst) >= reinterpret_cast<uintptr_t>(src));
    if (vectors && !overlapping) {
        unsigned done = Int24ToFloatAvx2(dst, src, count, factor, false);
        Int24Forward(dst + done, 1, src + 3 * size_t(done), 1, count - done, factor);
        return;
    }
    if (dstStep == 2 && srcStep == 2 && !overlapping && HasAvx2()) {
        unsigned done = Int24ToFloatPairsAvx2(dst, src, count, factor);
        Int24Forward(dst + 2 * size_t(done), 2, src + 6 * size_t(done), 2, count - done, factor);
        return;
    }
    if (vectors) {
        unsigned whole = count >= 10 ? (count - 2) / 8 * 8 : 0;
        for (unsigned k = count; k-- > whole;)
            dst[k] = float(Int24At(src + 3 * size_t(k))) * factor;
        Int24ToFloatAvx2(dst, src, count, factor, true);
        return;
    }
#endif
    if (!overlapping) {
        Int24Forward(dst, dstStep, src, srcStep, count, factor);
        return;
    }
    for (unsigned k = count; k-- > 0;)
        dst[At(k, dstStep)] = float(Int24At(src + 3 * At(k, srcStep))) * factor;
}

ZIFRA_KERNEL void I2FOffsetIp(int* v, float factor, float offset, unsigned count, unsigned step) {
    IntToFloatIp(v, count, step, [factor, offset](auto x) { return x * factor + offset; });
}

ZIFRA_KERNEL void I2FAcFilterIp(int* v, float factor, float gain, float decay, float* state, unsigned count,
                                unsigned step) {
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

ZIFRA_KERNEL void Float2ByteVector(const float* src, unsigned count, float low, float high, uint8_t* dst,
                                   uint8_t levels, unsigned srcStep, unsigned dstStep) {
    if (count == 0 || levels == 0)
        return;
    if (!(low < high) || levels == 1) {
        for (unsigned k = 0; k < count; ++k)
            dst[At(k, dstStep)] = 0;
        return;
    }
    float scale = float(levels - 1) / (high - low);
    if (ScaleOverflows(low, high, scale)) {
        for (unsigned k = 0; k < count; ++k)
            dst[At(k, dstStep)] = uint8_t(WideRangeIndex(src[At(k, srcStep)], low, high, levels - 1u));
        return;
    }
#if ZIFRA_X86
    if (((srcStep == 1 && dstStep == 1) || (srcStep == 2 && dstStep == 2)) && HasAvx2()) {
        unsigned done = BytesAvx2(src, count, low, high, dst, scale, srcStep == 2);
        src += At(done, srcStep);
        dst += At(done, dstStep);
        count -= done;
    }
#endif
    if (dstStep == 1) {
        LevelIndices(src, srcStep, count, low, high, scale, [dst](unsigned k, auto index) {
            if constexpr (std::is_same_v<decltype(index), I8>) {
                // The low byte of each lane, picked by one shuffle (a narrowing conversion is
                // done lane by lane).
                using Bytes = uint8_t __attribute__((vector_size(32)));
                Bytes bytes = Bytes(index);
                auto low = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12, 16, 20, 24, 28);
                __builtin_memcpy(dst + k, &low, sizeof low);
            } else {
                dst[k] = uint8_t(index);
            }
        });
        return;
    }
    LevelIndices(src, srcStep, count, low, high, scale, [dst, dstStep](unsigned k, auto index) {
        if constexpr (std::is_same_v<decltype(index), I8>) {
            for (unsigned j = 0; j < 8; ++j)
                dst[At(k + j, dstStep)] = uint8_t(index[j]);
        } else {
            dst[At(k, dstStep)] = uint8_t(index);
        }
    });
}

ZIFRA_KERNEL void FloatToByteCodes(uint8_t* dst, const float* src, unsigned count, float low, float inverseRange) {
    // floor(t + 0.5) without the addition, which may round in float: the whole part of t plus
    // one when its fraction (exact for |t| < 2^23) reaches one half. NaN fails both tests.
    unsigned k = 0;
#if ZIFRA_X86
    if (HasAvx2())
        k = CodesAvx2(dst, src, count, low, inverseRange);
#endif
    for (; k + 8 <= count; k += 8) {
        F8 x;
        __builtin_memcpy(&x, src + k, sizeof x);
        const F8 t = (x - low) * inverseRange * 255.0f;
        F8 c = t < 255.0f ? t : Lift<F8>(255.0f);
        c = t > 0.0f ? c : Lift<F8>(0.0f);
        const I8 whole = __builtin_convertvector(c, I8);
        const F8 fraction = c - __builtin_convertvector(whole, F8);
        // A true lane of a comparison is -1.
        const I8 codes = whole - (fraction >= 0.5f);
        using Bytes = uint8_t __attribute__((vector_size(32)));
        const Bytes bytes = Bytes(codes);
        const auto low8 = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12, 16, 20, 24, 28);
        __builtin_memcpy(dst + k, &low8, sizeof low8);
    }
    for (; k < count; ++k) {
        const float t = (src[k] - low) * inverseRange * 255.0f;
        const float c = t > 0.0f ? (t < 255.0f ? t : 255.0f) : 0.0f;
        const int whole = int(c);
        dst[k] = uint8_t(whole + (c - float(whole) >= 0.5f ? 1 : 0));
    }
}

ZIFRA_KERNEL void Float2ColorVector(const float* src, unsigned count, float low, float high, uint32_t* dst,
                                    const uint32_t* palette, unsigned paletteSize, unsigned srcStep) {
    if (count == 0 || paletteSize == 0)
        return;
    if (!(low < high) || paletteSize == 1) {
        for (unsigned k = 0; k < count; ++k)
            dst[k] = palette[0];
        return;
    }
    float scale = float(paletteSize - 1) / (high - low);
    if (ScaleOverflows(low, high, scale)) {
        for (unsigned k = 0; k < count; ++k)
            dst[k] = palette[WideRangeIndex(src[At(k, srcStep)], low, high, paletteSize - 1)];
        return;
    }
#if ZIFRA_X86
    if (srcStep == 1 && HasAvx2()) {
        unsigned done = ColorsAvx2(src, count, low, high, dst, palette, scale);
        src += done;
        dst += done;
        count -= done;
    }
#endif
    LevelIndices(src, srcStep, count, low, high, scale, [dst, palette](unsigned k, auto index) {
        if constexpr (std::is_same_v<decltype(index), I8>) {
            for (unsigned j = 0; j < 8; ++j)
                dst[k + j] = palette[index[j]];
        } else {
            dst[k] = palette[index];
        }
    });
}

}  // namespace DVL
