// Pulse lists and hop lists: completion, averages, gap correction, queries and stored form.

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/FueGroeHop.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sibranttest;

namespace {

// Pulses ending at samples 100 and 600 of a block of 1000 (values 800 and 820).
CDzPulsListe ExampleBlock() {
    CDzPulsListe list;
    list.SetEmpty();
    list.AddEntry(100, 800.0f);
    list.AddEntry(500, 820.0f);
    list.CompletePulsList(400);
    return list;
}

}  // namespace

TEST(DzPulsListe, BlockWithTailGetsFillerAndPositions) {
    CDzPulsListe const list = ExampleBlock();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].NrSamples(), 100u);
    EXPECT_EQ(list[1].NrSamples(), 500u);
    EXPECT_EQ(list[2].NrSamples(), 400u);
    EXPECT_TRUE(list[2].IsFiller());
    // The filler repeats the last value but is not counted as a real pulse.
    EXPECT_FLOAT_EQ(list[2].Value(), 820.0f);
    EXPECT_EQ(list[0].SamplePos(), 0u);
    EXPECT_EQ(list[1].SamplePos(), 100u);
    EXPECT_EQ(list[2].SamplePos(), 600u);
    EXPECT_EQ(list.NrRealPulses(), 2u);
    EXPECT_FALSE(list.LastPulsUsable());
    EXPECT_EQ(list.FindSampleForPuls(1u), 599u);
    EXPECT_EQ(list.FindSampleForPuls(99u), 999u);  // limited to the last entry

    unsigned int index = 0;
    unsigned int remaining = 0;
    // Sample 150 lies in the second entry, 100 to 599, with 600 - 150 = 450 samples left including
    // itself.
    auto found = list.FindPulsForSample(150, &index, &remaining);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(remaining, 450u);
    EXPECT_EQ(found->NrSamples(), 500u);
    // Sample 1000 is the first one past the block: the search returns end() and the index equals
    // the size. Sample2Idx clamps to the last entry instead.
    EXPECT_EQ(list.FindPulsForSample(1000, &index, nullptr), list.entries().end());
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(list.Sample2Idx(650), 2);
    EXPECT_EQ(list.Sample2Idx(5000), 2);
}

TEST(DzPulsListe, BlockEndingOnPulseHasNoFiller) {
    CDzPulsListe list;
    list.AddEntry(100, 100.0f);
    list.CompletePulsList(0);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.LastPulsUsable());
    EXPECT_EQ(list.TailState(), 0);
}

TEST(DzPulsListe, EmptyBlocksCarryLastValueUpToLimit) {
    CDzPulsListe list;
    list.AddEntry(10, 500.0f);
    list.CompletePulsList(0);
    for (int block = 1; block <= 260; ++block) {
        // SetEmpty keeps the last value, so a block without pulses is closed with a filler of 500.
        // After 256 such blocks in a row the value falls to 0.
        list.SetEmpty();
        list.CompletePulsList(100);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_FLOAT_EQ(list[0].Value(), block <= 256 ? 500.0f : 0.0f) << "block " << block;
    }
}

TEST(DzPulsListe, AveragesAndSpeeds) {
    CDzPulsListe list = ExampleBlock();
    // (800 + 820 + 820) / 3 samples per revolution at 48 kHz.
    float const mean = list.CalcAverPulsF(48000.0f);
    EXPECT_FLOAT_EQ(list.AverPulsT(), 2440.0f / 3.0f);
    EXPECT_FLOAT_EQ(mean, 48000.0f / (2440.0f / 3.0f));
    // Values are samples per revolution, so 48000 / value is revolutions per second and the factor
    // 60 gives revolutions per minute. The first pulse alone gives 48000 / 800 = 60.
    EXPECT_FLOAT_EQ(list.AverSpeed(), 60.0f * mean);
    EXPECT_EQ(list.BlockLength(), 1000u);
    EXPECT_FLOAT_EQ(list.BlockTime(), 1000.0f / 48000.0f);
    EXPECT_FLOAT_EQ(list.PulsSpeed(0u), 60.0f);
    EXPECT_FLOAT_EQ(list.LocalRevTime(150, 10), 820.0f);
    // The window counts by overlap: 100 samples at 800 and 100 at 820 average to 810. The window
    // at 150 lies within one pulse, and one past the end falls back to the list's mean.
    EXPECT_FLOAT_EQ(list.LocalRevTime(0, 200), 810.0f);
    EXPECT_FLOAT_EQ(list.LocalRevTime(5000, 10), list.AverPulsT());
    EXPECT_FLOAT_EQ(list.LocalSpeed(0, 200), 48000.0f / 810.0f);
    EXPECT_FLOAT_EQ(list.LocalMaxSpeed(0, 200), 48000.0f / 820.0f);
    EXPECT_TRUE(list.IsRealSpeedList());

    CDzPulsListe empty;
    EXPECT_EQ(empty.LocalSpeed(0, 10), 0.0f);
    EXPECT_EQ(empty.LocalMaxSpeed(0, 10), 0.0f);
    EXPECT_EQ(empty.PulsSpeed(0u), 0.0f);
    EXPECT_EQ(empty.FindSampleForPuls(0u), 0u);
}

TEST(DzPulsListe, StandstillBelowOneRevolutionPerMinute) {
    CDzPulsListe list;
    // 60 * 50000 / 3000001 is just below 1 revolution per minute. Such a value counts as
    // standstill: it is replaced by the largest float and the speed becomes exactly 0.
    list.AddEntry(2000, 3000001.0f).SetFiller(true);
    list.CompletePulsList(0);
    EXPECT_EQ(list.CalcAverPulsF(50000.0f), 0.0f);
    EXPECT_EQ(list[0].Value(), std::numeric_limits<float>::max());
    EXPECT_EQ(list.AverPulsT(), std::numeric_limits<float>::max());
    // 5 * 50000 / 2000 = 125 blocks, so the limit depends on the time base and the block length.
    EXPECT_EQ(list.EmptyBlockLimit(), 126u);  // 5 s of 2000-sample blocks, plus one
}

TEST(DzPulsListe, TimeBaseOfZeroGivesNoSpeed) {
    CDzPulsListe list = ExampleBlock();
    EXPECT_EQ(list.CalcAverPulsF(0.0f), 0.0f);
    EXPECT_EQ(list.PulsSpeed(0u), 0.0f);
}

TEST(DzPulsListe, GapCorrectionFindsFactorAndReports) {
    ReportCatcher reports;
    CDzPulsListe list;
    list.SetSignalId(4);
    // A factor of 0 asks the list to find it. The third value is twice its neighbours, so the
    // factor is 1 / 2, the value becomes 200 * 0.5 = 100, and the message names the inverse, 2.00.
    list.ActivatePulsGapCorrection(true, 0.0f);
    for (float v : {100.0f, 100.0f, 200.0f, 100.0f, 100.0f})
        list.AddEntry(10, v);
    list.CompletePulsList(5);
    list.CalcAverPulsF(1000.0f);
    EXPECT_FLOAT_EQ(list[2].Value(), 100.0f);
    EXPECT_TRUE(list[2].IsGapCorrected());
    EXPECT_FALSE(list[1].IsGapCorrected());
    EXPECT_FLOAT_EQ(list.PulseGapFactor(), 0.5f);
    ASSERT_EQ(reports.reports().size(), 1u);
    EXPECT_EQ(reports.reports()[0].category, PrWin::CatInternal);
    EXPECT_EQ(reports.reports()[0].text, L"Speed detection for signal [4] calculated puls gap rel. lenght  2.00\n");
}

TEST(DzPulsListe, GapCorrectionLeavesShortListsAndFactorOne) {
    CDzPulsListe list;
    // A given factor of 1 leaves the gap of 300 as it is, although the correction is active.
    list.ActivatePulsGapCorrection(true, 1.0f);
    for (float v : {100.0f, 100.0f, 300.0f, 100.0f, 100.0f})
        list.AddEntry(10, v);
    list.CompletePulsList(0);
    list.CalcAverPulsF(1000.0f);
    EXPECT_FLOAT_EQ(list[2].Value(), 300.0f);

    CDzPulsListe shortList;
    shortList.ActivatePulsGapCorrection(true, 0.0f);
    // Three pulses are too few for the gap search, so 300 stays.
    for (float v : {100.0f, 300.0f, 100.0f})
        shortList.AddEntry(10, v);
    shortList.CompletePulsList(0);
    shortList.CalcAverPulsF(1000.0f);
    EXPECT_FLOAT_EQ(shortList[1].Value(), 300.0f);
}

TEST(DzPulsListe, StoredFormMatchesGoldenBytesAndCutsFail) {
    CDzPulsListe list;
    list.SetSignalId(7);
    list.AddEntry(100, 800.0f);
    list.AddEntry(500, 820.0f).SetHiFlank(false);
    list[1].SetGapCorrected(true);
    list.CompletePulsList(400);
    list.CalcAverPulsF(48000.0f);
    list.SetAssociatedList(5);
    list.ReverseFactor(-3.0f);
    std::vector<uint8_t> const golden = Golden("pulse_list.bin");
    // A 36-byte head is followed by 16 bytes for each of the three entries, 84 in total.
    ASSERT_EQ(golden.size(), 36u + 16u * 3u);
    CDzPulsListe read;
    ASSERT_EQ(read.read(golden.data(), golden.size()), static_cast<int>(golden.size()));
    // 12.5 comes from the image. The entries themselves would average 48000 / 813.3 = 59, so the
    // stored value is not recalculated on reading.
    EXPECT_FLOAT_EQ(read.MeanValue(), 12.5f);
    EXPECT_EQ(read.AssociatedListId(), 5);
    EXPECT_EQ(read.TailState(), 1);
    EXPECT_EQ(read.ReverseFactor(), -1.0f);
    EXPECT_EQ(read.entries(), list.entries());
    EXPECT_EQ(read.SignalId(), 7);
    EXPECT_FLOAT_EQ(read.AverPulsT(), list.AverPulsT());
    EXPECT_EQ(Bytes(read), golden);
    ExpectImageReadsBackAndCutsFail<CDzPulsListe>(golden);
    EXPECT_EQ(MarshalingYard::ID<CDzPulsListe>::id(), 0x4C507A44u);
}

TEST(DzPulsListe, CutImageLeavesListUnchanged) {
    CDzPulsListe list = ExampleBlock();
    std::vector<uint8_t> image = Bytes(list);
    image[16] = 0xFF;  // a count far beyond the image
    CDzPulsListe target = ExampleBlock();
    // A count that does not fit the 84 bytes must fail with -1 and leave the old entries in place,
    // so that a caller can go on using the target.
    EXPECT_EQ(target.read(image.data(), image.size()), -1);
    EXPECT_EQ(target.entries(), list.entries());
}

TEST(DzPulsListe, ResetTailStateTwoSurvivesRoundTrip) {
    CDzPulsListe list = ExampleBlock();
    list.SetAssociatedList(5);
    list.Reset();
    list.SetAssociatedList(5);
    CDzPulsListe read;
    std::vector<uint8_t> const image = Bytes(list);
    read.read(image.data());
    EXPECT_EQ(read.TailState(), 2);
    EXPECT_EQ(read.AssociatedListId(), 5);
}

TEST(DzPulsListe, CopiesAndHopConversion) {
    CDzPulsListe list = ExampleBlock();
    list.SetSignalId(3);
    CDzPulsListe copy(list);
    EXPECT_EQ(copy.entries(), list.entries());
    EXPECT_EQ(copy.SignalId(), 3);
    // Copy construction gives tail state 2, while CopyPulsList below gives 1 and leaves the
    // target's signal id alone.
    EXPECT_EQ(copy.TailState(), 2);

    CDzPulsListe partial;
    partial.SetSignalId(9);
    partial.CopyPulsList(list);
    EXPECT_EQ(partial.SignalId(), 9);
    EXPECT_EQ(partial.entries(), list.entries());
    EXPECT_EQ(partial.TailState(), 1);

    CFueGroeHopListe hops;
    hops.SetSignalId(11);
    hops.AddEntry(100, 1.0f);
    hops.AddEntry(300, 3.0f);
    CDzPulsListe fromHops;
    // Hops become pulses one to one, with the signal id taken along. The result is not a speed
    // list, since its values are control values and not times per revolution.
    fromHops.CopyFueGroeHopList(hops);
    ASSERT_EQ(fromHops.size(), 2u);
    EXPECT_EQ(fromHops[1].NrSamples(), 300u);
    EXPECT_EQ(fromHops.LastPulseValue(), 3.0f);
    EXPECT_EQ(fromHops.SignalId(), 11);
    EXPECT_TRUE(fromHops.LastPulsUsable());
    EXPECT_FALSE(fromHops.IsRealSpeedList());
}
