#pragma once
// CGAutoscaler: tick intervals and whole-step ranges for axes, in single precision. Stateless;
// every operation is static. A range or step that is not finite, an interval of 0 and quotients
// beyond the 32-bit range leave the outputs as they were.

#include "graphic-modules/OrbelleExport.h"

class ORBELLE_EXPORT CGAutoscaler {
public:
    CGAutoscaler() = default;
    CGAutoscaler(CGAutoscaler const&) = default;
    CGAutoscaler& operator=(CGAutoscaler const&) { return *this; }

    // A tick interval of mantissa 1, 2 or 5 giving 4 to 10 intervals; an empty range keeps step.
    static void SetScaling(float a, float b, float& step);
    // A finer interval of mantissa 1, 1.5, 2, 3, 5 or 8; an empty range keeps step.
    static void SetFinerScaling(float a, float b, float& step);
    // The range (ends in either order) widened outward to multiples of step.
    static void SetArea(float a, float b, float step, float& lo, float& hi);
    static void SetAreaAndScaling(float a, float b, float& step, float& lo, float& hi);
    static void SetFinerAreaAndScaling(float a, float b, float& step, float& lo, float& hi);
    // Fits lo..hi to exactly n equal steps of a one-digit mantissa; the step, or 1 (nothing
    // changed) for n = 0 or an empty, reversed or infinite range.
    static float DivideInterval(float& lo, float& hi, unsigned n);
};
