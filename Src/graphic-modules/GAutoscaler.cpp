/*
 * Picks round axis steps for a value range and widens the range to multiples of the step. The span
 * is first brought into one fixed decade, where a table gives the mantissa, and the collected
 * power of ten scales it back. Outputs are left untouched when the input gives no usable result,
 * so callers should pass in sensible starting values.
 */
#include "graphic-modules/GAutoscaler.h"

#include <cmath>
#include <cstdint>

namespace {

// The width of the range, or 0 when there is none to scale (empty or not finite).
float SpanOf(float a, float b) {
    float const span = b > a ? b - a : a - b;
    return std::isfinite(span) ? span : 0.0F;
}

// The quotient truncated toward zero, false when it leaves the 32-bit range.
bool Truncated(float value, float step, float& truncated) {
    float const quotient = value / step;
    // Checked before the cast, because converting a float outside the 32-bit range is undefined.
    // The test also rejects NaN.
    if (!std::isfinite(quotient) || quotient >= 2147483648.0F || quotient < -2147483648.0F)
        return false;
    truncated = static_cast<float>(static_cast<std::int32_t>(quotient));
    return true;
}

// The span brought into [low, high) by powers of ten, collected in factor; 0 stays 0.
float Normalised(float span, float low, float high, float& factor) {
    // Zero must leave early, since multiplying it by ten would never reach low and the second loop
    // would not end.
    if (span == 0.0F)
        return span;
    while (span >= high) {
        span = span / 10.0F;
        factor = factor * 10.0F;
    }
    while (span < low) {
        span = span * 10.0F;
        factor = factor / 10.0F;
    }
    return span;
}

// A span near the smallest floats leaves no step that can be represented.
void StoreStep(float value, float& step) {
    if (std::isfinite(value) && value > 0.0F)
        step = value;
}

}  // namespace

void CGAutoscaler::SetScaling(float a, float b, float& step) {
    float factor = 1.0F;
    float const span = Normalised(SpanOf(a, b), 5.0F, 50.0F, factor);
    if (span == 0.0F)
        return;
    // A range of 230 becomes 23 with factor 10, so the mantissa is 5 and the step 50.
    float const mantissa = span >= 20.0F ? 5.0F : span >= 10.0F ? 2.0F : 1.0F;
    StoreStep(mantissa * factor, step);
}

void CGAutoscaler::SetFinerScaling(float a, float b, float& step) {
    float factor = 1.0F;
    float const span = Normalised(SpanOf(a, b), 8.0F, 80.0F, factor);
    if (span == 0.0F)
        return;
    float mantissa = 1.0F;
    // Exactly 50 still gets 5. The range of 230 from above gives 23 here as well, but a mantissa
    // of 3 and a step of 30.
    if (span > 50.0F)
        mantissa = 8.0F;
    else if (span >= 30.0F)
        mantissa = 5.0F;
    else if (span >= 20.0F)
        mantissa = 3.0F;
    else if (span >= 15.0F)
        mantissa = 2.0F;
    else if (span >= 10.0F)
        mantissa = 1.5F;
    StoreStep(mantissa * factor, step);
}

void CGAutoscaler::SetArea(float a, float b, float step, float& lo, float& hi) {
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(step) || step == 0.0F)
        return;
    float const low = b > a ? a : b;
    float const high = b > a ? b : a;
    float lowSteps = 0.0F;
    float highSteps = 0.0F;
    if (!Truncated(low, step, lowSteps) || !Truncated(high, step, highSteps))
        return;
    float newLo = step * lowSteps;
    // Truncation moves negative values up, so one step is taken off: -35 with step 10 gives -30,
    // then -40. An exact -30 also ends at -40.
    if (low < 0.0F)
        newLo = newLo - step;
    float newHi = step * highSteps;
    if (high >= 0.0F)
        newHi = newHi + step;
    lo = newLo;
    hi = newHi;
}

void CGAutoscaler::SetAreaAndScaling(float a, float b, float& step, float& lo, float& hi) {
    // Without a usable span the step keeps its incoming value, and SetArea then works with that.
    SetScaling(a, b, step);
    SetArea(a, b, step, lo, hi);
}

void CGAutoscaler::SetFinerAreaAndScaling(float a, float b, float& step, float& lo, float& hi) {
    SetFinerScaling(a, b, step);
    SetArea(a, b, step, lo, hi);
}

float CGAutoscaler::DivideInterval(float& lo, float& hi, unsigned n) {
    // Written as a negation so that NaN limits are turned away too.
    if (n == 0 || !(lo < hi))
        return 1.0F;
    float d = (hi - lo) / static_cast<float>(n);
    if (!std::isfinite(d) || d == 0.0F)
        return 1.0F;
    float factor = 1.0F;
    while (d > 10.0F) {
        d = d / 10.0F;
        factor = factor * 10.0F;
    }
    while (d <= 1.0F) {
        d = d * 10.0F;
        factor = factor / 10.0F;
    }
    // d is now above 1 and at most 10, so m is a whole number from 2 to 10.
    float const m = std::ceil(d);
    // For 0.3 to 9.7 in 5 parts, d = 1.88 and m = 2, which gives 0 to 10 with step 2.
    float const newLo = std::floor(lo / factor / m) * m;
    float const newHi = static_cast<float>(n) * m + newLo;
    float const step = m * factor;
    // Checked before lo and hi are written, so a failure returns 1 and leaves both as they were.
    if (!std::isfinite(newLo * factor) || !std::isfinite(newHi * factor) || !(step > 0.0F))
        return 1.0F;
    lo = newLo * factor;
    hi = newHi * factor;
    return step;
}
