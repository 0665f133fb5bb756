/*
 * Fills, scales, clips and combines arrays of numbers whose elements lie a given step apart, and
 * draws straight segments into curves. Most functions do no looping of their own: they hand a
 * small generic lambda to a loop template such as TransformV or CombineV, which applies it to the
 * count elements. The lambdas must therefore compile and behave alike for a whole vector and for a
 * single number, which is why choices are written with Select and Lift instead of branches. The
 * only data at namespace scope are constants, so calls depend on each other just through the
 * buffers passed in. Buffers obtained from the NewAligned functions go back through the
 * DeleteAligned function of the same element type.
 */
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
using detail::At;
using detail::CombineV;
using detail::F8;
using detail::I8;
using detail::Lift;
using detail::TransformIp;
using detail::TransformV;

namespace {

// Used for both allocation and release, because C++ requires aligned memory to be freed with the
// alignment it was requested with.
constexpr std::align_val_t kAlignment{16};

// Returns raw storage whose elements hold no defined values, or null when the allocation fails,
// since the nothrow form does not raise an exception.
template <class T>
T* NewAligned(unsigned count) {
    // The count is widened before the multiplication, so that a large count times the element size
    // does not wrap at 32 bits where size_t is wider.
    return static_cast<T*>(::operator new[](size_t(count) * sizeof(T), kAlignment, std::nothrow));
}

// Accepts null, on which operator delete[] does nothing. No destructors run, which suits the plain
// number types used here.
template <class T>
void DeleteAligned(T* buffer) {
    ::operator delete[](buffer, kAlignment, std::nothrow);
}

// The segment's values are summed up in single precision from y0, as the curves were always drawn.
template <class F>
void polygon(float* v, int i0, int i1, float y0, float y1, F merge) {
    // Avoids a division by zero for a segment of no length. A reversed segment also ends here,
    // touching just v[i1].
    if (i1 <= i0) {
        v[i1] = merge(v[i1], y1);
        return;
    }
    // Both ends are included: i0 = 2, i1 = 4, y0 = 1, y1 = 3 gives slope 1 and the values 1, 2, 3
    // at indices 2 to 4. The value at i1 is the accumulated sum and not y1 itself, so the two may
    // differ by rounding.
    float slope = (y1 - y0) / float(i1 - i0);
    float y = y0;
    for (int i = i0; i <= i1; ++i, y += slope)
        v[i] = merge(v[i], y);
}

}  // namespace

float* NewAlignedFloat(unsigned count) { return NewAligned<float>(count); }
unsigned* NewAlignedUnsigned(unsigned count) { return NewAligned<unsigned>(count); }
int* NewAlignedInt(unsigned count) { return NewAligned<int>(count); }
void DeleteAlignedFloat(float* buffer) { DeleteAligned(buffer); }
void DeleteAlignedUnsigned(unsigned* buffer) { DeleteAligned(buffer); }
void DeleteAlignedInt(int* buffer) { DeleteAligned(buffer); }

ZIFRA_KERNEL void SetConstant(int* v, unsigned count, unsigned step, int value) {
    TransformIp(v, count, step, [value](int) { return value; });
}

ZIFRA_KERNEL void SetConstant(float* v, unsigned count, unsigned step, float value) {
    TransformV(v, count, step, [value](auto e) { return Lift<decltype(e)>(value); });
}

ZIFRA_KERNEL void SetConstant(double* v, unsigned count, unsigned step, double value) {
    TransformIp(v, count, step, [value](double) { return value; });
}

// A zero of either sign leaves the buffer untouched. NaN compares unequal to zero, so it is still
// added to the elements.
ZIFRA_KERNEL void AddFloatIp(float* v, unsigned count, unsigned step, float x) {
    if (x == 0)
        return;
    TransformV(v, count, step, [x](auto e) { return e + x; });
}

ZIFRA_KERNEL void SubFloatIp(float* v, unsigned count, unsigned step, float x) {
    if (x == 0)
        return;
    TransformV(v, count, step, [x](auto e) { return e - x; });
}

ZIFRA_KERNEL void MulFloatIp(float* v, unsigned count, unsigned step, float x) {
    if (x == 1)
        return;
    TransformV(v, count, step, [x](auto e) { return e * x; });
}

// Scales first and then shifts: with a = 2 and b = 1, the value 3 becomes 7.
ZIFRA_KERNEL void LinTransfromIp(float* v, unsigned count, unsigned step, float a, float b) {
    if (a == 1 && b == 0)
        return;
    TransformV(v, count, step, [a, b](auto e) { return e * a + b; });
}

ZIFRA_KERNEL void SquareIp(float* v, unsigned count, unsigned step) { TransformV(v, count, step, detail::square); }

// The square root instruction takes as long for sixteen floats as for eight.
ZIFRA_WIDE_KERNEL void SquareRootIp(float* v, unsigned count, unsigned step) {
    detail::TransformWide(v, count, step, [](auto e) {
        using T = decltype(e);
        // Negative values and NaN both fail the comparison and are replaced by 0 before the root
        // is taken, so neither yields NaN.
        T positive = detail::Select(e > Lift<T>(0.0f), e, Lift<T>(0.0f));
        if constexpr (detail::isVector<T>) {
            for (unsigned j = 0; j < sizeof(T) / sizeof(float); ++j)
                positive[j] = std::sqrt(positive[j]);
            return positive;
        } else {
            return std::sqrt(positive);
        }
    });
}

// Zero has no reciprocal and stays zero, so 4, 0, -2 becomes 0.25, 0, -0.5.
ZIFRA_KERNEL void ReciprocalIp(float* v, unsigned count, unsigned step) {
    // An exact division instead of the processor's 12-bit estimate; the divisor is chosen before
    // the division so that no division sits in a branch.
    TransformV<false>(v, count, step, [](auto e) {
        using T = decltype(e);
        auto zero = e == Lift<T>(0.0f);
        T r = 1.0f / detail::Select(zero, Lift<T>(1.0f), e);
        return detail::Select(zero, e, r);
    });
}

// 20 log10(2), split so that its high part times the exponent is exact.
constexpr float kDbHigh = 6.0205078125f;
// The high part is 6165/1024 and needs 13 bits. A float's binary exponent needs at most 8, so
// their product takes at most 21 bits and fits the 24 of a float; this low part carries the
// remainder.
constexpr float kDbLow = 9.21007796e-05f;

// Replaces values by 20 log10(value / reference): with reference 1, the value 10 becomes 20 within
// rounding. A reference that is zero, negative or NaN leaves the buffer as it was.
ZIFRA_WIDE_KERNEL void CalcLogdBIp(float* v, unsigned count, unsigned step, float reference) {
    if (!(reference > 0))
        return;
    float inverse = 1.0f / reference;
    detail::TransformWide(v, count, step, [inverse](auto e) {
        using T = decltype(e);
        T x = e * inverse;
        auto positive = x > Lift<T>(0.0f);
        T tail;
        // Lanes without a positive quotient are given 1 here, so that LevelSplit receives a
        // positive argument; their results are replaced below.
        T exponent = detail::LevelSplit(detail::Select(positive, x, Lift<T>(1.0f)), tail);
        // The two small terms are added together first, so that their low bits are not lost one by
        // one against the large product.
        T level = exponent * kDbHigh + (exponent * kDbLow + tail);
        level = detail::Select(x == Lift<T>(INFINITY), x, level);
        level = detail::Select(positive, level, Lift<T>(-INFINITY));  // a quotient that underflows
        // This has to come last: a zero, negative or NaN input was set to minus infinity just
        // above and gets its final 0 here. That 0 is also the level of an input equal to the
        // reference.
        return detail::Select(e > Lift<T>(0.0f), level, Lift<T>(0.0f));
    });
}

ZIFRA_KERNEL void VectorAbsValIp(float* v, unsigned count, unsigned step) { TransformV(v, count, step, absolute); }

namespace {

// NaN fails the first comparison and so becomes low, if low is below high. Where low exceeds high,
// the second step wins and the result is high throughout.
auto clip(float low, float high) {
    return [low, high](auto e) {
        using T = decltype(e);
        e = detail::Select(e > Lift<T>(low), e, Lift<T>(low));
        return detail::Select(e < Lift<T>(high), e, Lift<T>(high));
    };
}

// The comparison is strict: a magnitude equal to the threshold is kept, and so is NaN.
auto ClipCenter(float threshold) {
    return [threshold](auto e) {
        using T = decltype(e);
        return detail::Select(absolute(e) < Lift<T>(threshold), Lift<T>(0.0f), e);
    };
}

}  // namespace

ZIFRA_KERNEL void ClipVectorIp(float* v, unsigned count, unsigned step, float low, float high) {
    TransformV(v, count, step, clip(low, high));
}

ZIFRA_KERNEL void ClipCenterVectorIp(float* v, unsigned count, unsigned step, float threshold) {
    if (!(threshold > 0))
        return;
    TransformV(v, count, step, ClipCenter(threshold));
}

// Limits to -limit..limit first and then zeroes what lies below the threshold. The order matters
// when the threshold is the larger: with limit 1 and threshold 2, the value 5 becomes 1 and then
// 0, whereas the other order would give 1.
ZIFRA_KERNEL void ClipVectorPCIp(float* v, unsigned count, unsigned step, float limit, float threshold) {
    // A limit that is not positive means no limiting, not clipping to zero. If the threshold is
    // not positive either, the buffer stays unchanged.
    if (!(limit > 0)) {
        ClipCenterVectorIp(v, count, step, threshold);
        return;
    }
    if (!(threshold > 0)) {
        TransformV(v, count, step, clip(-limit, limit));
        return;
    }
    // One pass instead of the two it is made of.
    TransformV(v, count, step,
               [bounds = clip(-limit, limit), center = ClipCenter(threshold)](auto e) { return center(bounds(e)); });
}

// Computes each element from its index instead of adding the increment repeatedly, so rounding
// errors do not build up along the row.
ZIFRA_KERNEL void FloatRowIp(float* v, unsigned count, unsigned step, float start, float increment) {
    // The index is converted as a signed int where it fits, which vectorises.
    constexpr unsigned signedEnd = 0x80000000u;
    unsigned split = count < signedEnd ? count : signedEnd;
    unsigned k = 0;
    if (step == 2) {
        const I8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
        // Eight elements at step 2 span positions 2k to 2k + 15, but the eighth lies at 2k + 14.
        // Asking for a ninth element keeps the whole span inside the row; a count of 8 is left to
        // the loop below.
        for (; k + 9 <= split; k += 8)
            detail::StoreEvens(v + 2 * size_t(k), __builtin_convertvector(lanes + int(k), F8) * increment + start);
    }
    detail::ByStep(step, [&](auto s) {
        for (; k < split; ++k)
            v[At(k, s)] = float(int(k)) * increment + start;
    });
    // Reached just for indices from 2^31 on, which a signed int cannot hold.
    for (; k < count; ++k)
        v[At(k, step)] = float(k) * increment + start;
}

ZIFRA_KERNEL void Int32RowIp(int* v, unsigned count, unsigned step, int start, int increment) {
    // Summed in unsigned arithmetic: wraps like the processor's adds instead of overflowing.
    unsigned k = 0;
    if (step == 2) {
        // Eight positions at a time, the values between the elements written back as they were.
        using U8 = uint32_t __attribute__((vector_size(32)));
        const U8 lanes = {0, 0, 1, 1, 2, 2, 3, 3};
        // Each value appears twice, once per position: start 10 and increment 3 give 10, 10, 13,
        // 13, 16, 16, 19, 19, and the next round adds 12. Just the even positions are taken from
        // it.
        U8 value = lanes * unsigned(increment) + unsigned(start);
        const unsigned advance = 4 * unsigned(increment);
        // The last position read and written is 2k + 7, and the row's last element lies at 2 *
        // count - 2. The test keeps the first within the second, so the vector loop needs at least
        // 5 elements.
        for (; 2 * size_t(k) + 9 <= 2 * size_t(count); k += 4, value += advance) {
            int* p = v + 2 * size_t(k);
            detail::StoreV(p, detail::EvenFrom<int32_t>(I8(value), detail::LoadV<I8>(p)));
        }
    }
    detail::ByStep(step, [&](auto s) {
        // Restarts from k, so the row continues where the vector loop stopped, or begins at start
        // if that did not run.
        unsigned value = unsigned(start) + k * unsigned(increment);
        for (; k < count; ++k, value += unsigned(increment))
            v[At(k, s)] = int(value);
    });
}

// CombineV takes two inputs, so src is passed twice and the second value is ignored.
ZIFRA_KERNEL void VectorAbsVal(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count) {
    CombineV(dst, dstStep, src, srcStep, src, srcStep, count, [](auto s, auto) { return absolute(s); });
}

ZIFRA_KERNEL void VectorAddVector(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                                  float factor) {
    CombineV(dst, dstStep, dst, dstStep, src, srcStep, count, [factor](auto d, auto s) { return d + s * factor; });
}

ZIFRA_KERNEL void VectorWeightedSum(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                                    float a, float b) {
    CombineV(dst, dstStep, dst, dstStep, src, srcStep, count, [a, b](auto d, auto s) { return d * a + s * b; });
}

ZIFRA_KERNEL void VectorLinCombi(const float* a, float fa, const float* b, float fb, float* result, unsigned count,
                                 unsigned stepA, unsigned stepB, unsigned stepResult) {
    if (fa == 0 && fb == 0)
        return;
    CombineV(result, stepResult, a, stepA, b, stepB, count, [fa, fb](auto x, auto y) { return x * fa + y * fb; });
}

void MaximizeVectors(float* dst, const float* src, unsigned count) { MaximizeVectorsWithInc(dst, 1, src, 1, count); }

void MinimizeVectors(float* dst, const float* src, unsigned count) { MinimizeVectorsWithInc(dst, 1, src, 1, count); }

ZIFRA_KERNEL void MaximizeVectorsWithInc(float* dst, unsigned dstStep, const float* src, unsigned srcStep,
                                         unsigned count) {
    CombineV(dst, dstStep, dst, dstStep, src, srcStep, count, detail::larger);
}

ZIFRA_KERNEL void MinimizeVectorsWithInc(float* dst, unsigned dstStep, const float* src, unsigned srcStep,
                                         unsigned count) {
    CombineV(dst, dstStep, dst, dstStep, src, srcStep, count, detail::smaller);
}

// The merge drops the old value, so where two consecutive segments share an index, the later call
// decides it.
void SetVectorToPolygon(float* v, int i0, int i1, float y0, float y1) {
    polygon(v, i0, i1, y0, y1, [](float, float y) { return y; });
}

// Lowers the curve to the segment where it lies above it and leaves it elsewhere; indices outside
// i0 to i1 are not touched when i0 is below i1.
void MinimizeVectorAndPolygon(float* v, int i0, int i1, float y0, float y1) {
    polygon(v, i0, i1, y0, y1, detail::smaller);
}

void MaximizeVectorAndPolygon(float* v, int i0, int i1, float y0, float y1) {
    polygon(v, i0, i1, y0, y1, detail::larger);
}

// Rows are stored one after another: with rowLength 10, a rectangle at row 2 and column 3 starts
// at element 23. The caller keeps column + width within rowLength and row + height within
// rowCount. An empty matrix or rectangle returns false and writes nothing.
bool MatrixSetElements(float* matrix, unsigned rowLength, unsigned rowCount, unsigned column, unsigned row,
                       unsigned width, unsigned height, float value) {
    if (rowLength == 0 || rowCount == 0 || width == 0 || height == 0)
        return false;
    for (unsigned r = 0; r < height; ++r)
        SetConstant(matrix + At(row + r, rowLength) + column, width, 1, value);
    return true;
}

// Source row i becomes column i of the result: 3 columns and 2 rows holding 0 1 2 3 4 5 give 0 3 1
// 4 2 5. The buffers must not overlap, since writing one row would overwrite source values still
// to be read.
void MatrixTranspose(float* dst, const float* src, unsigned columns, unsigned rows) {
    // Widened before multiplying: 65536 by 65536 would wrap to 0 in 32 bits and pass for an empty
    // matrix.
    if (size_t(columns) * rows == 0)
        return;
    for (unsigned i = 0; i < rows; ++i)
        Interleave(dst + i, rows, src + At(i, columns), 1, columns);
}

}  // namespace DVL
