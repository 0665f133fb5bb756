#pragma once
// Block resamplers that stretch or shrink a strided source to a contiguous destination of a given
// length (display and coarse time axes); each result is multiplied by factor. Nothing is done
// when either count is 0; equal counts copy.

#include "numeric/ZifraExport.h"

namespace DVL {

// Mode value 2 shrinks by group means (else group maxima); mode value 4 stretches by linear
// interpolation (else by holding).
ZIFRA_EXPORT void Resamling(unsigned mode, const float* src, unsigned srcCount, unsigned srcStep, float* dst,
                            unsigned dstCount, float factor);
ZIFRA_EXPORT void DownsamlingMean(const float* src, unsigned srcCount, unsigned srcStep, float* dst, unsigned dstCount,
                                  float factor);
ZIFRA_EXPORT void DownsamlingMax(const float* src, unsigned srcCount, unsigned srcStep, float* dst, unsigned dstCount,
                                 float factor);
// Minimum/maximum pairs per group; for one element the mean, for two or three the overall
// minimum, maximum (and their mean).
ZIFRA_EXPORT void DownsamlingMinMax(const float* src, unsigned srcCount, unsigned srcStep, float* dst,
                                    unsigned dstCount, float factor);

}  // namespace DVL
