#pragma once
// Loop shapes shared by the vector kernels (private to the library). Each kernel takes pointer,
// count and step; step 1 and step 2 get loops of their own so that the compiler vectorises them,
// and reductions keep sixteen partial results so their loops vectorise too.

#include "platform/core/Cpu.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <algorithm>
#include <type_traits>

// The kernels are compiled twice, for AVX2 and for the x86-64 baseline, and the dynamic loader
// binds each call to the variant the processor runs. Neither variant contracts a * b + c into
// one fused operation, so both give the same results. Everything a kernel calls is inlined into
// it (flatten), so that the helpers below are compiled for the kernel's variant and their
// partial-result arrays stay in registers.
// Kernels whose work per element is large (polynomials, lookups) are marked ZIFRA_WIDE_KERNEL
// and get an AVX-512 variant as well, where their sixteen-float vectors fill one register; the
// library is compiled without contraction into fused operations, so that variant gives the same
// results too.
#define ZIFRA_KERNEL PLATFORM_KERNEL("avx2", "default")
#define ZIFRA_WIDE_KERNEL PLATFORM_KERNEL("arch=x86-64-v4", "avx2", "default")
#define ZIFRA_X86 PLATFORM_KERNEL_VARIANTS

namespace DVL::detail {

// Reductions that need more than one pass read the data block by block, so that the later
// passes find it in the first-level cache; block results are combined in double precision.
constexpr unsigned kBlock = 1024;

inline size_t At(unsigned k, unsigned step) { return size_t(k) * step; }

template <unsigned S>
using Step = std::integral_constant<unsigned, S>;

// Calls f with the step as a compile-time constant for steps 1 and 2, as a number otherwise, so
// the loops inside f see the constant and vectorise with whole-vector loads.
template <class F>
inline decltype(auto) ByStep(unsigned step, F f) {
    if (step == 1)
        return f(Step<1>{});
    if (step == 2)
        return f(Step<2>{});
    return f(step);
}

// At step 2 the loops below read and write whole pairs, the second element of each written back
// as it was: a loop of single strided stores does not vectorise. Values between the elements of a
// vector therefore keep their values but are rewritten, so two threads must not work on the
// channels of one interleaved buffer at the same time.

// v[k] = f(v[k]) for every element.
template <class T, class F>
inline void TransformIp(T* v, unsigned count, unsigned step, F f) {
    if (step == 1) {
        for (unsigned k = 0; k < count; ++k)
            v[k] = f(v[k]);
        return;
    }
    if (step == 2 && count > 0) {
        size_t last = 2 * size_t(count - 1);
        for (size_t i = 0; i < last; i += 2) {
            T e = v[i];
            T between = v[i + 1];
            v[i] = f(e);
            v[i + 1] = between;
        }
        v[last] = f(v[last]);
        return;
    }
    for (size_t k = 0, i = 0; k < count; ++k, i += step)
        v[i] = f(v[i]);
}

// d[k] = f(d[k], s[k]) for every element.
template <class D, class S, class F>
inline void Combine(D* d, unsigned dStep, const S* s, unsigned sStep, unsigned count, F f) {
    if (dStep == 1 && sStep == 1) {
        for (unsigned k = 0; k < count; ++k)
            d[k] = f(d[k], s[k]);
        return;
    }
    if (dStep == 2 && sStep == 2 && count > 0) {
        size_t last = 2 * size_t(count - 1);
        for (size_t i = 0; i < last; i += 2) {
            D e = d[i];
            D between = d[i + 1];
            d[i] = f(e, s[i]);
            d[i + 1] = between;
        }
        d[last] = f(d[last], s[last]);
        return;
    }
    for (size_t k = 0, i = 0, j = 0; k < count; ++k, i += dStep, j += sStep)
        d[i] = f(d[i], s[j]);
}

// d[k] = f(s[k]) for every element.
template <class D, class S, class F>
inline void Convert(D* d, unsigned dStep, const S* s, unsigned sStep, unsigned count, F f) {
    if (dStep == 1 && sStep == 1) {
        for (unsigned k = 0; k < count; ++k)
            d[k] = f(s[k]);
        return;
    }
    if (dStep == 2 && sStep == 2 && count > 0) {
        size_t last = 2 * size_t(count - 1);
        for (size_t i = 0; i < last; i += 2) {
            D between = d[i + 1];
            d[i] = f(s[i]);
            d[i + 1] = between;
        }
        d[last] = f(s[last]);
        return;
    }
    for (size_t k = 0, i = 0, j = 0; k < count; ++k, i += dStep, j += sStep)
        d[i] = f(s[j]);
}

// Eight floats (or ints) as one value, in the compiler's generic vector types: one AVX register in
// the AVX2 variant, two SSE registers in the baseline one. The operators act lane by lane, so one
// generic lambda serves vectors and single floats; the order of every sum is fixed by the code,
// not by the vector width.
using F8 = float __attribute__((vector_size(32)));
using I8 = int32_t __attribute__((vector_size(32)));
// Sixteen lanes for the wide kernels: one AVX-512 register, two AVX ones, four SSE ones.
using F16 = float __attribute__((vector_size(64)));
using I16 = int32_t __attribute__((vector_size(64)));

template <class T>
constexpr bool isVector = std::is_same_v<T, F8> || std::is_same_v<T, F16>;

// The integer vector of the float vector T's size (int32_t for a single float).
template <class T>
using IntOf = std::conditional_t<std::is_same_v<T, F16>, I16, std::conditional_t<isVector<T>, I8, int32_t>>;

// x as a value of the type T (float or F8).
template <class T>
inline T Lift(float x) {
    if constexpr (isVector<T>)
        return T{} + x;
    else
        return x;
}

// c ? a : b, lane by lane for vectors.
template <class C, class T>
inline T Select(C c, T a, T b) {
    return c ? a : b;
}

inline F8 Load8(const float* p) {
    F8 r;
    __builtin_memcpy(&r, p, sizeof r);
    return r;
}

inline void Store8(float* p, F8 x) { __builtin_memcpy(p, &x, sizeof x); }

// The even lanes of a, then those of b.
inline F8 Evens(F8 a, F8 b) { return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14); }

// Elements 0, 2, .., 14 of p; reads p[15].
inline F8 LoadEven(const float* p) { return Evens(Load8(p), Load8(p + 8)); }

// Sixteen lanes from two halves, and the halves back.
inline F16 Join(F8 low, F8 high) {
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

inline F8 LowHalf(F16 x) { return __builtin_shufflevector(x, x, 0, 1, 2, 3, 4, 5, 6, 7); }

inline F8 HighHalf(F16 x) { return __builtin_shufflevector(x, x, 8, 9, 10, 11, 12, 13, 14, 15); }

// Eight elements of the type E as one value.
template <class E>
struct Vec8Of;
template <>
struct Vec8Of<float> {
    using type = F8;
};
template <>
struct Vec8Of<int32_t> {
    using type = I8;
};
template <>
struct Vec8Of<int16_t> {
    using type = int16_t __attribute__((vector_size(16)));
};
template <class E>
using Vec8 = typename Vec8Of<E>::type;

template <class V>
inline V LoadV(const void* p) {
    V r;
    __builtin_memcpy(&r, p, sizeof r);
    return r;
}

template <class V>
inline void StoreV(void* p, V x) {
    __builtin_memcpy(p, &x, sizeof x);
}

// A load that stays one load into a register. A vector that is both computed on and blended
// back in place would otherwise be read from memory twice, the read folded into each of the two
// instructions, which costs a step-2 pass about a third of its time.
template <class V>
inline V LoadOnce(const void* p) {
    typedef V Unaligned __attribute__((aligned(alignof(float))));
    return *static_cast<const volatile Unaligned*>(p);
}

// The even lanes of r with the odd lanes of keep: one blend.
template <class E>
inline Vec8<E> EvenFrom(Vec8<E> r, Vec8<E> keep) {
    return __builtin_shufflevector(r, keep, 0, 9, 2, 11, 4, 13, 6, 15);
}

// x converted lane by lane (or as one number) to the element type To.
template <class To, class From>
inline auto ConvertTo(From x) {
    if constexpr (std::is_arithmetic_v<From>)
        return To(x);
    else
        return __builtin_convertvector(x, Vec8<To>);
}

// Two vectors at step 2 walked position by position rather than element by element: eight
// contiguous positions of the destination come from the same positions of the source through f
// (which maps Vec8<S> to Vec8<D>), and the odd positions are written back as they were, f's
// results there dropped. A blend instead of shuffles, at the price of working out the lanes
// between the elements as well, so f must be cheap. d and s must not overlap unless they are the
// same. Returns the first element left for single steps.
template <class D, class S, class F>
inline unsigned EvenPositions(D* d, const S* s, unsigned count, F f) {
    if (count == 0)
        return 0;
    size_t positions = 2 * size_t(count) - 1;
    size_t i = 0;
    if constexpr (std::is_same_v<D, S>) {
        if (d == s) {
            for (; i + 16 <= positions; i += 16) {
                Vec8<D> v0 = LoadOnce<Vec8<D>>(d + i), v1 = LoadOnce<Vec8<D>>(d + i + 8);
                StoreV(d + i, EvenFrom<D>(f(v0), v0));
                StoreV(d + i + 8, EvenFrom<D>(f(v1), v1));
            }
        }
    }
    for (; i + 16 <= positions; i += 16) {
        Vec8<D> r0 = f(LoadV<Vec8<S>>(s + i));
        Vec8<D> r1 = f(LoadV<Vec8<S>>(s + i + 8));
        StoreV(d + i, EvenFrom<D>(r0, LoadV<Vec8<D>>(d + i)));
        StoreV(d + i + 8, EvenFrom<D>(r1, LoadV<Vec8<D>>(d + i + 8)));
    }
    if (i + 8 <= positions) {
        StoreV(d + i, EvenFrom<D>(f(LoadV<Vec8<S>>(s + i)), LoadV<Vec8<D>>(d + i)));
        i += 8;
    }
    return unsigned(i / 2);
}

// The same for d = f(a, b) over three float vectors at step 2.
template <class F>
inline unsigned EvenPositions(float* d, const float* a, const float* b, unsigned count, F f) {
    if (count == 0)
        return 0;
    size_t positions = 2 * size_t(count) - 1;
    size_t i = 0;
    if (d == a || d == b) {
        // In place: the vector written is also an operand, read once.
        bool const intoA = d == a;
        for (; i + 16 <= positions; i += 16) {
            F8 a0 = LoadOnce<F8>(a + i), a1 = LoadOnce<F8>(a + i + 8);
            F8 b0 = LoadOnce<F8>(b + i), b1 = LoadOnce<F8>(b + i + 8);
            Store8(d + i, EvenFrom<float>(f(a0, b0), intoA ? a0 : b0));
            Store8(d + i + 8, EvenFrom<float>(f(a1, b1), intoA ? a1 : b1));
        }
    }
    for (; i + 16 <= positions; i += 16) {
        F8 r0 = f(Load8(a + i), Load8(b + i));
        F8 r1 = f(Load8(a + i + 8), Load8(b + i + 8));
        Store8(d + i, EvenFrom<float>(r0, Load8(d + i)));
        Store8(d + i + 8, EvenFrom<float>(r1, Load8(d + i + 8)));
    }
    if (i + 8 <= positions) {
        Store8(d + i, EvenFrom<float>(f(Load8(a + i), Load8(b + i)), Load8(d + i)));
        i += 8;
    }
    return unsigned(i / 2);
}

// The elements of a strided vector, by eight or one at a time.
template <class S>
struct Strided {
    const float* p;
    S step;

    // load(k) for k + 8 <= count - slack stays inside the vector.
    static constexpr unsigned slack = std::is_same_v<S, Step<2>> ? 1 : 0;

    F8 load(unsigned k) const {
        if constexpr (std::is_same_v<S, Step<1>>) {
            return Load8(p + k);
        } else if constexpr (std::is_same_v<S, Step<2>>) {
            return LoadEven(p + 2 * size_t(k));
        } else {
            const float* q = p + At(k, step);
            size_t s = step;
            return F8{q[0], q[s], q[2 * s], q[3 * s], q[4 * s], q[5 * s], q[6 * s], q[7 * s]};
        }
    }
    // Sixteen elements from k: for k + 16 <= VectorEnd(count).
    F16 Load16(unsigned k) const {
        if constexpr (std::is_same_v<S, Step<1>>)
            return LoadV<F16>(p + k);
        else
            return Join(load(k), load(k + 8));
    }
    float get(unsigned k) const { return p[At(k, step)]; }
    unsigned VectorEnd(unsigned count) const { return count > slack ? count - slack : 0; }
    // The vector from element first on.
    Strided offset(unsigned first) const { return {p + At(first, step), step}; }
};

template <class S>
Strided(const float*, S) -> Strided<S>;

// Calls body(k, lane) for k = 0, 8, 16, .. while the eight elements from k are whole vector
// loads, lane alternating between 0 and 1 for two independent sets of partial results; returns
// the first k left for single elements.
template <class Body>
inline unsigned ForVectors(unsigned vectorEnd, Body body) {
    unsigned k = 0;
    for (; k + 16 <= vectorEnd; k += 16) {
        body(k, 0);
        body(k + 8, 1);
    }
    if (k + 8 <= vectorEnd) {
        body(k, 0);
        k += 8;
    }
    return k;
}

// The eight lanes of x combined with op in order.
template <class Op>
inline float FoldLanes(F8 x, Op op) {
    float r = x[0];
    for (unsigned j = 1; j < 8; ++j)
        r = op(r, x[j]);
    return r;
}

// Reduces f(element) over a strided vector with op (start: op's neutral element) in 32
// interleaved partial results, which keep the loop free of waits on one running result and hold
// rounding error lower than one running sum would.
// Elements from end on are read one by one (end <= src.VectorEnd(count)).
template <class Op, class F, class Src>
inline float ReduceV(const Src& src, unsigned count, unsigned end, float start, Op op, F f) {
    F8 a0 = Lift<F8>(start), a1 = a0, a2 = a0, a3 = a0;
    unsigned k = 0;
    for (; k + 32 <= end; k += 32) {
        a0 = op(a0, f(src.load(k)));
        a1 = op(a1, f(src.load(k + 8)));
        a2 = op(a2, f(src.load(k + 16)));
        a3 = op(a3, f(src.load(k + 24)));
    }
    for (; k + 8 <= end; k += 8)
        a0 = op(a0, f(src.load(k)));
    float r = FoldLanes(op(op(a0, a1), op(a2, a3)), op);
    for (; k < count; ++k)
        r = op(r, f(src.get(k)));
    return r;
}

template <class Op, class F, class Src>
inline float ReduceV(const Src& src, unsigned count, float start, Op op, F f) {
    return ReduceV(src, count, src.VectorEnd(count), start, op, f);
}

// Calls f(first, n, end) for each block of at most kBlock elements from element first on, with
// end the block's part that whole-vector loads may read (see Strided::VectorEnd).
template <class Src, class F>
inline void ForBlocks(const Src& src, unsigned count, F f) {
    unsigned vectorEnd = src.VectorEnd(count);
    for (unsigned first = 0; first < count; first += kBlock) {
        unsigned n = count - first < kBlock ? count - first : kBlock;
        unsigned end = vectorEnd - first < n ? vectorEnd - first : n;
        f(first, n, end);
    }
}

template <class Op, class F>
inline float Reduce(const float* v, unsigned count, unsigned step, float start, Op op, F f) {
    return ByStep(step, [&](auto s) { return ReduceV(Strided{v, s}, count, start, op, f); });
}

// Puts the eight values of r into the even elements of p[0 .. 15]; the odd ones are written back
// as they were.
inline void StoreEvens(float* p, F8 r) {
    F8 a = Load8(p);
    F8 b = Load8(p + 8);
    Store8(p, __builtin_shufflevector(r, a, 0, 9, 1, 11, 2, 13, 3, 15));
    Store8(p + 8, __builtin_shufflevector(r, b, 4, 9, 5, 11, 6, 13, 7, 15));
}

// In place v = f(v) for a float vector; f takes and returns F8 and float alike. At step 2 the
// elements are gathered from pairs of vectors and put back between the untouched ones when f is
// costly; a cheap f works on whole vectors (see EvenPositions).
template <bool Cheap = true, class F>
inline void TransformV(float* v, unsigned count, unsigned step, F f) {
    unsigned k = 0;
    if (step == 1) {
        for (; k + 8 <= count; k += 8)
            Store8(v + k, f(Load8(v + k)));
    } else if (step == 2 && Cheap) {
        k = EvenPositions(v, v, count, f);
    } else if (step == 2) {
        for (; k + 9 <= count; k += 8) {
            float* p = v + 2 * size_t(k);
            StoreEvens(p, f(LoadEven(p)));
        }
    }
    for (; k < count; ++k)
        v[At(k, step)] = f(v[At(k, step)]);
}

// TransformV for a costly f (see FastMath.h) that takes F16 as well: sixteen elements at a time,
// at step 2 gathered from pairs of vectors and put back between the untouched ones.
template <class F>
inline void TransformWide(float* v, unsigned count, unsigned step, F f) {
    unsigned k = 0;
    if (step == 1) {
        for (; k + 16 <= count; k += 16)
            StoreV(v + k, f(LoadV<F16>(v + k)));
    } else if (step == 2) {
        for (; k + 17 <= count; k += 16) {
            float* p = v + 2 * size_t(k);
            F16 r = f(Join(LoadEven(p), LoadEven(p + 16)));
            StoreEvens(p, LowHalf(r));
            StoreEvens(p + 16, HighHalf(r));
        }
    }
    TransformV<false>(v + At(k, step), count - k, step, f);
}

// Whether the destination d may be written eight elements at a time while a is read: it is a or
// shares no element with it. Other overlaps keep the element-by-element order.
inline bool SeparateOrSame(const float* d, const float* a, size_t span) {
    return d == a || d + span <= a || a + span <= d;
}

// Writes f(a[k], b[k]) into d[k] for float vectors; d may be a or b. f takes F8 and float alike
// and must be cheap (see EvenPositions).
template <class F>
inline void CombineV(float* d, unsigned dStep, const float* a, unsigned aStep, const float* b, unsigned bStep,
                     unsigned count, F f) {
    unsigned k = 0;
    size_t span = size_t(count) * dStep;
    if (!SeparateOrSame(d, a, span) || !SeparateOrSame(d, b, span)) {
    } else if (dStep == 1 && aStep == 1 && bStep == 1) {
        for (; k + 8 <= count; k += 8)
            Store8(d + k, f(Load8(a + k), Load8(b + k)));
    } else if (dStep == 2 && aStep == 2 && bStep == 2) {
        k = EvenPositions(d, a, b, count, f);
    }
    for (; k < count; ++k)
        d[At(k, dStep)] = f(a[At(k, aStep)], b[At(k, bStep)]);
}

// Reduces f(a[k], b[k]) with a sum over two vectors.
template <class F>
inline float Reduce2(const float* a, unsigned aStep, const float* b, unsigned bStep, unsigned count, F f) {
    auto run = [&](auto sa, auto sb) {
        Strided x{a, sa};
        Strided y{b, sb};
        F8 p0{}, p1{}, p2{}, p3{};
        unsigned end = std::min(x.VectorEnd(count), y.VectorEnd(count));
        unsigned k = 0;
        for (; k + 32 <= end; k += 32) {
            p0 += f(x.load(k), y.load(k));
            p1 += f(x.load(k + 8), y.load(k + 8));
            p2 += f(x.load(k + 16), y.load(k + 16));
            p3 += f(x.load(k + 24), y.load(k + 24));
        }
        for (; k + 8 <= end; k += 8)
            p0 += f(x.load(k), y.load(k));
        float r = FoldLanes((p0 + p1) + (p2 + p3), [](float u, float v) { return u + v; });
        for (; k < count; ++k)
            r += f(x.get(k), y.get(k));
        return r;
    };
    if (aStep == bStep)
        return ByStep(aStep, [&](auto s) { return run(s, s); });
    return run(aStep, bStep);
}

// Function objects rather than functions, so the loops above see them inlined; each takes floats
// and F8 alike.
inline constexpr auto plus = [](auto a, auto b) { return a + b; };
inline constexpr auto smaller = [](auto a, auto b) { return b < a ? b : a; };
inline constexpr auto larger = [](auto a, auto b) { return b > a ? b : a; };
inline constexpr auto same = [](auto v) { return v; };
inline constexpr auto square = [](auto v) { return v * v; };
// Clears the sign bit, also of -0 and NaN.
inline constexpr auto absolute = [](auto v) {
    using T = decltype(v);
    if constexpr (isVector<T>)
        return T(IntOf<T>(v) & 0x7fffffff);
    else
        return std::bit_cast<float>(std::bit_cast<uint32_t>(v) & 0x7fffffffu);
};
inline constexpr auto below = [](float e, float best) { return e < best; };
inline constexpr auto above = [](float e, float best) { return e > best; };

// Index of the first k whose element (mapped by f) is best, and that value. better(x, y): x beats
// y; extreme combines two values into the better one, ignoring NaN, and worst is beaten by every
// number. The extreme of each block is found with whole-vector operations; only the block that
// holds the winner is searched element by element. A NaN at index 0 wins, as in a single forward
// walk that starts from the first element. count must be at least 1.
template <class Better, class Extreme, class Src, class F>
inline unsigned FirstBest(const Src& src, unsigned count, float& best, float worst, Better better, Extreme extreme,
                          F f) {
    float winner = f(src.get(0));
    unsigned block = 0;
    ForBlocks(src, count, [&](unsigned first, unsigned n, unsigned end) {
        float m = ReduceV(src.offset(first), n, end, worst, extreme, f);
        if (better(m, winner)) {
            winner = m;
            block = first;
        }
    });
    unsigned end = count - block < kBlock ? count : block + kBlock;
    for (unsigned k = block; k < end; ++k) {
        if (f(src.get(k)) == winner) {
            best = f(src.get(k));
            return k;
        }
    }
    best = f(src.get(0));
    return 0;
}

template <class Src, class F>
inline unsigned FirstMax(const Src& src, unsigned count, float& best, F f) {
    return FirstBest(src, count, best, -INFINITY, above, larger, f);
}

template <class Src, class F>
inline unsigned FirstMin(const Src& src, unsigned count, float& best, F f) {
    return FirstBest(src, count, best, INFINITY, below, smaller, f);
}

// Rounds to the nearest integer, ties to even, in a form the vectoriser accepts: adding 2^23 with
// the value's sign pushes the fraction out of a float's mantissa under the default rounding mode.
// Both results are computed before the choice, since floating-point work inside a branch is not
// speculated and would keep the loop scalar.
inline float RoundEven(float x) {
    const float big = 8388608.0f;
    float t = std::copysign(big, x);
    float rounded = (x + t) - t;
    return std::fabs(x) < big ? rounded : x;
}

// RoundEven lane by lane.
inline F8 RoundEven(F8 x) {
    const F8 big = Lift<F8>(8388608.0f);
    F8 t = F8(I8(big) | (I8(x) & std::numeric_limits<int32_t>::min()));
    F8 rounded = (x + t) - t;
    return Select(F8(I8(x) & 0x7fffffff) < big, rounded, x);
}

}  // namespace DVL::detail
