#pragma once
// Loop shapes shared by the vector kernels (private to the library). Each kernel takes pointer,
// count and step; the unit-stride case gets its own loop so that the compiler vectorises it,
// and reductions keep eight partial results so their loops vectorise too.

#include <cmath>
#include <cstddef>

namespace DVL::detail {

constexpr unsigned kLanes = 8;

inline size_t at(unsigned k, unsigned step)
{
    return size_t(k) * step;
}

// At step 2 the loops below read and write whole pairs, the second element of each written back
// as it was: a loop of single strided stores does not vectorise. Values between the elements of a
// vector therefore keep their values but are rewritten, so two threads must not work on the
// channels of one interleaved buffer at the same time.

// v[k] = f(v[k]) for every element.
template <class T, class F>
inline void transformIp(T* v, unsigned count, unsigned step, F f)
{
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
inline void combine(D* d, unsigned dStep, const S* s, unsigned sStep, unsigned count, F f)
{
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
inline void convert(D* d, unsigned dStep, const S* s, unsigned sStep, unsigned count, F f)
{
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

// Reduces f(v[k]) with op over eight interleaved partial results, then combines those in order.
// The partial results keep the loop vectorisable; they also hold rounding error lower than one
// running sum would. start is op's neutral element.
template <class Op, class F>
inline float reduce(const float* v, unsigned count, unsigned step, float start, Op op, F f)
{
    float part[kLanes];
    for (unsigned j = 0; j < kLanes; ++j)
        part[j] = start;
    unsigned k = 0;
    if (step == 1) {
        for (; k + kLanes <= count; k += kLanes) {
#pragma GCC unroll 8
            for (unsigned j = 0; j < kLanes; ++j)
                part[j] = op(part[j], f(v[k + j]));
        }
    } else {
        for (; k + kLanes <= count; k += kLanes) {
#pragma GCC unroll 8
            for (unsigned j = 0; j < kLanes; ++j)
                part[j] = op(part[j], f(v[at(k + j, step)]));
        }
    }
    float r = part[0];
    for (unsigned j = 1; j < kLanes; ++j)
        r = op(r, part[j]);
    for (; k < count; ++k)
        r = op(r, f(v[at(k, step)]));
    return r;
}

// Reduces f(a[k], b[k]) with a sum over two vectors.
template <class F>
inline float reduce2(const float* a, unsigned aStep, const float* b, unsigned bStep, unsigned count, F f)
{
    float part[kLanes] = {};
    unsigned k = 0;
    if (aStep == 1 && bStep == 1) {
        for (; k + kLanes <= count; k += kLanes) {
#pragma GCC unroll 8
            for (unsigned j = 0; j < kLanes; ++j)
                part[j] += f(a[k + j], b[k + j]);
        }
    } else {
        for (; k + kLanes <= count; k += kLanes) {
#pragma GCC unroll 8
            for (unsigned j = 0; j < kLanes; ++j)
                part[j] += f(a[at(k + j, aStep)], b[at(k + j, bStep)]);
        }
    }
    float r = part[0];
    for (unsigned j = 1; j < kLanes; ++j)
        r += part[j];
    for (; k < count; ++k)
        r += f(a[at(k, aStep)], b[at(k, bStep)]);
    return r;
}

// Index of the first k whose get(k) is best (better(x, y): x beats y), and that value: eight
// lanes each keep their best and its index, and ties between lanes go to the lower index, so the
// result is the one a single forward walk finds. count must be at least 1.
template <class Better, class Get>
inline unsigned reduceIndexBy(unsigned count, float& best, Better better, Get get)
{
    float lane[kLanes];
    unsigned where[kLanes];
    float first = get(0);
    for (unsigned j = 0; j < kLanes; ++j) {
        lane[j] = first;
        where[j] = 0;
    }
    unsigned k = 0;
    for (; k + kLanes <= count; k += kLanes) {
#pragma GCC unroll 8
        for (unsigned j = 0; j < kLanes; ++j) {
            float e = get(k + j);
            bool wins = better(e, lane[j]);
            lane[j] = wins ? e : lane[j];
            where[j] = wins ? k + j : where[j];
        }
    }
    float r = lane[0];
    unsigned index = where[0];
    for (unsigned j = 1; j < kLanes; ++j) {
        bool tie = !better(r, lane[j]) && lane[j] == lane[j];
        if (better(lane[j], r) || (tie && where[j] < index)) {
            r = lane[j];
            index = where[j];
        }
    }
    for (; k < count; ++k) {
        float e = get(k);
        if (better(e, r)) {
            r = e;
            index = k;
        }
    }
    best = r;
    return index;
}

template <class Better, class F>
inline unsigned reduceIndex(const float* v, unsigned count, unsigned step, float& best, Better better, F f)
{
    if (step == 1)
        return reduceIndexBy(count, best, better, [v, f](unsigned k) { return f(v[k]); });
    return reduceIndexBy(count, best, better, [v, f, step](unsigned k) { return f(v[at(k, step)]); });
}

// Function objects rather than functions, so the loops above see them inlined.
inline constexpr auto plus = [](float a, float b) { return a + b; };
inline constexpr auto smaller = [](float a, float b) { return b < a ? b : a; };
inline constexpr auto larger = [](float a, float b) { return b > a ? b : a; };
inline constexpr auto same = [](float v) { return v; };

// Rounds to the nearest integer, ties to even, in a form the vectoriser accepts: adding 2^23 with
// the value's sign pushes the fraction out of a float's mantissa under the default rounding mode.
// Both results are computed before the choice, since floating-point work inside a branch is not
// speculated and would keep the loop scalar.
inline float roundEven(float x)
{
    const float big = 8388608.0f;
    float t = std::copysign(big, x);
    float rounded = (x + t) - t;
    return std::fabs(x) < big ? rounded : x;
}

} // namespace DVL::detail
