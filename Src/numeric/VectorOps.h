#pragma once
// Element-wise kernels over strided float vectors: a vector is (pointer, count, step in elements),
// element k at pointer + k * step. A count of 0 touches nothing; the suffix Ip marks in-place
// kernels. Also aligned buffers, straight-line segments and sub-matrix fill and transpose.

namespace DVL {

// count 32-bit elements aligned to 16 bytes; null when memory is short.
float* NewAlignedFloat(unsigned count);
unsigned* NewAlignedUnsigned(unsigned count);
int* NewAlignedInt(unsigned count);
void DeleteAlignedFloat(float* buffer);
void DeleteAlignedUnsigned(unsigned* buffer);
void DeleteAlignedInt(int* buffer);

void SetConstant(int* v, unsigned count, unsigned step, int value);
void SetConstant(float* v, unsigned count, unsigned step, float value);
void SetConstant(double* v, unsigned count, unsigned step, double value);

void AddFloatIp(float* v, unsigned count, unsigned step, float x);
void SubFloatIp(float* v, unsigned count, unsigned step, float x);
void MulFloatIp(float* v, unsigned count, unsigned step, float x);
// v = v * a + b
void LinTransfromIp(float* v, unsigned count, unsigned step, float a, float b);
void SquareIp(float* v, unsigned count, unsigned step);
// 0 for v <= 0
void SquareRootIp(float* v, unsigned count, unsigned step);
// 1 / v; elements of 0 stay 0
void ReciprocalIp(float* v, unsigned count, unsigned step);
// 20 log10(v / reference), 0 for v <= 0; nothing when reference <= 0
void CalcLogdBIp(float* v, unsigned count, unsigned step, float reference);
void VectorAbsValIp(float* v, unsigned count, unsigned step);
void ClipVectorIp(float* v, unsigned count, unsigned step, float low, float high);
// v = 0 where |v| < threshold
void ClipCenterVectorIp(float* v, unsigned count, unsigned step, float threshold);
void ClipVectorPCIp(float* v, unsigned count, unsigned step, float limit, float threshold);
// element k = k * increment + start
void FloatRowIp(float* v, unsigned count, unsigned step, float start, float increment);
void Int32RowIp(int* v, unsigned count, unsigned step, int start, int increment);

void VectorAbsVal(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count);
// dst += src * factor
void VectorAddVector(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                     float factor);
// dst = dst * a + src * b
void VectorWeightedSum(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count,
                       float a, float b);
// result = a * fa + b * fb; nothing written when both factors are 0
void VectorLinCombi(const float* a, float fa, const float* b, float fb, float* result, unsigned count,
                    unsigned stepA, unsigned stepB, unsigned stepResult);
void MaximizeVectors(float* dst, const float* src, unsigned count);
void MinimizeVectors(float* dst, const float* src, unsigned count);
void MaximizeVectorsWithInc(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count);
void MinimizeVectorsWithInc(float* dst, unsigned dstStep, const float* src, unsigned srcStep, unsigned count);

// The line from (i0, y0) to (i1, y1) over elements i0..i1 of a contiguous curve; element i1 alone
// receives y1 when i1 <= i0.
void SetVectorToPolygon(float* v, int i0, int i1, float y0, float y1);
void MinimizeVectorAndPolygon(float* v, int i0, int i1, float y0, float y1);
void MaximizeVectorAndPolygon(float* v, int i0, int i1, float y0, float y1);

// Row-major matrix with rowLength elements per row; the sub-matrix starts at (column, row).
bool MatrixSetElements(float* matrix, unsigned rowLength, unsigned rowCount, unsigned column, unsigned row,
                       unsigned width, unsigned height, float value);
// source rows x columns -> destination columns x rows
void MatrixTranspose(float* dst, const float* src, unsigned columns, unsigned rows);

} // namespace DVL
