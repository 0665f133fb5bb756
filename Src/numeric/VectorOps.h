#pragma once
// Element-wise kernels over strided float vectors: a vector is (pointer, count, step in elements),
// element k at pointer + k * step. A count of 0 touches nothing; the suffix Ip marks in-place
// kernels. Also aligned buffers, straight-line segments and sub-matrix fill and transpose.

#include "numeric/ZifraExport.h"

namespace DVL {

// count 32-bit elements aligned to 16 bytes; null when memory is short.
ZIFRA_EXPORT float* NewAlignedFloat(unsigned count);
ZIFRA_EXPORT unsigned* NewAlignedUnsigned(unsigned count);
ZIFRA_EXPORT int* NewAlignedInt(unsigned count);
ZIFRA_EXPORT void DeleteAlignedFloat(float* buffer);
ZIFRA_EXPORT void DeleteAlignedUnsigned(unsigned* buffer);
ZIFRA_EXPORT void DeleteAlignedInt(int* buffer);

ZIFRA_EXPORT void SetConstant(int* v, unsigned count, unsigned step, int value);
ZIFRA_EXPORT void SetConstant(float* v, unsigned count, unsigned step, float value);
ZIFRA_EXPORT void SetConstant(double* v, unsigned count, unsigned step, double value);

ZIFRA_EXPORT void AddFloatIp(float* v, unsigned count, unsigned step, float x);
ZIFRA_EXPORT void SubFloatIp(float* v, unsigned count, unsigned step, float x);
ZIFRA_EXPORT void MulFloatIp(float* v, unsigned count, unsigned step, float x);
// v = v * a + b
ZIFRA_EXPORT void LinTransfromIp(float* v, unsigned count, unsigned step, float a, float b);
ZIFRA_EXPORT void SquareIp(float* v, unsigned count, unsigned step);
// 0 for v <= 0
ZIFRA_EXPORT void SquareRootIp(float* v, unsigned count, unsigned step);
// 1 / v; elements of 0 stay 0
ZIFRA_EXPORT void ReciprocalIp(float* v, unsigned count, unsigned step);
// 20 log10(v / reference), 0 for v <= 0; nothing when reference <= 0
ZIFRA_EXPORT void CalcLogdBIp(float* v, unsigned count, unsigned step, float reference);
ZIFRA_EXPORT void VectorAbsValIp(float* v, unsigned count, unsigned step);
ZIFRA_EXPORT void ClipVectorIp(float* v, unsigned count, unsigned step, float low, float high);
// v = 0 where |v| < threshold
ZIFRA_EXPORT void ClipCenterVectorIp(float* v, unsigned count, unsigned step, float threshold);
ZIFRA_EXPORT void ClipVectorPCIp(float* v, unsigned count, unsigned step, float limit, float threshold);
// element k = k * increment + start
ZIFRA_EXPORT void FloatRowIp(float* v, unsigned count, unsigned step, float start, float increment);
ZIFRA_EXPORT void Int32RowIp(int* v, unsigned count, unsigned step, int start, int increment);

ZIFRA_EXPORT void VectorAbsVal(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count);
// dst += src * factor
ZIFRA_EXPORT void VectorAddVector(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                                  float factor);
// dst = dst * a + src * b
ZIFRA_EXPORT void VectorWeightedSum(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                                    float a, float b);
// result = a * fa + b * fb; nothing written when both factors are 0
ZIFRA_EXPORT void VectorLinCombi(const float* a, float fa, const float* b, float fb, float* result, unsigned count,
                                 unsigned stepA, unsigned stepB, unsigned stepResult);
ZIFRA_EXPORT void MaximizeVectors(float* dst, const float* src, unsigned count);
ZIFRA_EXPORT void MinimizeVectors(float* dst, const float* src, unsigned count);
ZIFRA_EXPORT void MaximizeVectorsWithInc(float* dst, unsigned dstStep, const float* src, unsigned srcStep,
                                         unsigned count);
ZIFRA_EXPORT void MinimizeVectorsWithInc(float* dst, unsigned dstStep, const float* src, unsigned srcStep,
                                         unsigned count);

// The line from (i0, y0) to (i1, y1) over elements i0..i1 of a contiguous curve; element i1 alone
// receives y1 when i1 <= i0.
ZIFRA_EXPORT void SetVectorToPolygon(float* v, int i0, int i1, float y0, float y1);
ZIFRA_EXPORT void MinimizeVectorAndPolygon(float* v, int i0, int i1, float y0, float y1);
ZIFRA_EXPORT void MaximizeVectorAndPolygon(float* v, int i0, int i1, float y0, float y1);

// Row-major matrix with rowLength elements per row; the sub-matrix starts at (column, row).
ZIFRA_EXPORT bool MatrixSetElements(float* matrix, unsigned rowLength, unsigned rowCount, unsigned column, unsigned row,
                                    unsigned width, unsigned height, float value);
// source rows x columns -> destination columns x rows
ZIFRA_EXPORT void MatrixTranspose(float* dst, const float* src, unsigned columns, unsigned rows);

}  // namespace DVL
