#pragma once
// Base-2 logarithm and power in plain operations on the float's bits and a polynomial, for single
// floats and F8 alike, so that loops over them vectorise (the library functions are called element
// by element). Relative error about 2e-7; private to the library.

#include "numeric/StridedLoops.h"

#include <bit>
#include <cstdint>
#include <type_traits>

namespace DVL::detail {


inline int32_t asInt(float x) { return std::bit_cast<int32_t>(x); }
inline I8 asInt(F8 x) { return I8(x); }
inline I16 asInt(F16 x) { return I16(x); }
inline float asFloat(int32_t i) { return std::bit_cast<float>(i); }
inline F8 asFloat(I8 i) { return F8(i); }
inline F16 asFloat(I16 i) { return F16(i); }
inline float toFloat(int32_t i) { return float(i); }
inline F8 toFloat(I8 i) { return __builtin_convertvector(i, F8); }
inline F16 toFloat(I16 i) { return __builtin_convertvector(i, F16); }

template <class I>
inline I liftInt(int32_t x)
{
    if constexpr (std::is_same_v<I, int32_t>)
        return x;
    else
        return I{} + x;
}

// log2(x) for finite x > 0 (subnormal numbers included), split into the exponent e and
// log2(1 + f) with 1 + f in [sqrt(1/2), sqrt(2)), so that a result near 0 keeps its relative
// precision. Returns e; tail receives log2(1 + f).
template <class T>
inline T log2Split(T x, T& tail)
{
    using I = IntOf<T>;
    auto subnormal = x < lift<T>(1.17549435e-38f);
    T scaled = select(subnormal, x * 8388608.0f, x);
    I bits = asInt(scaled) - 0x3f3504f3; // bits of sqrt(1/2)
    I e = (bits >> 23) - select(subnormal, liftInt<I>(23), liftInt<I>(0));
    T f = asFloat(I((bits & 0x007fffff) + 0x3f3504f3)) - 1.0f;
    // log2(1 + f) / f on [sqrt(1/2) - 1, sqrt(2) - 1], fitted for least relative error; in
    // powers of f (Estrin's scheme), which keeps the chain of dependent operations short.
    T f2 = f * f;
    T f4 = f2 * f2;
    T g01 = f * -7.213473469e-01f + 1.442695004e+00f;
    T g23 = f * -3.607036767e-01f + 4.809106431e-01f;
    T g45 = f * -2.389449513e-01f + 2.879162375e-01f;
    T g67 = f * -2.072689416e-01f + 2.157158453e-01f;
    T g03 = g23 * f2 + g01;
    T g47 = g67 * f2 + g45;
    T g = (f4 * 1.258353734e-01f + g47) * f4 + g03;
    tail = f * g;
    return toFloat(e);
}

// 2^x for x in [-125, 0]; callers clamp.
template <class T>
inline T exp2Negative(T x)
{
    using I = IntOf<T>;
    const float shifter = 12582912.0f; // 1.5 * 2^23: adding it rounds to an integer
    T shifted = x + shifter;
    T n = shifted - shifter;
    T f = x - n; // in [-0.5, 0.5]
    I scale = (asInt(shifted) - asInt(shifter) + 127) << 23;
    // 2^f on [-0.5, 0.5], fitted for least relative error; Estrin's scheme as above.
    T f2 = f * f;
    T p01 = f * 6.931472057e-01f + 1.0f;
    T p23 = f * 5.550328777e-02f + 2.402264689e-01f;
    T p45 = f * 1.339993118e-03f + 9.618488974e-03f;
    T p46 = f2 * 1.534580751e-04f + p45;
    T p = (p46 * f2 + p23) * f2 + p01;
    return p * asFloat(scale);
}

} // namespace DVL::detail
