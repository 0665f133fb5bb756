// Control-value hop lists, the display's settings record and the averaging factors.

#include "Sibrant/DzPLExpAverFacGenerator.h"
#include "Sibrant/FueGroeHop.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sibranttest;

TEST(FueGroeHopListe, ClosingAddsWeightedMeanAndClosingHop) {
    CFueGroeHopListe list;
    list.AddEntry(100, 1.0f);
    list.AddEntry(300, 3.0f);
    // The hops cover 400 samples, so closing at 1000 adds one of 600 with the last value. The mean
    // leaves that one out: (100 * 1 + 300 * 3) / 400 = 2.5; with the closing hop it would be 2.8.
    list.ListeAbschliessen(1000);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].SamplePos(), 0u);
    EXPECT_EQ(list[1].SamplePos(), 100u);
    EXPECT_EQ(list[2].SamplePos(), 400u);
    EXPECT_EQ(list[2].NrSamples(), 600u);
    EXPECT_EQ(list[2].Value(), 3.0f);
    EXPECT_FLOAT_EQ(list.MeanValue(), 2.5f);
    EXPECT_EQ(list.WertBei(50), 1.0f);
    EXPECT_EQ(list.WertBei(5000), 3.0f);

    CFueGroeHopListe more;
    more.AddEntry(100, 1.0f);
    more.AddEntry(50, 2.0f);
    // Appended positions are shifted by the 1000 samples already covered.
    list += more;
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[3].SamplePos(), 1000u);
    EXPECT_EQ(list[4].SamplePos(), 1100u);
    EXPECT_EQ(list.LastValue(), 2.0f);

    list.Anhaengen(list);  // appending itself doubles the hops
    EXPECT_EQ(list.size(), 10u);
    // The copy starts at 1150, so its last hop lies at 1150 + 1100 = 2250. The source grows during
    // the call, and ten hops show that just the five original ones are taken.
    EXPECT_EQ(list[9].SamplePos(), 2250u);

    // Taking a section replaces the ten hops instead of adding to them.
    list.NimmAusschnitt(more, 0, 10);
    EXPECT_TRUE(list.empty());
}

TEST(FueGroeHopListe, EmptyListClosesOnLastValue) {
    CFueGroeHopListe list;
    list.AddEntry(10, 4.0f);
    list.Reset();
    // Reset drops the hops but keeps the last value, which serves as the mean; closing at 0 adds
    // no hop.
    list.ListeAbschliessen(0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.MeanValue(), 4.0f);
    EXPECT_EQ(list.WertBei(3), 0.0f);
}

TEST(FueGroeHopListe, HopsMergeByWeight) {
    CFueGroeHop hop(2.0f, 100);
    hop.SetSamplePos(7);
    // Weighted by length: (100 * 2 + 300 * 4) / 400 = 3.5. The position stays that of the left
    // hop, and two hops without samples must give 0, not 0 / 0.
    hop += CFueGroeHop(4.0f, 300);
    EXPECT_FLOAT_EQ(hop.Value(), 3.5f);
    EXPECT_EQ(hop.NrSamples(), 400u);
    EXPECT_EQ(hop.SamplePos(), 7u);
    CFueGroeHop none;
    none += CFueGroeHop();
    EXPECT_EQ(none.Value(), 0.0f);
}

TEST(FueGroeHopListe, StoredFormMatchesGoldenBytesAndCutsFail) {
    CFueGroeHopListe list;
    list.SetSignalId(3);
    list.AddEntry(100, 1.0f);
    list.AddEntry(300, 3.0f);
    list.ListeAbschliessen(0);
    std::vector<uint8_t> const golden = Golden("hop_list.bin");
    ASSERT_EQ(golden.size(), 20u + 2u * 12u);
    CFueGroeHopListe read;
    ASSERT_EQ(read.read(golden.data(), golden.size()), static_cast<int>(golden.size()));
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].SamplePos(), 100u);
    EXPECT_EQ(read.TimeBase(), 1000.0f);
    ExpectImageReadsBackAndCutsFail<CFueGroeHopListe>(golden);
    EXPECT_EQ(MarshalingYard::ID<CFueGroeHopListe>::id(), 0x7247FC46u);

    // The list built here differs from the image only in its time base.
    std::vector<uint8_t> mine = Bytes(list);
    std::vector<uint8_t> expected = golden;
    std::copy(mine.begin() + 4, mine.begin() + 8, expected.begin() + 4);
    EXPECT_EQ(mine, expected);
}

TEST(FueGroeAnzeigeInfo, DefaultsAndCommandNames) {
    FueGroeAnzeigeInfo info;
    EXPECT_EQ(info.id, -1);
    EXPECT_EQ(info.range2[1], 1.0f);
    EXPECT_EQ(info.flags2, 0u);
    EXPECT_EQ(std::wstring(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback),
              L"F\u00fcGr\u00f6Anzeige-EinstellungenAbfragen");
    EXPECT_EQ(std::wstring(FueGroeAnzeigeInfo::Cd_QueryModeSettingsCallback),
              L"F\u00fcGr\u00f6Anzeige-ModeEinstellungenAbfragen");
    EXPECT_EQ(std::wstring(FueGroeAnzeigeInfo::Cd_CallSettingsDlgCallback),
              L"F\u00fcGr\u00f6Anzeige-EinstellDialogAnzeigen");
}

TEST(CExpAverFacGenerator, FactorsByRule) {
    EXPECT_EQ(CExpAverFacGenerator::GetFactor(1, 100.0), 0.0f);
    EXPECT_EQ(CExpAverFacGenerator::GetFactor(5, 0.0), 0.0f);
    // 5000 steps are 50 time constants of 100, past the start-up phase, so the plain exp(-1 / 100)
    // applies.
    EXPECT_EQ(CExpAverFacGenerator::GetFactor(5000, 100.0), static_cast<float>(std::exp(-0.01)));
    // Far below the time constant the factor is that of a running mean, 1 - 1 / 10, and its
    // correction is the inverse, 10 / 9.
    EXPECT_FLOAT_EQ(CExpAverFacGenerator::GetFactor(10, 20000.0), 0.9f);
    EXPECT_FLOAT_EQ(CExpAverFacGenerator::GetCorrFactor(10, 20000), 10.0f / 9.0f);
    EXPECT_EQ(CExpAverFacGenerator::GetCorrFactor(1, 100), 1.0f);
    double const e = std::exp(-0.01);
    EXPECT_FLOAT_EQ(CExpAverFacGenerator::GetCorrFactor(5000, 100), static_cast<float>((1 + e) / (2 * e)));
    // The start-up rule: n = 2 at tau 100 weights the old value by (e - e^-q) / (1 - e^-q).
    double const q = std::exp(-0.02);
    // With e = 0.99005 and q = 0.98020 the factor is about 0.4975, close to the 1 / 2 a plain mean
    // of two values would use.
    EXPECT_FLOAT_EQ(CExpAverFacGenerator::GetFactor(2, 100L), static_cast<float>(1.0 / ((1 - e) / (e - q) + 1)));
    EXPECT_FLOAT_EQ(CExpAverFacGenerator::GetCorrFactor(2, 100), static_cast<float>((1 + e) * (1 - q) / (2 * (e - q))));
}

TEST(CExpAverFacGenerator, TimeStepsStopWhenStationary) {
    CExpAverFacGenerator gen(440, 10);
    EXPECT_EQ(gen++, 440);
    EXPECT_EQ(++gen, 442);
    // A time scale of 10 is stationary after 45 * 10 = 450 steps, so counting on from 442 stops
    // there.
    for (int i = 0; i < 20; ++i)
        gen.TimeStep();
    EXPECT_EQ(gen.GetTime(), 450);
    gen.SetTime(-3);
    EXPECT_EQ(gen.GetTime(), 0);
    // A negative scale falls back to 10000, while a negative time becomes 0.
    gen.SetTimeScale(-1);
    EXPECT_EQ(gen.GetTimeScale(), 10000);
    CExpAverFacGenerator fresh;
    EXPECT_EQ(fresh.GetTime(), 1);
    EXPECT_EQ(fresh.CurrentFactor(), 0.0f);
}

TEST(CExpAverFacGenerator, ValuesBeyondThirtyTwoBitsStayPositive) {
    // Needs a long of 64 bits. Both arguments are limited to 2^31 - 1; cutting them to 32 bits
    // would give 0 and 5.
    CExpAverFacGenerator gen(1L << 32, (1L << 32) + 5);
    EXPECT_EQ(gen.GetTime(), 2147483647L);
    EXPECT_EQ(gen.GetTimeScale(), 2147483647L);
    gen.SetTime(0xFFFFFFFFL);
    EXPECT_EQ(gen.GetTime(), 2147483647L);
    gen.TimeStep();
    EXPECT_EQ(gen.GetTime(), 2147483647L) << "below 45 time constants, but at the end of the range";
    EXPECT_GE(gen.CurrentFactor(), 0.0f);
}
