/*
 * Runs strided vector kernels, aligned buffers, polygon segments and small matrix operations, and
 * compares the results with scalar formulas or values written out by hand. Buffers for strided
 * calls are often prefilled with a marker, so that a write between the elements or past the count
 * shows up as a changed slot. Bit patterns are compared where float equality is too weak, and
 * tolerances are used where rounding may differ. The tests share helpers but no mutable state, so
 * they can run in any order.
 */
#include "numeric/VectorOps.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace DVL;

namespace {

// Lies outside the default -5 to 5 range of RandomVector, so an untouched slot cannot be mistaken
// for an input element. It is exactly representable, which allows the gaps to be compared with
// EXPECT_EQ.
constexpr float kFiller = -4242.0f;

// The generator is seeded anew on each call, so equal arguments give equal data within one
// standard library and a failure can be repeated. The distribution includes lo and excludes hi.
std::vector<float> RandomVector(size_t n, unsigned seed, float lo = -5, float hi = 5) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(lo, hi);
    std::vector<float> v(n);
    for (auto& e : v)
        e = u(rng);
    return v;
}

// Float comparison treats -0.0f and 0.0f as equal and a NaN as unequal to itself; comparing the
// bits tells the zeros apart and lets a NaN match itself.
uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

}  // namespace

// Every in-place kernel against its element rule, at steps 1, 2 and 3, on counts that leave
// remainders after groups of four and eight; the slots between elements stay as they were.
TEST(VectorOps, InPlaceKernelsFollowTheirElementRuleAtEveryStep) {
    // Pairs a kernel call, its parameters already bound, with the scalar rule for one element. The
    // arguments of run are buffer, element count and step; name only labels a failure.
    struct Kernel {
        const char* name;
        std::function<void(float*, unsigned, unsigned)> run;
        std::function<float(float)> rule;
    };
    // The parameters here are repeated by hand in the rule beside them, so a change to one needs
    // the same change to the other. The rules also fix the special cases: roots and levels of
    // values not above zero become 0, and a zero stays as it is under the reciprocal.
    const Kernel kernels[] = {
        {"SetConstant", [](float* v, unsigned n, unsigned s) { SetConstant(v, n, s, 2.5f); },
         [](float) { return 2.5f; }},
        {"AddFloatIp", [](float* v, unsigned n, unsigned s) { AddFloatIp(v, n, s, 1.25f); },
         [](float e) { return e + 1.25f; }},
        {"SubFloatIp", [](float* v, unsigned n, unsigned s) { SubFloatIp(v, n, s, 1.25f); },
         [](float e) { return e - 1.25f; }},
        {"MulFloatIp", [](float* v, unsigned n, unsigned s) { MulFloatIp(v, n, s, -3.0f); },
         [](float e) { return e * -3.0f; }},
        {"LinTransfromIp", [](float* v, unsigned n, unsigned s) { LinTransfromIp(v, n, s, 2.0f, -1.0f); },
         [](float e) { return e * 2.0f - 1.0f; }},
        {"SquareIp", [](float* v, unsigned n, unsigned s) { SquareIp(v, n, s); }, [](float e) { return e * e; }},
        {"SquareRootIp", [](float* v, unsigned n, unsigned s) { SquareRootIp(v, n, s); },
         [](float e) { return e > 0 ? std::sqrt(e) : 0.0f; }},
        {"ReciprocalIp", [](float* v, unsigned n, unsigned s) { ReciprocalIp(v, n, s); },
         [](float e) { return e != 0 ? 1 / e : e; }},
        {"CalcLogdBIp", [](float* v, unsigned n, unsigned s) { CalcLogdBIp(v, n, s, 2.0f); },
         [](float e) { return e > 0 ? float(20 * std::log10(e / 2.0)) : 0.0f; }},
        {"VectorAbsValIp", [](float* v, unsigned n, unsigned s) { VectorAbsValIp(v, n, s); },
         [](float e) { return std::fabs(e); }},
        {"ClipVectorIp", [](float* v, unsigned n, unsigned s) { ClipVectorIp(v, n, s, -1.5f, 2.0f); },
         [](float e) { return std::min(std::max(e, -1.5f), 2.0f); }},
        {"ClipCenterVectorIp", [](float* v, unsigned n, unsigned s) { ClipCenterVectorIp(v, n, s, 1.0f); },
         [](float e) { return std::fabs(e) < 1.0f ? 0.0f : e; }},
        {"ClipVectorPCIp", [](float* v, unsigned n, unsigned s) { ClipVectorPCIp(v, n, s, 3.0f, 1.0f); },
         [](float e) {
             // The outer limit applies first, then the centre clip: -4.2 becomes -3, 0.7 becomes
             // 0, and a magnitude of exactly 1 stays because the comparison is strict.
             e = std::min(std::max(e, -3.0f), 3.0f);
             return std::fabs(e) < 1.0f ? 0.0f : e;
         }},
    };
    for (const Kernel& k : kernels) {
        for (unsigned step : {1u, 2u, 3u}) {
            // A count of 0 must leave even the first slot alone; 7, 8 and 9 lie around one group
            // of eight, and 37 leaves a remainder of five after four such groups.
            for (unsigned n : {0u, 1u, 7u, 8u, 9u, 37u}) {
                SCOPED_TRACE(std::string(k.name) + " step " + std::to_string(step) + " count " + std::to_string(n));
                std::vector<float> values = RandomVector(n, n + step);
                values.push_back(0.0f);
                // Leaves room for one more element and a slot beyond it, so running past the count
                // is seen without leaving the buffer. With n = 7 and step 3 there are 25 slots:
                // the elements sit at 0 to 18, and an eighth would land on 21, which must still
                // hold the filler.
                std::vector<float> buf(size_t(n + 1) * step + 1, kFiller);
                for (unsigned i = 0; i < n; ++i)
                    buf[size_t(i) * step] = values[i];
                k.run(buf.data(), n, step);
                for (size_t i = 0; i < buf.size(); ++i) {
                    // A slot belongs to an element only if it is a multiple of step and its
                    // quotient is below n. The tolerance combines an absolute and a relative part,
                    // so it works for results near zero as well as for large reciprocals.
                    if (i % step == 0 && i / step < n)
                        EXPECT_NEAR(buf[i], k.rule(values[i / step]),
                                    1e-5f * (1 + std::fabs(k.rule(values[i / step]))));
                    else
                        EXPECT_EQ(buf[i], kFiller) << "slot " << i;
                }
            }
        }
    }
}

TEST(VectorOps, NeutralFactorsLeaveTheBitsUntouched) {
    // The exponent bits are all set and the top mantissa bit is clear, which marks a signalling
    // NaN. Ordinary arithmetic would normally turn it into a quiet one, so even a multiplication
    // by 1 would show in the bits.
    const float signalingNaN = std::bit_cast<float>(0x7f800001u);
    std::vector<float> v = {-0.0f, signalingNaN, std::numeric_limits<float>::quiet_NaN(), 1.0f};
    std::vector<uint32_t> before;
    for (float e : v)
        before.push_back(bits(e));
    // Adding 0 is not neutral for the bits: -0.0f + 0.0f gives +0.0f. The kernel therefore has to
    // skip the work for this argument instead of computing it.
    AddFloatIp(v.data(), 4, 1, 0.0f);
    SubFloatIp(v.data(), 4, 1, 0.0f);
    MulFloatIp(v.data(), 4, 1, 1.0f);
    LinTransfromIp(v.data(), 4, 1, 1.0f, 0.0f);
    // A reference of zero or below leaves the whole vector alone. The 1.0f element reveals a
    // conversion that is done anyway, as do the NaNs and the negative zero.
    CalcLogdBIp(v.data(), 4, 1, 0.0f);
    CalcLogdBIp(v.data(), 4, 1, -2.0f);
    ClipCenterVectorIp(v.data(), 4, 1, 0.0f);
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(bits(v[i]), before[i]) << i;
}

TEST(VectorOps, LevelConversionOfTheDocumentedValues) {
    std::vector<float> v = {10, 1, 0, -3};
    // With reference 1 the level is 20 log10(e): 10 gives 20 and 1 gives 0. The 0 and -3 have no
    // logarithm and are set to 0, so in the output they look the same as a level of 0 dB.
    CalcLogdBIp(v.data(), 4, 1, 1.0f);
    EXPECT_EQ(v, (std::vector<float>{20, 0, 0, 0}));
}

TEST(VectorOps, ClipPlusCenterClip) {
    std::vector<float> v = {-3, -0.2f, 0.7f, 5};
    // Limit 2 and centre threshold 0.5 act on different elements: -3 and 5 are cut to -2 and 2,
    // -0.2 falls to 0, and 0.7 passes both.
    ClipVectorPCIp(v.data(), 4, 1, 2, 0.5f);
    EXPECT_EQ(v, (std::vector<float>{-2, 0, 0.7f, 2}));
    std::vector<float> w = {-3, -0.2f, 0.7f, 5};
    ClipVectorPCIp(w.data(), 4, 1, 0, 0.5f);  // no limit: only the centre clip
    EXPECT_EQ(w, (std::vector<float>{-3, 0, 0.7f, 5}));
}

TEST(VectorOps, AbsoluteValueClearsTheSignOfNegativeZero) {
    std::vector<float> v = {-0.0f, -2.0f};
    VectorAbsValIp(v.data(), 2, 1);
    EXPECT_EQ(bits(v[0]), 0u);
    std::vector<float> d(2, 9.0f);
    // The temporary source vector lives until the end of the full statement, so its pointer stays
    // valid during the call but must not be kept afterwards.
    VectorAbsVal(d.data(), 1, std::vector<float>{-0.0f, -1.0f}.data(), 1, 2);
    EXPECT_EQ(bits(d[0]), 0u);
    EXPECT_EQ(d[1], 1.0f);
}

TEST(VectorOps, RowsComputeEachElementFromItsIndex) {
    std::vector<float> v(4);
    FloatRowIp(v.data(), 4, 1, 1, 0.5f);
    EXPECT_EQ(v, (std::vector<float>{1, 1.5f, 2, 2.5f}));
    std::vector<float> w(8, -1.0f);
    FloatRowIp(w.data(), 4, 2, 1, 0.5f);
    EXPECT_EQ(w, (std::vector<float>{1, -1, 1.5f, -1, 2, -1, 2.5f, -1}));
    // Large indices: no error summed up along the row.
    std::vector<float> big(100001);
    // Exact equality holds only if the element is computed as index times increment. Adding 0.1f a
    // hundred thousand times would pile up rounding errors and miss the expected value.
    FloatRowIp(big.data(), 100001, 1, 0, 0.1f);
    EXPECT_EQ(big[100000], 100000.0f * 0.1f);
    std::vector<int> ints(6, 0);
    Int32RowIp(ints.data(), 3, 2, -5, 7);
    EXPECT_EQ(ints, (std::vector<int>{-5, 0, 2, 0, 9, 0}));
    // Long rows at steps 1 and 2 (eight elements at a time), wrapping like the processor's adds.
    for (unsigned step : {1u, 2u}) {
        SCOPED_TRACE(step);
        const unsigned n = 45;
        std::vector<float> row(n * step, -1.0f);
        FloatRowIp(row.data(), n, step, -3, 0.25f);
        std::vector<int> counts(n * step, 77);
        // The row passes the largest int within its first elements: element 6 is 2147483600, and
        // element 7 wraps to -2147483596.
        Int32RowIp(counts.data(), n, step, 2147483000, 100);
        for (unsigned k = 0; k < n * step; ++k) {
            bool element = k % step == 0;
            EXPECT_EQ(row[k], element ? float(k / step) * 0.25f - 3 : -1.0f) << k;
            // The expectation is computed in unsigned arithmetic, where wrapping is defined, and
            // converted to int only at the end; the same sum in int would overflow, which is
            // undefined.
            EXPECT_EQ(counts[k], element ? int(2147483000u + 100u * (k / step)) : 77) << k;
        }
    }
}

TEST(VectorOps, TwoVectorKernelsWithTheirOwnSteps) {
    std::vector<float> src = RandomVector(30, 1);
    std::vector<float> dst = RandomVector(40, 2);
    std::vector<float> original = dst;
    // Destination and source advance by their own steps: element k is dst[4k] += src[3k] * 0.5, so
    // ten elements reach dst[36] and src[27], inside both buffers.
    VectorAddVector(dst.data(), 4, src.data(), 3, 10, 0.5f);
    for (unsigned k = 0; k < 10; ++k)
        EXPECT_FLOAT_EQ(dst[4 * k], original[4 * k] + src[3 * k] * 0.5f);
    EXPECT_EQ(dst[1], original[1]);

    // The sum above changed dst, while the expectations below are computed from original, so the
    // data must be restored first.
    dst = original;
    VectorWeightedSum(dst.data(), 2, src.data(), 1, 20, 0.25f, 2.0f);
    for (unsigned k = 0; k < 20; ++k)
        EXPECT_FLOAT_EQ(dst[2 * k], original[2 * k] * 0.25f + src[k] * 2.0f);

    std::vector<float> result(60, 7.0f);
    // The count comes before the steps of the first source, the second source and the result. The
    // last element is written at 6 * 9 = 54, within the 60 slots.
    VectorLinCombi(src.data(), 2.0f, dst.data(), -1.0f, result.data(), 10, 3, 4, 6);
    for (unsigned k = 0; k < 10; ++k)
        EXPECT_FLOAT_EQ(result[6 * k], src[3 * k] * 2.0f - dst[4 * k]);
    EXPECT_EQ(result[1], 7.0f);

    std::vector<float> untouched(60, 7.0f);
    // With both factors zero the result is not written at all, so it keeps its 7s instead of being
    // cleared to 0.
    VectorLinCombi(src.data(), 0.0f, dst.data(), 0.0f, untouched.data(), 10, 1, 1, 1);
    EXPECT_EQ(untouched, std::vector<float>(60, 7.0f));
}

TEST(VectorOps, MaximizeGivesTheSameOnAlignedAndUnalignedData) {
    float* aligned = NewAlignedFloat(16);
    float* alignedSrc = NewAlignedFloat(16);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 16, 0u);
    std::vector<float> a = RandomVector(7, 3);
    std::vector<float> b = RandomVector(7, 4);
    std::vector<float> unaligned(8), unalignedSrc(8);
    std::copy(a.begin(), a.end(), aligned);
    std::copy(b.begin(), b.end(), alignedSrc);
    // Starting at the second float moves the data four bytes off the start of the allocation, and
    // so off a 16-byte boundary. Seven elements also leave a remainder of three after a group of
    // four.
    std::copy(a.begin(), a.end(), unaligned.begin() + 1);
    std::copy(b.begin(), b.end(), unalignedSrc.begin() + 1);
    MaximizeVectors(aligned, alignedSrc, 7);
    MaximizeVectors(unaligned.data() + 1, unalignedSrc.data() + 1, 7);
    for (unsigned k = 0; k < 7; ++k) {
        EXPECT_EQ(aligned[k], std::max(a[k], b[k]));
        EXPECT_EQ(unaligned[k + 1], aligned[k]);
    }
    // The buffer already holds max(a, b) from the call above, and the minimum of that and b is b,
    // whichever of the two was larger.
    MinimizeVectors(aligned, alignedSrc, 7);
    for (unsigned k = 0; k < 7; ++k)
        EXPECT_EQ(aligned[k], b[k]);
    std::vector<float> d = {1, 0, 5, 0};
    // The destination has step 2 and the source step 1, so 1 meets 3 and 5 meets 2, giving 1 and
    // 2. The maximum below then works on that result and gives 3 and 2, with the zeros between
    // left alone.
    MinimizeVectorsWithInc(d.data(), 2, std::vector<float>{3, 2}.data(), 1, 2);
    EXPECT_EQ(d, (std::vector<float>{1, 0, 2, 0}));
    MaximizeVectorsWithInc(d.data(), 2, std::vector<float>{3, 2}.data(), 1, 2);
    EXPECT_EQ(d, (std::vector<float>{3, 0, 2, 0}));
    DeleteAlignedFloat(aligned);
    DeleteAlignedFloat(alignedSrc);
    int* ints = NewAlignedInt(5);
    unsigned* us = NewAlignedUnsigned(5);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ints) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(us) % 16, 0u);
    DeleteAlignedInt(ints);
    DeleteAlignedUnsigned(us);
}

TEST(VectorOps, PolygonSegments) {
    std::vector<float> v(8, -1.0f);
    SetVectorToPolygon(v.data(), 2, 5, 0, 3);
    EXPECT_EQ(v, (std::vector<float>{-1, -1, 0, 1, 2, 3, -1, -1}));
    // Equal indices leave no length to divide by; the single element takes the end value 9, not
    // the start value 0.
    SetVectorToPolygon(v.data(), 4, 4, 0, 9);
    EXPECT_EQ(v[4], 9);
    EXPECT_EQ(v[3], 1);
    SetVectorToPolygon(v.data(), 6, 1, 0, 7);  // i1 <= i0: only element i1
    EXPECT_EQ(v[1], 7);
    EXPECT_EQ(v[6], -1);

    std::vector<float> curve = {5, 5, 5, 5, 5};
    MinimizeVectorAndPolygon(curve.data(), 0, 4, 8, 0);
    EXPECT_EQ(curve, (std::vector<float>{5, 5, 4, 2, 0}));
    MaximizeVectorAndPolygon(curve.data(), 0, 4, 0, 4);
    EXPECT_EQ(curve, (std::vector<float>{5, 5, 4, 3, 4}));
    MaximizeVectorAndPolygon(curve.data(), 3, 2, 0, 1);  // element 2 keeps the larger
    EXPECT_EQ(curve[2], 4);
    MinimizeVectorAndPolygon(curve.data(), 3, 2, 0, 1);
    EXPECT_EQ(curve[2], 1);
}

TEST(VectorOps, MatrixFillAndTranspose) {
    std::vector<float> m(12, 0.0f);  // 3 rows of 4
    // The 2 by 2 block starting at column 1 and row 1 covers indices 5, 6, 9 and 10 in rows of
    // four.
    EXPECT_TRUE(MatrixSetElements(m.data(), 4, 3, 1, 1, 2, 2, 5.0f));
    EXPECT_EQ(m, (std::vector<float>{0, 0, 0, 0, 0, 5, 5, 0, 0, 5, 5, 0}));
    for (auto [rowLength, rowCount, width, height] : {std::tuple{0u, 3u, 1u, 1u}, std::tuple{4u, 0u, 1u, 1u},
                                                      std::tuple{4u, 3u, 0u, 1u}, std::tuple{4u, 3u, 1u, 0u}})
        EXPECT_FALSE(MatrixSetElements(m.data(), rowLength, rowCount, 0, 0, width, height, 9.0f));
    EXPECT_EQ(m[0], 0);

    std::vector<float> src = {1, 2, 3, 4, 5, 6};
    std::vector<float> dst(6, 0.0f);
    // The source is read as two rows of three, 1 2 3 and 4 5 6, and is written as three rows of
    // two. A zero dimension, as below, writes nothing.
    MatrixTranspose(dst.data(), src.data(), 3, 2);
    EXPECT_EQ(dst, (std::vector<float>{1, 4, 2, 5, 3, 6}));
    std::vector<float> none(2, 8.0f);
    MatrixTranspose(none.data(), src.data(), 0, 2);
    EXPECT_EQ(none, (std::vector<float>{8, 8}));
}

// Levels are shown and compared to 0.01 dB; the conversion is to stay within this of the exact
// level everywhere.
constexpr double kLevelBound = 1e-4;

// The level conversion over the whole range of positive floats, subnormal numbers included,
// against the logarithm in double precision; quotients beyond the float range give infinities.
// The logarithm is a polynomial over the float's bits, so its accuracy is checked everywhere.
TEST(VectorOps, LevelConversionAcrossTheFloatRange) {
    std::vector<float> values;
    // The first value rounds to the smallest subnormal float. Growing by a factor covers all
    // magnitudes evenly, and the largest float is added separately because the loop stops before
    // it.
    for (double v = 1.5e-45; v < 3e38; v *= 1.37)
        values.push_back(float(v));
    values.push_back(std::numeric_limits<float>::max());
    for (float reference : {1.0f, 1e-3f, 7.0f}) {
        for (unsigned step : {1u, 2u}) {
            SCOPED_TRACE(std::to_string(reference) + " step " + std::to_string(step));
            std::vector<float> buf(values.size() * step, kFiller);
            for (size_t k = 0; k < values.size(); ++k)
                buf[k * step] = values[k];
            CalcLogdBIp(buf.data(), unsigned(values.size()), step, reference);
            for (size_t k = 0; k < values.size(); ++k) {
                // Multiplying by the rounded reciprocal decides in float whether the quotient
                // overflows, for example 3e38 with reference 1e-3. For finite quotients the
                // rounding of the reciprocal shifts the level by less than 1e-6 dB, far inside the
                // bound.
                float quotient = values[k] * (1.0f / reference);
                if (std::isinf(quotient)) {
                    EXPECT_EQ(buf[k * step], INFINITY) << values[k];
                    continue;
                }
                // A subnormal float quotient has lost digits; with reference 1 it is exact.
                if (reference != 1 && quotient < std::numeric_limits<float>::min())
                    continue;
                double want = 20 * std::log10(double(values[k]) / reference);
                EXPECT_NEAR(buf[k * step], want, kLevelBound) << values[k];
            }
        }
    }
    // A single element cannot fill a group of eight, so overflow to infinity is checked here for a
    // lone value too.
    std::vector<float> huge = {3e38f};
    CalcLogdBIp(huge.data(), 1, 1, 1e-3f);
    EXPECT_EQ(huge[0], INFINITY);
}

// The polynomial behind the level conversion over densely spaced mantissas of one octave and
// beyond, at the ends of the exponent range too, within the bound of the exact level.
TEST(VectorOps, LevelConversionOfDenseMantissasStaysWithinTheBound) {
    std::vector<float> values;
    // For positive floats the bit patterns rise with the value, so adding 37 visits every 37th
    // float from 0.7 to 1.5, including the region around 1 where the level crosses zero.
    for (uint32_t b = bits(0.7f); b < bits(1.5f); b += 37)
        values.push_back(std::bit_cast<float>(b));
    // The count is fixed before the loops below append to the same vector; with values.size() as
    // their bound they would chase their own additions.
    size_t octave = values.size();
    // Scaling by a power of two changes only the exponent and keeps the mantissa, as the products
    // stay normal and finite: 0.7 * 2^-120 is still above 2^-126, and 1.5 * 2^120 is below the
    // largest float.
    for (float scale : {0x1p-120f, 0x1p-60f, 0x1p40f, 0x1p120f}) {
        for (size_t k = 0; k < octave; k += 5)
            values.push_back(values[k] * scale);
    }
    for (unsigned step : {1u, 2u}) {
        SCOPED_TRACE(step);
        std::vector<float> buf(values.size() * step, kFiller);
        for (size_t k = 0; k < values.size(); ++k)
            buf[k * step] = values[k];
        CalcLogdBIp(buf.data(), unsigned(values.size()), step, 1.0f);
        double worst = 0;
        for (size_t k = 0; k < values.size(); ++k)
            worst = std::max(worst, std::fabs(buf[k * step] - 20 * std::log10(double(values[k]))));
        EXPECT_LT(worst, kLevelBound);
    }
}
