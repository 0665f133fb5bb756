/*
 * Checks the sample conversions in two ways: short inputs with results written out by hand, and
 * long runs compared with a rule worked out one element at a time. The long runs use counts on and
 * around multiples of eight, so that whole groups and the leftover elements are both reached.
 * Filler values between and behind the elements reveal stray writes. Nearly all comparisons are
 * exact, so a change in rounding, in clamping or in the order of the arithmetic shows up as a
 * failure.
 */
#include "numeric/SampleConversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace DVL;

TEST(SampleConversion, Int24SamplesAreSignedLittleEndian) {
    // Four samples, low byte first: 1, then -1, then 0x800000 and 0x7FFFFF, the two ends of the
    // signed 24-bit range. All of them fit a float exactly.
    const uint8_t bytes[] = {0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F};
    std::vector<float> out(4);
    Int24ToFloat(out.data(), 1, bytes, 1, 4, 1.0f);
    EXPECT_EQ(out, (std::vector<float>{1, -1, -8388608, 8388607}));
    std::vector<float> strided(4, 0.0f);
    // Steps count samples, not bytes: source step 2 goes from byte 0 to byte 6, whose sample
    // -8388608 becomes -4194304 at scale 0.5.
    Int24ToFloat(strided.data(), 2, bytes, 2, 2, 0.5f);  // samples 0 and 2
    EXPECT_EQ(strided, (std::vector<float>{0.5f, 0, -4194304, 0}));
}

TEST(SampleConversion, ExpandingConversionsMayOverlayTheirSource) {
    const int values[] = {1, -1, 8388607, -8388608, 4660, -22136, 0, 77};
    const unsigned n = 8;
    std::vector<float> buffer(n);
    // The packed samples fill the first 24 of the buffer's 32 bytes. Float 0 covers bytes 0 to 3
    // and so the first byte of sample 1, which means a plain forward loop would destroy samples
    // before reading them. Going from the last element down, each float lies behind the samples
    // still to be read.
    auto* raw = reinterpret_cast<uint8_t*>(buffer.data());
    for (unsigned k = 0; k < n; ++k) {
        raw[3 * k] = uint8_t(values[k]);
        raw[3 * k + 1] = uint8_t(values[k] >> 8);
        raw[3 * k + 2] = uint8_t(values[k] >> 16);
    }
    Int24ToFloat(buffer.data(), 1, raw, 1, n, 2.0f);
    for (unsigned k = 0; k < n; ++k)
        EXPECT_EQ(buffer[k], 2.0f * values[k]) << k;

    std::vector<float> shorts(n);
    auto* s16 = reinterpret_cast<int16_t*>(shorts.data());
    // k is unsigned, so k = 0 wraps to 4294964296, which the narrowing to 16 bits turns back into
    // -3000.
    for (unsigned k = 0; k < n; ++k)
        s16[k] = int16_t(k * 1000 - 3000);
    Int16ToFloat(shorts.data(), 1, s16, 1, n, 0.5f);
    for (unsigned k = 0; k < n; ++k)
        EXPECT_EQ(shorts[k], 0.5f * (int(k) * 1000 - 3000)) << k;
}

TEST(SampleConversion, RoundingOfTheNarrowingConversions) {
    const float in[] = {1.9f, -1.9f, 2.5f, -2.5f, 3.5f, 0.5f};
    int16_t shorts[6];
    // Conversion to 16 bits cuts towards zero, so 1.9 gives 1 and -2.5 gives -2.
    FloatToInt16(shorts, 1, in, 1, 6, 1.0f);
    EXPECT_EQ(std::vector<int16_t>(shorts, shorts + 6), (std::vector<int16_t>{1, -1, 2, -2, 3, 0}));
    int ints[6];
    // Conversion to 32 bits rounds to nearest with ties to even: 2.5 gives 2, 3.5 gives 4 and 0.5
    // gives 0.
    FloatToInt32(ints, 1, in, 1, 6, 1.0f);
    EXPECT_EQ(std::vector<int>(ints, ints + 6), (std::vector<int>{2, -2, 2, -2, 4, 0}));
    // Values where adding 0.5 in float before cutting would go wrong: 8388609 + 0.5 becomes
    // 8388610. The tie 4194304.5 goes to the even 4194304.
    const float large[] = {16777216.0f, -3e8f, 8388609.0f, 4194304.5f};
    FloatToInt32(ints, 1, large, 1, 4, 1.0f);
    EXPECT_EQ(std::vector<int>(ints, ints + 4), (std::vector<int>{16777216, -300000000, 8388609, 4194304}));
    int strided[6] = {9, 9, 9, 9, 9, 9};
    // Reads in[0] and in[2] and writes slots 0 and 3: 1.9 * 2 = 3.8 rounds to 4, and 2.5 * 2 is 5.
    // The nines between must survive.
    FloatToInt32(strided, 3, in, 2, 2, 2.0f);
    EXPECT_EQ(std::vector<int>(strided, strided + 6), (std::vector<int>{4, 9, 9, 5, 9, 9}));
}

TEST(SampleConversion, IntegerToFloatKernels) {
    const int src[] = {-4, 10, 3, 7};
    std::vector<float> dst(4, 0.0f);
    Int32ToFloat(dst.data(), 2, src, 2, 2, 0.25f);
    EXPECT_EQ(dst, (std::vector<float>{-1, 0, 0.75f, 0}));
    const int16_t s16[] = {-32768, 32767};
    Int16ToFloat(dst.data(), 1, s16, 1, 2, 1.0f);
    EXPECT_EQ(dst[0], -32768.0f);
    EXPECT_EQ(dst[1], 32767.0f);

    int v[] = {2, 5, -6, 8};
    // The floats are written into the int slots themselves, hence the bit_cast to read them. Slot
    // 1 is skipped by step 2 and stays an int.
    Int32ToFloatIp(v, 2, 2, 1.5f);
    EXPECT_EQ(std::bit_cast<float>(v[0]), 3.0f);
    EXPECT_EQ(v[1], 5);
    EXPECT_EQ(std::bit_cast<float>(v[2]), -9.0f);
    int w[] = {2, -4};
    // Scale and offset come first here and the count and step last, unlike Int32ToFloatIp. Numbers
    // convert silently, so swapped arguments would still compile. 2 * 0.5 + 10 gives 11.
    I2FOffsetIp(w, 0.5f, 10.0f, 2, 1);
    EXPECT_EQ(std::bit_cast<float>(w[0]), 11.0f);
    EXPECT_EQ(std::bit_cast<float>(w[1]), 8.0f);
}

TEST(SampleConversion, AcCouplingCarriesItsStateAcrossBlocks) {
    std::vector<int> raw = {100, 100, 100, 100, 120, 80, 100, 100};
    std::vector<int> whole = raw;
    float state = 0;
    I2FAcFilterIp(whole.data(), 0.5f, 0.1f, 0.9f, &state, 8, 1);
    // The expected series subtracts the average after it has taken in the current sample: the
    // first x is 50, y becomes 5 and the output is 45.
    float y = 0;
    for (unsigned k = 0; k < 8; ++k) {
        float x = raw[k] * 0.5f;
        y = y * 0.9f + x * 0.1f;
        EXPECT_FLOAT_EQ(std::bit_cast<float>(whole[k]), x - y) << k;
    }
    EXPECT_FLOAT_EQ(state, y);
    // Cutting the signal after three samples must give the same bits as one pass, since the state
    // carries everything the filter remembers.
    std::vector<int> split = raw;
    float splitState = 0;
    I2FAcFilterIp(split.data(), 0.5f, 0.1f, 0.9f, &splitState, 3, 1);
    I2FAcFilterIp(split.data() + 3, 0.5f, 0.1f, 0.9f, &splitState, 5, 1);
    EXPECT_EQ(split, whole);
    // A count of 0 must leave the state as it was.
    float kept = 4;
    I2FAcFilterIp(split.data(), 1, 1, 1, &kept, 0, 1);
    EXPECT_EQ(kept, 4);
}

TEST(SampleConversion, FloatsOntoByteLevels) {
    // With 32 levels on 0 to 1 the top level is 31: 0.5 gives 15.5, a tie that goes to the even
    // 16, while 2 and -1 are clamped to 31 and 0.
    const float in[] = {0, 0.5f, 1, 2, -1};
    uint8_t out[5];
    Float2ByteVector(in, 5, 0, 1, out, 32, 1, 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 5), (std::vector<uint8_t>{0, 16, 31, 31, 0}));
    uint8_t strided[6] = {7, 7, 7, 7, 7, 7};
    Float2ByteVector(in, 3, 1, 1, strided, 32, 1, 2);  // low = high: zeros at the destination step
    EXPECT_EQ(std::vector<uint8_t>(strided, strided + 6), (std::vector<uint8_t>{0, 7, 0, 7, 0, 7}));
    uint8_t untouched[2] = {7, 7};
    // With zero levels there is nothing to map onto, and the destination must stay untouched.
    Float2ByteVector(in, 2, 0, 1, untouched, 0, 1, 1);
    EXPECT_EQ(untouched[0], 7);
}

TEST(SampleConversion, FloatsOntoPaletteEntries) {
    std::vector<uint32_t> palette(11);
    for (unsigned k = 0; k < 11; ++k)
        palette[k] = 0x100u + k;
    // With 11 entries on 0 to 10 each whole number is an index: 3.4 picks entry 3 and 3.6 entry 4.
    // Values outside are clamped to the ends, and NaN takes entry 0.
    const float in[] = {3.4f, 3.6f, -5, 50, std::numeric_limits<float>::quiet_NaN()};
    uint32_t out[5];
    Float2ColorVector(in, 5, 0, 10, out, palette.data(), 11, 1);
    EXPECT_EQ(std::vector<uint32_t>(out, out + 5), (std::vector<uint32_t>{0x103, 0x104, 0x100, 0x10A, 0x100}));
    // An empty range, with low equal to high, maps everything to entry 0.
    Float2ColorVector(in, 2, 4, 4, out, palette.data(), 11, 1);
    EXPECT_EQ(out[0], 0x100u);
    EXPECT_EQ(out[1], 0x100u);
    // A palette of one entry leaves index 0 as the only choice, whatever the value.
    Float2ColorVector(in, 2, 0, 10, out, palette.data() + 3, 1, 1);
    EXPECT_EQ(out[1], 0x103u);
}

// Ranges whose float scale overflows: one of 2^-130 (scale 10 * 2^130 or 31 * 2^130) and one
// wider than the largest float.
TEST(SampleConversion, RangesBeyondTheFloatScaleStillMapOntoAllLevels) {
    // tiny lies below the smallest normal float, 2^-126, so treating subnormals as zero would make
    // low and high equal. With an infinite scale, the 0 at the low end would turn into 0 *
    // infinity, which is NaN. Half of tiny must still reach 15.5, rounded to 16, or palette entry
    // 5.
    const float tiny = std::ldexp(1.0f, -130);
    const float narrow[] = {0, std::ldexp(1.0f, -131), tiny, 2 * tiny, std::numeric_limits<float>::quiet_NaN()};
    uint8_t bytes[5];
    Float2ByteVector(narrow, 5, 0, tiny, bytes, 32, 1, 1);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t>{0, 16, 31, 31, 0}));
    std::vector<uint32_t> palette(11);
    for (unsigned k = 0; k < 11; ++k)
        palette[k] = 0x100u + k;
    uint32_t out[5];
    Float2ColorVector(narrow, 5, 0, tiny, out, palette.data(), 11, 1);
    EXPECT_EQ(std::vector<uint32_t>(out, out + 5), (std::vector<uint32_t>{0x100, 0x105, 0x10A, 0x10A, 0x100}));
    // high - low is 6e38, which is infinite in float; dividing by it would send every value to
    // level 0. The middle value 0 must land on 16 of 31, or entry 5 of 10.
    const float big = 3e38f;
    const float wide[] = {-big, 0, big, -std::numeric_limits<float>::infinity()};
    Float2ColorVector(wide, 4, -big, big, out, palette.data(), 11, 1);
    EXPECT_EQ(std::vector<uint32_t>(out, out + 4), (std::vector<uint32_t>{0x100, 0x105, 0x10A, 0x100}));
    uint8_t strided[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    Float2ByteVector(wide, 4, -big, big, strided, 32, 1, 2);
    EXPECT_EQ(std::vector<uint8_t>(strided, strided + 8), (std::vector<uint8_t>{0, 7, 16, 7, 31, 7, 0, 7}));
}

TEST(SampleConversion, InterleaveSpreadsAChannelIntoAFrame) {
    const float channel[] = {1, 2, 3};
    std::vector<float> frame(6, 0.0f);
    // Writes one channel and leaves the other slots of the frame alone; swapping the two steps, as
    // below, takes the channel out again.
    Interleave(frame.data(), 2, channel, 1, 3);
    EXPECT_EQ(frame, (std::vector<float>{1, 0, 2, 0, 3, 0}));
    std::vector<float> back(3, 0.0f);
    Interleave(back.data(), 1, frame.data(), 2, 3);
    EXPECT_EQ(back, (std::vector<float>{1, 2, 3}));
    const int ints[] = {5, 6};
    int dst[4] = {0, 0, 0, 0};
    Interleave(dst, 3, ints, 1, 2);
    EXPECT_EQ(dst[3], 6);
}

namespace {

// Packs values as 24-bit samples, low byte first, placed step samples apart: byte 1 of value 2 at
// step 2 goes to 3 * 2 * 2 + 1 = 13. Gaps and the 16 bytes behind hold 0xAB, so a gap read as a
// sample gives a wrong value.
std::vector<uint8_t> PackInt24(const std::vector<int>& values, unsigned step) {
    std::vector<uint8_t> bytes(3 * values.size() * step + 16, 0xAB);
    for (size_t k = 0; k < values.size(); ++k)
        for (unsigned b = 0; b < 3; ++b)
            bytes[3 * k * step + b] = uint8_t(values[k] >> (8 * b));
    return bytes;
}

}  // namespace

// Long runs of 24-bit samples go through the eight-at-a-time path: into a separate buffer, and
// laid over their own source; the samples at the end and the bytes behind the source stay right.
TEST(SampleConversion, LongInt24RunsConvertEverySample) {
    for (unsigned n : {9u, 10u, 17u, 1000u, 1003u}) {
        SCOPED_TRACE(n);
        std::vector<int> values(n);
        // The unsigned product wraps, and its top 24 bits minus 8388608 cover the signed 24-bit
        // range from -8388608 to 8388607.
        for (unsigned k = 0; k < n; ++k)
            values[k] = int((k * 2654435761u) >> 8) - 8388608;
        // The last sample gets the most negative value, so the sign must also be right where a run
        // ends.
        values[n - 1] = -8388608;
        std::vector<uint8_t> bytes = PackInt24(values, 1);
        // One slot more than needed: it must keep its -1, which shows that the conversion stops at
        // n.
        std::vector<float> out(n + 1, -1.0f);
        Int24ToFloat(out.data(), 1, bytes.data(), 1, n, 0.5f);
        for (unsigned k = 0; k < n; ++k)
            ASSERT_EQ(out[k], 0.5f * float(values[k])) << k;
        EXPECT_EQ(out[n], -1.0f);

        // Source and destination start at the same address, so the conversion must not overwrite
        // samples it has yet to read, also when it takes several at once.
        std::vector<float> overlay(n + 4);
        std::memcpy(overlay.data(), bytes.data(), 3 * size_t(n));
        Int24ToFloat(overlay.data(), 1, reinterpret_cast<const uint8_t*>(overlay.data()), 1, n, 2.0f);
        for (unsigned k = 0; k < n; ++k)
            ASSERT_EQ(overlay[k], 2.0f * float(values[k])) << k;

        std::vector<uint8_t> spaced = PackInt24(values, 2);
        std::vector<float> strided(2 * n, -1.0f);
        Int24ToFloat(strided.data(), 2, spaced.data(), 2, n, 1.0f);
        for (unsigned k = 0; k < n; ++k) {
            ASSERT_EQ(strided[2 * k], float(values[k])) << k;
            ASSERT_EQ(strided[2 * k + 1], -1.0f) << k;
        }
    }
}

// Byte levels and palette entries of many values against the rule worked out element by element
// (clamp, scale, round half to even), at source and destination steps 1 and 2.
TEST(SampleConversion, LongRunsOntoLevelsAndPalettes) {
    const unsigned n = 203;
    // The values climb from -1.3 to about 4.0, and the first 203 alone reach about 1.35, so both
    // steps meet values clamped at either end.
    std::vector<float> values(2 * n);
    for (unsigned k = 0; k < 2 * n; ++k)
        values[k] = -1.3f + 0.0131f * float(k);
    // The NaN sits at an odd index and is met at step 1 only; the tie at 40 is met at both steps.
    values[7] = std::numeric_limits<float>::quiet_NaN();
    values[40] = 0.5f;  // 15.5 levels above low for 32 levels on [0, 1]: ties to 16
    std::vector<uint32_t> palette(32);
    for (unsigned k = 0; k < 32; ++k)
        palette[k] = 0x1000u + k;
    // The comparisons are written so that NaN fails the first one and becomes 0. nearbyint rounds
    // ties to even in the default rounding mode.
    auto rule = [](float v) {
        v = v > 0.0f ? v : 0.0f;
        v = v < 1.0f ? v : 1.0f;
        return int(std::nearbyint(31.0f * v));
    };
    for (unsigned step : {1u, 2u}) {
        SCOPED_TRACE(step);
        std::vector<uint8_t> bytes(2 * n, 0xEE);
        Float2ByteVector(values.data(), n, 0, 1, bytes.data(), 32, step, step);
        std::vector<uint32_t> colours(n, 0);
        // The palette form takes a source step only and writes its colours densely, so they are
        // indexed by k, while bytes are indexed by k * step.
        Float2ColorVector(values.data(), n, 0, 1, colours.data(), palette.data(), 32, step);
        for (unsigned k = 0; k < n; ++k) {
            int want = rule(values[size_t(k) * step]);
            ASSERT_EQ(bytes[size_t(k) * step], want) << k;
            if (step == 2) {
                ASSERT_EQ(bytes[2 * size_t(k) + 1], 0xEE) << k;
            }
            ASSERT_EQ(colours[k], palette[want]) << k;
        }
    }
}

namespace {

// Runs kernel(dst, dstStep, src, srcStep, n) on n source values spread at srcStep and checks each
// destination element against rule, and that the slots between the elements keep their filler.
template <class D, class S, class Kernel, class Rule>
void CheckStridedRuns(const std::vector<S>& values, D filler, Kernel kernel, Rule rule) {
    // Eight is one full group, 9 and 17 leave one element over, and 1 has no full group at all.
    for (unsigned n : {1u, 8u, 9u, 17u, 40u, 203u}) {
        for (unsigned dStep : {1u, 2u, 3u}) {
            for (unsigned sStep : {1u, 2u}) {
                SCOPED_TRACE("count " + std::to_string(n) + " steps " + std::to_string(dStep) + "/" +
                             std::to_string(sStep));
                // Slots between the source elements stay zero, so a kernel that reads with the
                // wrong step picks up zeros.
                std::vector<S> src(size_t(n) * sStep + 1);
                for (unsigned k = 0; k < n; ++k)
                    src[size_t(k) * sStep] = values[k % values.size()];
                std::vector<D> dst(size_t(n) * dStep + 1, filler);
                kernel(dst.data(), dStep, src.data(), sStep, n);
                for (size_t i = 0; i < dst.size(); ++i) {
                    // The extra slot at the end also sits on a multiple of dStep, so the second
                    // condition is needed: with n 8 and dStep 3, slot 24 gives 24 / 3 = 8 and must
                    // keep its filler.
                    if (i % dStep == 0 && i / dStep < n)
                        ASSERT_EQ(dst[i], rule(values[(i / dStep) % values.size()])) << i;
                    else
                        ASSERT_EQ(dst[i], filler) << i;
                }
            }
        }
    }
}

std::vector<float> MixedFloats() {
    std::vector<float> v;
    // 37 and 61 share no factor, so k * 37 % 61 takes each value from 0 to 60 once. k = 2 gives
    // (13 - 30) * 0.75 + 0.5 = -12.25, which a scale of 2 turns into the tie -24.5.
    for (int k = 0; k < 61; ++k)
        v.push_back(float(k * 37 % 61 - 30) * 0.75f + 0.25f * float(k % 3));  // halves and quarters: ties
    v[5] = 2.5f;
    v[6] = -2.5f;
    v[7] = 1e7f;  // beyond 2^23: already whole
    v[8] = -0.0f;
    return v;
}

std::vector<int> MixedInts() {
    std::vector<int> v;
    // The product wraps at 32 bits and scatters the values over positive and negative ints; the
    // two limits are then set by hand.
    for (unsigned k = 0; k < 61; ++k)
        v.push_back(int(k * 2654435761u));
    v[3] = std::numeric_limits<int>::min();
    v[4] = std::numeric_limits<int>::max();
    return v;
}

}  // namespace

// Long runs at every pair of steps (whole-vector loops at steps 1 and 2, single elements beyond)
// give each element its own rule and leave the slots between the elements alone.
TEST(SampleConversion, LongRunsAtEveryStepPairFollowTheElementRule) {
    const std::vector<float> floats = MixedFloats();
    const std::vector<int> ints = MixedInts();
    // The upper halves of the ints serve as shorts, so the int limits at 3 and 4 become -32768 and
    // 32767.
    std::vector<int16_t> shorts;
    for (int v : ints)
        shorts.push_back(int16_t(v >> 16));
    shorts[0] = -32768;

    CheckStridedRuns(
        floats, -9.0f,
        [](float* d, unsigned ds, const float* s, unsigned ss, unsigned n) { Interleave(d, ds, s, ss, n); },
        [](float v) { return v; });
    CheckStridedRuns(
        ints, 77, [](int* d, unsigned ds, const int* s, unsigned ss, unsigned n) { Interleave(d, ds, s, ss, n); },
        [](int v) { return v; });
    CheckStridedRuns(
        ints, -9.0f,
        [](float* d, unsigned ds, const int* s, unsigned ss, unsigned n) { Int32ToFloat(d, ds, s, ss, n, 0.001f); },
        [](int v) { return float(v) * 0.001f; });
    CheckStridedRuns(
        floats, 77,
        [](int* d, unsigned ds, const float* s, unsigned ss, unsigned n) { FloatToInt32(d, ds, s, ss, n, 2.0f); },
        [](float v) { return int(std::nearbyint(v * 2.0f)); });
    CheckStridedRuns(
        shorts, -9.0f,
        [](float* d, unsigned ds, const int16_t* s, unsigned ss, unsigned n) { Int16ToFloat(d, ds, s, ss, n, 0.5f); },
        [](int16_t v) { return float(v) * 0.5f; });
    // 1e7 * 10 does not fit 16 bits, so that entry is replaced by one that lands on the lower
    // limit: -3276.8 * 10 is -32768.
    std::vector<float> inShortRange = floats;
    inShortRange[7] = -3276.8f;
    CheckStridedRuns(
        inShortRange, int16_t(77),
        [](int16_t* d, unsigned ds, const float* s, unsigned ss, unsigned n) { FloatToInt16(d, ds, s, ss, n, 10.0f); },
        [](float v) { return int16_t(std::trunc(v * 10.0f)); });
}

// The in-place integer conversions at steps 1 to 3 on long runs.
TEST(SampleConversion, LongInPlaceIntegerRunsBecomeFloats) {
    const std::vector<int> ints = MixedInts();
    for (unsigned n : {1u, 9u, 17u, 203u}) {
        for (unsigned step : {1u, 2u, 3u}) {
            SCOPED_TRACE("count " + std::to_string(n) + " step " + std::to_string(step));
            std::vector<int> plain(size_t(n) * step + 1, 77);
            for (unsigned k = 0; k < n; ++k)
                plain[size_t(k) * step] = ints[k % ints.size()];
            // Both kernels overwrite their input, so each gets a copy, and plain keeps the ints
            // from which the expected floats are worked out. Scaling by 0.25 is exact in float, so
            // the product adds no rounding before the offset.
            std::vector<int> scaled = plain, offset = plain;
            Int32ToFloatIp(scaled.data(), n, step, 0.25f);
            I2FOffsetIp(offset.data(), 0.25f, -3.5f, n, step);
            for (size_t i = 0; i < plain.size(); ++i) {
                if (i % step == 0 && i / step < n) {
                    ASSERT_EQ(std::bit_cast<float>(scaled[i]), float(plain[i]) * 0.25f) << i;
                    ASSERT_EQ(std::bit_cast<float>(offset[i]), float(plain[i]) * 0.25f - 3.5f) << i;
                } else {
                    ASSERT_EQ(scaled[i], 77) << i;
                    ASSERT_EQ(offset[i], 77) << i;
                }
            }
        }
    }
}

// Copying one channel of an interleaved buffer onto the other, in both directions.
TEST(SampleConversion, InterleaveBetweenTheChannelsOfOneBuffer) {
    const unsigned n = 100;
    std::vector<float> frames(2 * n);
    for (unsigned k = 0; k < 2 * n; ++k)
        frames[k] = float(k);
    // The ranges overlap, yet source and destination share no element: one uses the even slots,
    // the other the odd ones. After the first call slots 6 and 7 both hold 6, after the second
    // both hold 7, so the source channel must come through unchanged.
    std::vector<float> left = frames, right = frames;
    Interleave(left.data() + 1, 2, left.data(), 2, n);
    Interleave(right.data(), 2, right.data() + 1, 2, n);
    for (unsigned k = 0; k < n; ++k) {
        ASSERT_EQ(left[2 * k], float(2 * k)) << k;
        ASSERT_EQ(left[2 * k + 1], float(2 * k)) << k;
        ASSERT_EQ(right[2 * k], float(2 * k + 1)) << k;
        ASSERT_EQ(right[2 * k + 1], float(2 * k + 1)) << k;
    }
}

TEST(SampleConversion, ByteCodesRoundHalfUpWithoutFloatRounding) {
    // The archive's codes as its format defines them: t in float, t + 0.5 in double, cut.
    auto rule = [](float x, float low, float inverse) {
        const float t = (x - low) * inverse * 255.0f;
        const double q = double(t) + 0.5;
        return q >= 255.0 ? 255 : q > 0.0 ? int(unsigned(q)) : 0;
    };
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1e-30f,
                                 -1e-30f,
                                 -1.0f,
                                 2.0f,
                                 1e30f,
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
    // Around every half step, a few units in the last place on either side: there t + 0.5 in
    // float would round up where the double sum does not.
    for (int k = -1; k <= 256; ++k) {
        float x = (float(k) + 0.5f) / 255.0f;
        for (int i = 0; i < 20; ++i)
            x = std::nextafter(x, -1.0f);
        for (int i = 0; i < 40; ++i, x = std::nextafter(x, 2.0f))
            values.push_back(x);
    }
    values.push_back(0.5f / 255.0f);
    // The second pair maps -0.25 to 1 onto the full range. With inverse 0, t is zero or, for
    // infinities and NaN, NaN, so every code is 0.
    for (auto [low, inverse] : {std::pair{0.0f, 1.0f}, std::pair{-0.25f, 0.8f}, std::pair{0.0f, 0.0f}}) {
        SCOPED_TRACE(low);
        // Whole runs (eight at a time and the rest) and one value at a time.
        std::vector<uint8_t> run(values.size(), 0xEE);
        FloatToByteCodes(run.data(), values.data(), unsigned(values.size()), low, inverse);
        for (size_t k = 0; k < values.size(); ++k) {
            uint8_t single = 0xEE;
            FloatToByteCodes(&single, &values[k], 1, low, inverse);
            const int want = rule(values[k], low, inverse);
            ASSERT_EQ(run[k], want) << k << " x=" << values[k];
            ASSERT_EQ(single, want) << k << " x=" << values[k];
        }
    }
    // The loop above really meets a float sum that rounds: 0.49999997 + 0.5 is 1 in float.
    EXPECT_EQ(0.49999997f + 0.5f, 1.0f);
    uint8_t code = 0xEE;
    // Dividing by 255 and multiplying back may shift t slightly, so the wanted code comes from the
    // rule and is not written as a number.
    const float x = 0.49999997f / 255.0f;
    FloatToByteCodes(&code, &x, 1, 0.0f, 1.0f);
    EXPECT_EQ(code, rule(x, 0.0f, 1.0f));
}
