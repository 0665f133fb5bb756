#include "numeric/VectorOps.h"

#include "numeric/SampleConversion.h"
#include "numeric/StridedLoops.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <new>

namespace DVL {

using detail::at;
using detail::combine;
using detail::transformIp;

namespace {

constexpr std::align_val_t kAlignment{16};

template <class T>
T* newAligned(unsigned count)
{
    return static_cast<T*>(::operator new[](size_t(count) * sizeof(T), kAlignment, std::nothrow));
}

template <class T>
void deleteAligned(T* buffer)
{
    ::operator delete[](buffer, kAlignment, std::nothrow);
}

float absolute(float v)
{
    return std::bit_cast<float>(std::bit_cast<uint32_t>(v) & 0x7fffffffu);
}

// The segment's values are summed up in single precision from y0, as the curves were always drawn.
template <class F>
void polygon(float* v, int i0, int i1, float y0, float y1, F merge)
{
    if (i1 <= i0) {
        v[i1] = merge(v[i1], y1);
        return;
    }
    float slope = (y1 - y0) / float(i1 - i0);
    float y = y0;
    for (int i = i0; i <= i1; ++i, y += slope)
        v[i] = merge(v[i], y);
}

} // namespace

float* NewAlignedFloat(unsigned count) { return newAligned<float>(count); }
unsigned* NewAlignedUnsigned(unsigned count) { return newAligned<unsigned>(count); }
int* NewAlignedInt(unsigned count) { return newAligned<int>(count); }
void DeleteAlignedFloat(float* buffer) { deleteAligned(buffer); }
void DeleteAlignedUnsigned(unsigned* buffer) { deleteAligned(buffer); }
void DeleteAlignedInt(int* buffer) { deleteAligned(buffer); }

void SetConstant(int* v, unsigned count, unsigned step, int value)
{
    transformIp(v, count, step, [value](int) { return value; });
}

void SetConstant(float* v, unsigned count, unsigned step, float value)
{
    transformIp(v, count, step, [value](float) { return value; });
}

void SetConstant(double* v, unsigned count, unsigned step, double value)
{
    transformIp(v, count, step, [value](double) { return value; });
}

void AddFloatIp(float* v, unsigned count, unsigned step, float x)
{
    if (x == 0)
        return;
    transformIp(v, count, step, [x](float e) { return e + x; });
}

void SubFloatIp(float* v, unsigned count, unsigned step, float x)
{
    if (x == 0)
        return;
    transformIp(v, count, step, [x](float e) { return e - x; });
}

void MulFloatIp(float* v, unsigned count, unsigned step, float x)
{
    if (x == 1)
        return;
    transformIp(v, count, step, [x](float e) { return e * x; });
}

void LinTransfromIp(float* v, unsigned count, unsigned step, float a, float b)
{
    if (a == 1 && b == 0)
        return;
    transformIp(v, count, step, [a, b](float e) { return e * a + b; });
}

void SquareIp(float* v, unsigned count, unsigned step)
{
    transformIp(v, count, step, [](float e) { return e * e; });
}

void SquareRootIp(float* v, unsigned count, unsigned step)
{
    transformIp(v, count, step, [](float e) { return std::sqrt(e > 0 ? e : 0.0f); });
}

void ReciprocalIp(float* v, unsigned count, unsigned step)
{
    // An exact division instead of the processor's 12-bit estimate; the divisor is chosen before
    // the division so that no division sits in a branch.
    transformIp(v, count, step, [](float e) {
        float r = 1.0f / (e != 0 ? e : 1.0f);
        return e != 0 ? r : e;
    });
}

void CalcLogdBIp(float* v, unsigned count, unsigned step, float reference)
{
    if (!(reference > 0))
        return;
    transformIp(v, count, step, [reference](float e) { return e > 0 ? 20.0f * std::log10(e / reference) : 0.0f; });
}

void VectorAbsValIp(float* v, unsigned count, unsigned step)
{
    transformIp(v, count, step, absolute);
}

void ClipVectorIp(float* v, unsigned count, unsigned step, float low, float high)
{
    transformIp(v, count, step, [low, high](float e) {
        e = e > low ? e : low;
        return e < high ? e : high;
    });
}

void ClipCenterVectorIp(float* v, unsigned count, unsigned step, float threshold)
{
    if (!(threshold > 0))
        return;
    transformIp(v, count, step, [threshold](float e) { return absolute(e) < threshold ? 0.0f : e; });
}

void ClipVectorPCIp(float* v, unsigned count, unsigned step, float limit, float threshold)
{
    if (limit > 0)
        ClipVectorIp(v, count, step, -limit, limit);
    ClipCenterVectorIp(v, count, step, threshold);
}

void FloatRowIp(float* v, unsigned count, unsigned step, float start, float increment)
{
    if (step == 1) {
        for (unsigned k = 0; k < count; ++k)
            v[k] = float(k) * increment + start;
        return;
    }
    for (unsigned k = 0; k < count; ++k)
        v[at(k, step)] = float(k) * increment + start;
}

void Int32RowIp(int* v, unsigned count, unsigned step, int start, int increment)
{
    // Summed in unsigned arithmetic: wraps like the processor's adds instead of overflowing.
    unsigned value = unsigned(start);
    for (unsigned k = 0; k < count; ++k, value += unsigned(increment))
        v[at(k, step)] = int(value);
}

void VectorAbsVal(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count)
{
    combine(dst, dstStep, src, srcStep, count, [](float, float s) { return absolute(s); });
}

void VectorAddVector(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                     float factor)
{
    combine(dst, dstStep, src, srcStep, count, [factor](float d, float s) { return d + s * factor; });
}

void VectorWeightedSum(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                       float a, float b)
{
    combine(dst, dstStep, src, srcStep, count, [a, b](float d, float s) { return d * a + s * b; });
}

void VectorLinCombi(const float* a, float fa, const float* b, float fb, float* result, unsigned count,
                    unsigned stepA, unsigned stepB, unsigned stepResult)
{
    if (fa == 0 && fb == 0)
        return;
    if (stepA == 1 && stepB == 1 && stepResult == 1) {
        for (unsigned k = 0; k < count; ++k)
            result[k] = a[k] * fa + b[k] * fb;
        return;
    }
    for (unsigned k = 0; k < count; ++k)
        result[at(k, stepResult)] = a[at(k, stepA)] * fa + b[at(k, stepB)] * fb;
}

void MaximizeVectors(float* dst, const float* src, unsigned count)
{
    MaximizeVectorsWithInc(dst, 1, src, 1, count);
}

void MinimizeVectors(float* dst, const float* src, unsigned count)
{
    MinimizeVectorsWithInc(dst, 1, src, 1, count);
}

void MaximizeVectorsWithInc(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count)
{
    combine(dst, dstStep, src, srcStep, count, detail::larger);
}

void MinimizeVectorsWithInc(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count)
{
    combine(dst, dstStep, src, srcStep, count, detail::smaller);
}

void SetVectorToPolygon(float* v, int i0, int i1, float y0, float y1)
{
    polygon(v, i0, i1, y0, y1, [](float, float y) { return y; });
}

void MinimizeVectorAndPolygon(float* v, int i0, int i1, float y0, float y1)
{
    polygon(v, i0, i1, y0, y1, detail::smaller);
}

void MaximizeVectorAndPolygon(float* v, int i0, int i1, float y0, float y1)
{
    polygon(v, i0, i1, y0, y1, detail::larger);
}

bool MatrixSetElements(float* matrix, unsigned rowLength, unsigned rowCount, unsigned column, unsigned row,
                       unsigned width, unsigned height, float value)
{
    if (rowLength == 0 || rowCount == 0 || width == 0 || height == 0)
        return false;
    for (unsigned r = 0; r < height; ++r)
        SetConstant(matrix + at(row + r, rowLength) + column, width, 1, value);
    return true;
}

void MatrixTranspose(float* dst, const float* src, unsigned columns, unsigned rows)
{
    if (size_t(columns) * rows == 0)
        return;
    for (unsigned i = 0; i < rows; ++i)
        Interleave(dst + i, rows, src + at(i, columns), 1, columns);
}

} // namespace DVL
