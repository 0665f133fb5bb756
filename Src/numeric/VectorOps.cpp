#include "numeric/VectorOps.h"

#include "numeric/SampleConversion.h"
#include "numeric/FastMath.h"
#include "numeric/StridedLoops.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <new>

namespace DVL {

using detail::absolute;
using detail::at;
using detail::combineV;
using detail::F8;
using detail::I8;
using detail::lift;
using detail::transformIp;
using detail::transformV;

namespace {

constexpr std::align_val_t kAlignment{16};

template <class T>
T* newAligned(unsigned count) {
    return static_cast<T*>(::operator new[](size_t(count) * sizeof(T), kAlignment, std::nothrow));
}

template <class T>
void deleteAligned(T* buffer) {
    ::operator delete[](buffer, kAlignment, std::nothrow);
}

// The segment's values are summed up in single precision from y0, as the curves were always drawn.
template <class F>
void polygon(float* v, int i0, int i1, float y0, float y1, F merge) {
    if (i1 <= i0) {
        v[i1] = merge(v[i1], y1);
        return;
    }
    float slope = (y1 - y0) / float(i1 - i0);
    float y = y0;
    for (int i = i0; i <= i1; ++i, y += slope)
        v[i] = merge(v[i], y);
}

}  // namespace

float* NewAlignedFloat(unsigned count) { return newAligned<float>(count); }
unsigned* NewAlignedUnsigned(unsigned count) { return newAligned<unsigned>(count); }
int* NewAlignedInt(unsigned count) { return newAligned<int>(count); }
void DeleteAlignedFloat(float* buffer) { deleteAligned(buffer); }
void DeleteAlignedUnsigned(unsigned* buffer) { deleteAligned(buffer); }
void DeleteAlignedInt(int* buffer) { deleteAligned(buffer); }

ZIFRA_KERNEL void SetConstant(int* v, unsigned count, unsigned step, int value) {
    transformIp(v, count, step, [value](int) { return value; });
}

ZIFRA_KERNEL void SetConstant(float* v, unsigned count, unsigned step, float value) {
    transformV(v, count, step, [value](auto e) { return lift<decltype(e)>(value); });
}

ZIFRA_KERNEL void SetConstant(double* v, unsigned count, unsigned step, double value) {
    transformIp(v, count, step, [value](double) { return value; });
}

ZIFRA_KERNEL void AddFloatIp(float* v, unsigned count, unsigned step, float x) {
    if (x == 0)
        return;
    transformV(v, count, step, [x](auto e) { return e + x; });
}

ZIFRA_KERNEL void SubFloatIp(float* v, unsigned count, unsigned step, float x) {
    if (x == 0)
        return;
    transformV(v, count, step, [x](auto e) { return e - x; });
}

ZIFRA_KERNEL void MulFloatIp(float* v, unsigned count, unsigned step, float x) {
    if (x == 1)
        return;
    transformV(v, count, step, [x](auto e) { return e * x; });
}

ZIFRA_KERNEL void LinTransfromIp(float* v, unsigned count, unsigned step, float a, float b) {
    if (a == 1 && b == 0)
        return;
    transformV(v, count, step, [a, b](auto e) { return e * a + b; });
}

ZIFRA_KERNEL void SquareIp(float* v, unsigned count, unsigned step) { transformV(v, count, step, detail::square); }

// The square root instruction takes as long for sixteen floats as for eight.
ZIFRA_WIDE_KERNEL void SquareRootIp(float* v, unsigned count, unsigned step) {
    detail::transformWide(v, count, step, [](auto e) {
        using T = decltype(e);
        T positive = detail::select(e > lift<T>(0.0f), e, lift<T>(0.0f));
        if constexpr (detail::isVector<T>) {
            for (unsigned j = 0; j < sizeof(T) / sizeof(float); ++j)
                positive[j] = std::sqrt(positive[j]);
            return positive;
        } else {
            return std::sqrt(positive);
        }
    });
}

ZIFRA_KERNEL void ReciprocalIp(float* v, unsigned count, unsigned step) {
    // An exact division instead of the processor's 12-bit estimate; the divisor is chosen before
    // the division so that no division sits in a branch.
    transformV<false>(v, count, step, [](auto e) {
        using T = decltype(e);
        auto zero = e == lift<T>(0.0f);
        T r = 1.0f / detail::select(zero, lift<T>(1.0f), e);
        return detail::select(zero, e, r);
    });
}

// 20 log10(2), split so that its high part times the exponent is exact.
constexpr float kDbHigh = 6.0205078125f;
constexpr float kDbLow = 9.21007796e-05f;

ZIFRA_WIDE_KERNEL void CalcLogdBIp(float* v, unsigned count, unsigned step, float reference) {
    if (!(reference > 0))
        return;
    float inverse = 1.0f / reference;
    detail::transformWide(v, count, step, [inverse](auto e) {
        using T = decltype(e);
        T x = e * inverse;
        auto positive = x > lift<T>(0.0f);
        T tail;
        T exponent = detail::levelSplit(detail::select(positive, x, lift<T>(1.0f)), tail);
        T level = exponent * kDbHigh + (exponent * kDbLow + tail);
        level = detail::select(x == lift<T>(INFINITY), x, level);
        level = detail::select(positive, level, lift<T>(-INFINITY));  // a quotient that underflows
        return detail::select(e > lift<T>(0.0f), level, lift<T>(0.0f));
    });
}

ZIFRA_KERNEL void VectorAbsValIp(float* v, unsigned count, unsigned step) { transformV(v, count, step, absolute); }

namespace {

auto clip(float low, float high) {
    return [low, high](auto e) {
        using T = decltype(e);
        e = detail::select(e > lift<T>(low), e, lift<T>(low));
        return detail::select(e < lift<T>(high), e, lift<T>(high));
    };
}

auto clipCenter(float threshold) {
    return [threshold](auto e) {
        using T = decltype(e);
        return detail::select(absolute(e) < lift<T>(threshold), lift<T>(0.0f), e);
    };
}

}  // namespace

ZIFRA_KERNEL void ClipVectorIp(float* v, unsigned count, unsigned step, float low, float high) {
    transformV(v, count, step, clip(low, high));
}

ZIFRA_KERNEL void ClipCenterVectorIp(float* v, unsigned count, unsigned step, float threshold) {
    if (!(threshold > 0))
        return;
    transformV(v, count, step, clipCenter(threshold));
}

ZIFRA_KERNEL void ClipVectorPCIp(float* v, unsigned count, unsigned step, float limit, float threshold) {
    if (!(limit > 0)) {
        ClipCenterVectorIp(v, count, step, threshold);
        return;
    }
    if (!(threshold > 0)) {
        transformV(v, count, step, clip(-limit, limit));
        return;
    }
    // One pass instead of the two it is made of.
    transformV(v, count, step,
               [bounds = clip(-limit, limit), center = clipCenter(threshold)](auto e) { return center(bounds(e)); });
}

ZIFRA_KERNEL void FloatRowIp(float* v, unsigned count, unsigned step, float start, float increment) {
    // The index is converted as a signed int where it fits, which vectorises.
    constexpr unsigned signedEnd = 0x80000000u;
    unsigned split = count < signedEnd ? count : signedEnd;
    unsigned k = 0;
    if (step == 2) {
        const I8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
        for (; k + 9 <= split; k += 8)
            detail::storeEvens(v + 2 * size_t(k), __builtin_convertvector(lanes + int(k), F8) * increment + start);
    }
    detail::byStep(step, [&](auto s) {
        for (; k < split; ++k)
            v[at(k, s)] = float(int(k)) * increment + start;
    });
    for (; k < count; ++k)
        v[at(k, step)] = float(k) * increment + start;
}

ZIFRA_KERNEL void Int32RowIp(int* v, unsigned count, unsigned step, int start, int increment) {
    // Summed in unsigned arithmetic: wraps like the processor's adds instead of overflowing.
    unsigned k = 0;
    if (step == 2) {
        // Eight positions at a time, the values between the elements written back as they were.
        using U8 = uint32_t __attribute__((vector_size(32)));
        const U8 lanes = {0, 0, 1, 1, 2, 2, 3, 3};
        U8 value = lanes * unsigned(increment) + unsigned(start);
        const unsigned advance = 4 * unsigned(increment);
        for (; 2 * size_t(k) + 9 <= 2 * size_t(count); k += 4, value += advance) {
            int* p = v + 2 * size_t(k);
            detail::storeV(p, detail::evenFrom<int32_t>(I8(value), detail::loadV<I8>(p)));
        }
    }
    detail::byStep(step, [&](auto s) {
        unsigned value = unsigned(start) + k * unsigned(increment);
        for (; k < count; ++k, value += unsigned(increment))
            v[at(k, s)] = int(value);
    });
}

ZIFRA_KERNEL void VectorAbsVal(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count) {
    combineV(dst, dstStep, src, srcStep, src, srcStep, count, [](auto s, auto) { return absolute(s); });
}

ZIFRA_KERNEL void VectorAddVector(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                                  float factor) {
    combineV(dst, dstStep, dst, dstStep, src, srcStep, count, [factor](auto d, auto s) { return d + s * factor; });
}

ZIFRA_KERNEL void VectorWeightedSum(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                                    float a, float b) {
    combineV(dst, dstStep, dst, dstStep, src, srcStep, count, [a, b](auto d, auto s) { return d * a + s * b; });
}

ZIFRA_KERNEL void VectorLinCombi(const float* a, float fa, const float* b, float fb, float* result, unsigned count,
                                 unsigned stepA, unsigned stepB, unsigned stepResult) {
    if (fa == 0 && fb == 0)
        return;
    combineV(result, stepResult, a, stepA, b, stepB, count, [fa, fb](auto x, auto y) { return x * fa + y * fb; });
}

void MaximizeVectors(float* dst, const float* src, unsigned count) { MaximizeVectorsWithInc(dst, 1, src, 1, count); }

void MinimizeVectors(float* dst, const float* src, unsigned count) { MinimizeVectorsWithInc(dst, 1, src, 1, count); }

ZIFRA_KERNEL void MaximizeVectorsWithInc(float* dst, unsigned dstStep, const float* src, unsigned srcStep,
                                         unsigned count) {
    combineV(dst, dstStep, dst, dstStep, src, srcStep, count, detail::larger);
}

ZIFRA_KERNEL void MinimizeVectorsWithInc(float* dst, unsigned dstStep, const float* src, unsigned srcStep,
                                         unsigned count) {
    combineV(dst, dstStep, dst, dstStep, src, srcStep, count, detail::smaller);
}

void SetVectorToPolygon(float* v, int i0, int i1, float y0, float y1) {
    polygon(v, i0, i1, y0, y1, [](float, float y) { return y; });
}

void MinimizeVectorAndPolygon(float* v, int i0, int i1, float y0, float y1) {
    polygon(v, i0, i1, y0, y1, detail::smaller);
}

void MaximizeVectorAndPolygon(float* v, int i0, int i1, float y0, float y1) {
    polygon(v, i0, i1, y0, y1, detail::larger);
}

bool MatrixSetElements(float* matrix, unsigned rowLength, unsigned rowCount, unsigned column, unsigned row,
                       unsigned width, unsigned height, float value) {
    if (rowLength == 0 || rowCount == 0 || width == 0 || height == 0)
        return false;
    for (unsigned r = 0; r < height; ++r)
        SetConstant(matrix + at(row + r, rowLength) + column, width, 1, value);
    return true;
}

void MatrixTranspose(float* dst, const float* src, unsigned columns, unsigned rows) {
    if (size_t(columns) * rows == 0)
        return;
    for (unsigned i = 0; i < rows; ++i)
        Interleave(dst + i, rows, src + at(i, columns), 1, columns);
}

}  // namespace DVL
