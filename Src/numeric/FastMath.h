#pragma once
// Level (20 log10) and base-2 power in plain operations on the float's bits and a polynomial, for
// single floats and vectors alike, so that loops over them vectorise (the library functions are
// called element by element). Accurate to about 3e-5 dB; private to the library.

#include "numeric/StridedLoops.h"

#include <bit>
#include <cstdint>
#include <type_traits>

namespace DVL::detail {

inline int32_t AsInt(float x) { return std::bit_cast<int32_t>(x); }
inline I8 AsInt(F8 x) { return I8(x); }
inline I16 AsInt(F16 x) { return I16(x); }
inline float AsFloat(int32_t i) { return std::bit_cast<float>(i); }
inline F8 AsFloat(I8 i) { return F8(i); }
inline F16 AsFloat(I16 i) { return F16(i); }
inline float ToFloat(int32_t i) { return float(i); }
inline F8 ToFloat(I8 i) { return __builtin_convertvector(i, F8); }
inline F16 ToFloat(I16 i) { return __builtin_convertvector(i, F16); }

template <class I>
inline I LiftInt(int32_t x) {
    if constexpr (std::is_same_v<I, int32_t>)
        return x;
    else
        return I{} + x;
}

// 20 log10(x) for finite x > 0 (subnormal numbers included), split into the exponent e of
// x = 2^e (1 + f) and 20 log10(1 + f) with 1 + f in [sqrt(1/2), sqrt(2)), so that a level near
// 0 dB keeps its relative precision. Returns e; tail receives 20 log10(1 + f).
template <class T>
inline T LevelSplit(T x, T& tail) {
    using I = IntOf<T>;
    auto subnormal = x < Lift<T>(1.17549435e-38f);
    T scaled = Select(subnormal, x * 8388608.0f, x);
    I bits = AsInt(scaled) - 0x3f3504f3;  // bits of sqrt(1/2)
    I e = (bits >> 23) - Select(subnormal, LiftInt<I>(23), LiftInt<I>(0));
    T f = AsFloat(I((bits & 0x007fffff) + 0x3f3504f3)) - 1.0f;
    // 20 log10(1 + f) / f on [sqrt(1/2) - 1, sqrt(2) - 1] by a degree-5 polynomial, fitted for
    // least relative error with the value at f = 0.25 held exact, then nudged in the last
    // places so that a level of 10 comes out as 20 dB exactly (testdata/fit_fast_math.py).
    // Evaluated in float over every float of the interval it is off by at most 9e-6 of the
    // level, 2.7e-5 dB; callers show levels to 0.01 dB. Horner's scheme: the loops run many
    // independent elements at once, so fewer operations count for more than a shorter chain.
    T g = f * -1.200699687e+00f + 1.897562742e+00f;
    g = g * f + -2.211947441e+00f;
    g = g * f + 2.890616417e+00f;
    g = g * f + -4.341832638e+00f;
    g = g * f + 8.685918808e+00f;
    tail = f * g;
    return ToFloat(e);
}

// 2^x for x in [-125, 0]; callers clamp.
template <class T>
inline T Exp2Negative(T x) {
    using I = IntOf<T>;
    const float shifter = 12582912.0f;  // 1.5 * 2^23: adding it rounds to an integer
    T shifted = x + shifter;
    T n = shifted - shifter;
    T f = x - n;  // in [-0.5, 0.5]
    I scale = (AsInt(shifted) - AsInt(shifter) + 127) << 23;
    // 2^f on [-0.5, 0.5] by a degree-4 polynomial with the constant term 1, fitted like the one
    // above (without the pin); relative error at most 2.9e-6 in float, 1.3e-5 dB in the level
    // of an energy sum.
    T p = f * 9.582852945e-03f + 5.590642616e-02f;
    p = p * f + 2.402409911e-01f;
    p = p * f + 6.931241751e-01f;
    p = p * f + 1.0f;
    return p * AsFloat(scale);
}

}  // namespace DVL::detail
