// The speed box's code words: sub-sample pulse times with latency, entries every n pulses, the
// carry across blocks, error bits, the counter tick by sample rate, the bounded pulse-time buffer
// and words cut mid-stream.

#include "speed-and-resampling/QrtSpeedDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kValid = 0x80u;
constexpr uint32_t kError = 0x40u;
constexpr uint32_t kPulse = 0x20u;

uint32_t QrtPulseWord(unsigned ticks) { return kValid | kPulse | (ticks << 8); }

// A decoder for blocks of n samples at the rate with the given pulses per revolution and entry.
CQrtSpeedDecoder QrtDecoder(unsigned n, float rate, int pulsesPerRev, int pulsesPerEntry, float latency = -1.0f) {
    CQrtSpeedDecoder decoder;
    decoder.SetPulsesPerRev(pulsesPerRev);
    decoder.SetPulsesPerEntry(pulsesPerEntry);
    decoder.SetResolution(0);
    decoder.Restart(n, rate, latency, 20);
    return decoder;
}

TEST(QrtSpeedDecoder, PulseTimeIsSampleTickPositionAndLatency) {
    CQrtSpeedDecoder decoder = QrtDecoder(100, 50000.0f, 1, 1);
    EXPECT_FLOAT_EQ(decoder.Latency(), 29.6f) << "no latency known";
    std::vector<uint32_t> words(100, kValid);
    words[10] = QrtPulseWord(128);
    ASSERT_TRUE(decoder.Decode(words.data(), words.size(), 1, 100));
    CDzPulsListe const& list = decoder.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].NrSamples(), 40u);
    EXPECT_NEAR(list[0].Value(), 40.1f, 1e-4f) << "10.5 + 29.6";
    EXPECT_TRUE(list[1].IsFiller());
    EXPECT_EQ(list[0].NrSamples() + list[1].NrSamples(), 100u);
}

TEST(QrtSpeedDecoder, CounterTickBySampleRate) {
    struct Row {
        unsigned rate;
        double tick;
    } const rows[] = {{50000, 7.8125e-8}, {100000, 7.8125e-8}, {48000, 8.138021e-8}, {96000, 8.138021e-8},
                      {25000, 1.5625e-7}, {12500, 1.5625e-7},  {24000, 1.6276e-7},   {12000, 1.6276e-7},
                      {51200, 7.8125e-8}, {0, 7.8125e-8}};
    for (Row const& row : rows)
        EXPECT_DOUBLE_EQ(CQrtSpeedDecoder::TickSeconds(row.rate), row.tick) << row.rate;
    // 96 kHz takes the 48 kHz tick: 128 ticks are one whole sample there.
    CQrtSpeedDecoder decoder = QrtDecoder(100, 96000.0f, 1, 1, 0.0f);
    std::vector<uint32_t> words(100, kValid);
    words[20] = QrtPulseWord(128);
    ASSERT_TRUE(decoder.Decode(words.data(), words.size(), 1, 100));
    EXPECT_NEAR(decoder.List()[0].Value(), 21.0f, 1e-3f);
}

// Pulses of a 60-pulse wheel at 3000 rpm and 50 kHz, coded with their tick positions: with one
// entry every fourth pulse, each entry is 60 times the mean pulse distance of its four pulses.
TEST(QrtSpeedDecoder, EntryEveryNPulsesFromKnownPulseTimes) {
    unsigned const n = 1000;
    CQrtSpeedDecoder decoder = QrtDecoder(n, 50000.0f, 60, 4);
    double const distance = 50000.0 / (50.0 * 60.0);  // 16.667 samples
    std::vector<uint32_t> words(3 * n, kValid);
    for (double t = 3.3; t < static_cast<double>(words.size()); t += distance) {
        auto const i = static_cast<size_t>(t);
        words[i] = QrtPulseWord(static_cast<unsigned>((t - static_cast<double>(i)) * 256.0));
    }
    std::vector<float> values;
    for (unsigned block = 0; block < 3; ++block) {
        ASSERT_TRUE(decoder.Decode(words.data() + block * n, n, 1, n));
        CDzPulsListe& list = decoder.List();
        unsigned covered = 0;
        for (PulsEntry const& e : list.entries()) {
            covered += e.NrSamples();
            if (!e.IsFiller())
                values.push_back(e.Value());
        }
        EXPECT_EQ(covered, n) << "block " << block;
        if (block > 0) {
            EXPECT_NEAR(list.CalcAverPulsF(50000.0f), 50.0f, 0.1f);
        }
    }
    // The first entry also spans the time from the restart to the first pulse.
    ASSERT_GT(values.size(), 40u);
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_NEAR(values[i], 60.0 * distance, 60.0 / 256.0 + 1e-3) << "entry " << i;
}

// A pulse whose corrected time falls at or after the block end is used in the next block.
TEST(QrtSpeedDecoder, LatePulseCarriesToTheNextBlock) {
    CQrtSpeedDecoder decoder = QrtDecoder(100, 50000.0f, 1, 1);
    std::vector<uint32_t> words(100, kValid);
    words[80] = QrtPulseWord(0);
    ASSERT_TRUE(decoder.Decode(words.data(), words.size(), 1, 100));
    ASSERT_EQ(decoder.List().size(), 1u);
    EXPECT_TRUE(decoder.List()[0].IsFiller());
    EXPECT_EQ(decoder.List()[0].NrSamples(), 100u);
    EXPECT_EQ(decoder.Pending(), 1u);
    std::vector<uint32_t> quiet(100, kValid);
    ASSERT_TRUE(decoder.Decode(quiet.data(), quiet.size(), 1, 100));
    ASSERT_EQ(decoder.List().size(), 2u);
    EXPECT_EQ(decoder.List()[0].NrSamples(), 9u) << "109.6 - 100";
    EXPECT_NEAR(decoder.List()[0].Value(), 109.6f, 1e-3f);
    EXPECT_EQ(decoder.Pending(), 0u);
}

// Words without bit 7 never count, as pulses or as errors; an error bit is reported once, counted
// every time, and its word still decoded.
TEST(QrtSpeedDecoder, ValidBitAndErrorBits) {
    CQrtSpeedDecoder decoder = QrtDecoder(100, 50000.0f, 1, 1, 0.0f);
    int told = 0;
    decoder.OnFirstError([&] { ++told; });
    std::vector<uint32_t> words(100, 0u);
    words[5] = kPulse | kError | (7u << 8);
    words[10] = kValid | kError | kPulse;
    words[20] = kValid | kError;
    words[30] = kValid | kError;
    ASSERT_TRUE(decoder.Decode(words.data(), words.size(), 1, 100));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(decoder.ErrorBits(), 3);
    ASSERT_EQ(decoder.List().size(), 2u);
    EXPECT_EQ(decoder.List()[0].NrSamples(), 10u);
    EXPECT_EQ(decoder.TakeErrorBits(), 3);
    EXPECT_EQ(decoder.ErrorBits(), 0);
    // After the count was taken, the next error is the first again.
    ASSERT_TRUE(decoder.Decode(words.data(), words.size(), 1, 100));
    EXPECT_EQ(told, 2);
}

TEST(QrtSpeedDecoder, LowOrHighWordAndStride) {
    CQrtSpeedDecoder decoder = QrtDecoder(50, 50000.0f, 1, 1, 0.0f);
    // Two channels interleaved; the coded channel is the second, its code in the high half.
    std::vector<uint32_t> words(100, kValid << 16);
    words[2 * 12 + 1] = QrtPulseWord(0) << 16 | QrtPulseWord(0);
    words[2 * 30] = QrtPulseWord(0) << 16;
    decoder.SetLowWord(false);
    ASSERT_TRUE(decoder.Decode(words.data() + 1, words.size() - 1, 2, 50));
    ASSERT_EQ(decoder.List().size(), 2u);
    EXPECT_EQ(decoder.List()[0].NrSamples(), 12u);
    decoder.SetLowWord(true);
    ASSERT_TRUE(decoder.Decode(words.data() + 1, words.size() - 1, 2, 50));
    EXPECT_EQ(decoder.List().NrRealPulses(), 1u);
}

// More pulses than the buffer holds: the buffer keeps its size and the rest are counted.
TEST(QrtSpeedDecoder, PulseTimeBufferStaysBounded) {
    unsigned const n = 8;
    CQrtSpeedDecoder decoder = QrtDecoder(n, 50000.0f, 1, 1);
    std::vector<uint32_t> words(n, QrtPulseWord(0));
    for (int block = 0; block < 20; ++block) {
        ASSERT_TRUE(decoder.Decode(words.data(), words.size(), 1, n));
        EXPECT_LE(decoder.Pending(), decoder.BufferCapacity());
        unsigned covered = 0;
        for (PulsEntry const& e : decoder.List().entries())
            covered += e.NrSamples();
        EXPECT_EQ(covered, n);
    }
    EXPECT_EQ(decoder.BufferCapacity(), 2u * n + 1u);
    EXPECT_GT(decoder.DroppedPulses(), 0u);
    // A restart only ever grows the buffer.
    decoder.Restart(n / 2, 50000.0f, 0.0f, 1);
    EXPECT_EQ(decoder.BufferCapacity(), 2u * n + 1u);
    decoder.Restart(3 * n, 50000.0f, 0.0f, 1);
    EXPECT_EQ(decoder.BufferCapacity(), 6u * n + 1u);
    decoder.Restart(n, 50000.0f, 0.0f, 1);
    EXPECT_EQ(decoder.BufferCapacity(), 6u * n + 1u);
}

// At 96 kHz a sample is 128 ticks: larger positions would put a pulse after the next sample's.
// Time never runs back, and the list still covers the block.
TEST(QrtSpeedDecoder, PositionsBeyondOneSampleKeepTimeMonotonic) {
    CQrtSpeedDecoder decoder = QrtDecoder(8, 96000.0f, 1, 1, 0.0f);
    std::vector<uint32_t> words(8, QrtPulseWord(255));
    words[3] = QrtPulseWord(0);
    for (int block = 0; block < 3; ++block) {
        ASSERT_TRUE(decoder.Decode(words.data(), words.size(), 1, 8));
        unsigned covered = 0;
        for (PulsEntry const& e : decoder.List().entries()) {
            covered += e.NrSamples();
            EXPECT_GE(e.Value(), 0.0f);
        }
        EXPECT_EQ(covered, 8u) << "block " << block;
    }
}

// Words that do not cover the block, an empty block, or no words: no list, no crash.
TEST(QrtSpeedDecoder, CutWordsGiveNoList) {
    CQrtSpeedDecoder decoder = QrtDecoder(100, 50000.0f, 1, 1);
    std::vector<uint32_t> words(100, QrtPulseWord(0));
    EXPECT_FALSE(decoder.Decode(words.data(), 99, 1, 100));
    EXPECT_TRUE(decoder.List().empty());
    EXPECT_FALSE(decoder.Decode(words.data(), 100, 2, 100));
    EXPECT_FALSE(decoder.Decode(nullptr, 100, 1, 100));
    EXPECT_FALSE(decoder.Decode(words.data(), 100, 1, 0));
    EXPECT_EQ(decoder.Pending(), 0u);
    // A block without pulses gives a list that covers it.
    std::vector<uint32_t> quiet(100, kValid);
    ASSERT_TRUE(decoder.Decode(quiet.data(), quiet.size(), 1, 100));
    ASSERT_EQ(decoder.List().size(), 1u);
    EXPECT_EQ(decoder.List()[0].NrSamples(), 100u);
}

}  // namespace
