// Pulse list editing and export, and the array of lists.

#include "Sibrant/DzPulsListArray.h"
#include "Sibrant/FueGroeHop.h"

#include "Sibrant/VisDataPolygon.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

using namespace sibranttest;

namespace {

struct E {
    unsigned int samples;
    float value;
    bool filler;
};

// A tail of 0 closes the list without a filler. A positive tail appends one that repeats the last
// value, so two pulses and a tail of 400 give three entries.
CDzPulsListe Make(std::initializer_list<E> entries, unsigned int tail) {
    CDzPulsListe list;
    for (E const& e : entries)
        list.AddEntry(e.samples, e.value).SetFiller(e.filler);
    list.CompletePulsList(tail);
    return list;
}

// One comparison of these pairs covers lengths and gapless positions; values and flags need their
// own checks.
std::vector<std::pair<unsigned int, unsigned int>> Layout(CDzPulsListe const& list) {
    std::vector<std::pair<unsigned int, unsigned int>> out;
    for (PulsEntry const& e : list.entries())
        out.emplace_back(e.SamplePos(), e.NrSamples());
    return out;
}

using L = std::vector<std::pair<unsigned int, unsigned int>>;

}  // namespace

// The pulse ends move from 100 and 600 to 150 and 650: the first entry grows by 50, the second
// keeps its length, and the filler gives up 50 so that the block still covers 1000.
TEST(DzPulsListeEdit, ShiftWithinBlock) {
    CDzPulsListe list = Make({{100, 1.0f, false}, {500, 2.0f, false}}, 400);
    CDzPulsListe rest;
    list.ShiftPulses(50, 1000, rest);
    EXPECT_EQ(Layout(list), (L{{0, 150}, {150, 500}, {650, 350}}));
    EXPECT_TRUE(list[2].IsFiller());
    EXPECT_EQ(list[2].Value(), 2.0f);
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(list.TailState(), 1);
}

// The pulse ends become 550 and 1050. The second lies beyond the block, so it goes to rest with
// the 1050 - 1000 = 50 samples that reach into the next block.
TEST(DzPulsListeEdit, ShiftCarriesPulsesIntoNextBlock) {
    CDzPulsListe list = Make({{100, 1.0f, false}, {500, 2.0f, false}}, 400);
    CDzPulsListe rest;
    list.ShiftPulses(450, 1000, rest);
    EXPECT_EQ(Layout(list), (L{{0, 550}, {550, 450}}));
    EXPECT_TRUE(list[1].IsFiller());
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].NrSamples(), 50u);
    EXPECT_EQ(rest[0].Value(), 2.0f);

    // Next block: pulses at 300 and 1000 (the block ends on a pulse).
    CDzPulsListe next = Make({{300, 3.0f, false}, {700, 4.0f, false}}, 0);
    // rest is input and output: its carried pulse is placed first, then this block's overflow of
    // 1000 + 450 - 1000 = 450 replaces it. Blocks must be shifted in time order with the same
    // rest.
    next.ShiftPulses(450, 1000, rest);
    // The carried pulse ends at 50; the first own one at 300 + 450 = 750.
    EXPECT_EQ(Layout(next), (L{{0, 50}, {50, 700}, {750, 250}}));
    EXPECT_EQ(next[0].Value(), 2.0f);
    EXPECT_TRUE(next[2].IsFiller());
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].NrSamples(), 450u);

    CDzPulsListe same = next;
    next.ShiftPulses(0, 1000, rest);
    EXPECT_EQ(next.entries(), same.entries());
}

TEST(DzPulsListeEdit, ShiftOfFillerOnlyBlock) {
    CDzPulsListe list = Make({}, 1000);
    CDzPulsListe rest;
    list.ShiftPulses(100, 1000, rest);
    EXPECT_EQ(Layout(list), (L{{0, 1000}}));
    // Everything carried lies beyond the block: the block is one filler.
    CDzPulsListe carried = Make({{2000, 5.0f, false}}, 0);
    CDzPulsListe block = Make({}, 1000);
    // The end at 2100 lies 1100 samples past this block, hence also past the next one, which stays
    // without a pulse end.
    carried.ShiftPulses(100, 1000, rest);
    EXPECT_EQ(rest.size(), 1u);
    block.ShiftPulses(100, 1000, rest);
    EXPECT_EQ(Layout(block), (L{{0, 1000}}));
    EXPECT_TRUE(block[0].IsFiller());
    EXPECT_EQ(block.TailState(), 1);
}

TEST(DzPulsListeEdit, ReduceToPostGap) {
    CDzPulsListe source = Make({{100, 100.0f, false}, {100, 100.0f, false}, {100, 50.0f, false}}, 700);
    source[2].SetGapCorrected(true);
    source.CalcAverPulsF(1000.0f);
    source.SetAssociatedList(4);
    CDzPulsListe reduced;
    // Entries up to the gap-corrected one merge into one pulse of 300 samples with the mean (100 +
    // 100 + 50) / 3 = 83.33; the filler stays separate.
    reduced.ReduceToPostGap(source);
    ASSERT_EQ(reduced.size(), 2u);
    EXPECT_EQ(reduced[0].NrSamples(), 300u);
    EXPECT_NEAR(reduced[0].Value(), 250.0f / 3.0f, 1e-4);
    EXPECT_TRUE(reduced[0].IsGapCorrected());
    EXPECT_EQ(reduced[1].NrSamples(), 700u);
    EXPECT_TRUE(reduced[1].IsFiller());
    EXPECT_EQ(reduced.PulseProUmdrehung(), 1.0f);
    EXPECT_EQ(reduced.AssociatedListId(), 4);
    EXPECT_EQ(reduced.TimeBase(), 1000.0f);

    CDzPulsListe noPulses = Make({{10, 700.0f, false}}, 0);
    // SetEmpty drops the entry but keeps the last value, so the filler made on closing carries
    // 700.
    noPulses.SetEmpty();
    noPulses.CompletePulsList(1000);
    noPulses.CalcAverPulsF(1000.0f);
    reduced.ReduceToPostGap(noPulses);
    EXPECT_EQ(Layout(reduced), (L{{0, 1000}}));
    EXPECT_EQ(reduced[0].Value(), 700.0f);
    EXPECT_TRUE(reduced[0].IsFiller());
    EXPECT_EQ(reduced.TailState(), 1);
}

TEST(DzPulsListeEdit, AdjustLastPulseScaleAndExport) {
    CDzPulsListe list = Make({{100, 1000.0f, false}}, 50);
    CDzPulsListe next = Make({{30, 900.0f, false}}, 0);
    next[0].SetHiFlank(false);
    // The filler stands for a pulse that ends in the next block, so it takes value and flank from
    // there. Tail state 2 records this, and the second call below changes nothing.
    list.AdjustLastPulse(next);
    EXPECT_EQ(list[1].Value(), 900.0f);
    EXPECT_TRUE(list[1].IsLoFlank());
    EXPECT_EQ(list.TailState(), 2);
    list.AdjustLastPulse(Make({{30, 1.0f, false}}, 0));
    EXPECT_EQ(list[1].Value(), 900.0f);  // only once

    list.CalcAverPulsF(60000.0f);
    // 150 samples at a stride of 2 span 300 elements, and the -1 exposes those skipped. Speeds are
    // 60 * 60000 / value, so 1000 gives 3600 and 900 gives 4000, the latter from sample 100 at
    // out[200].
    std::vector<float> out(300, -1.0f);
    ASSERT_TRUE(list.AnalogExport(out.data(), 2, true));
    EXPECT_FLOAT_EQ(out[0], 3600.0f);
    EXPECT_FLOAT_EQ(out[198], 3600.0f);
    EXPECT_FLOAT_EQ(out[200], 4000.0f);
    EXPECT_EQ(out[1], -1.0f);
    EXPECT_FALSE(CDzPulsListe().AnalogExport(out.data(), 1, true));

    float const mean = list.MeanValue();
    // Doubling the speed halves the stored time per revolution to 500. The sign moves to the
    // reverse factor, so values and mean stay positive.
    list.Scale(-2.0f);
    EXPECT_EQ(list[0].Value(), 500.0f);
    EXPECT_EQ(list.ReverseFactor(), -1.0f);
    EXPECT_FLOAT_EQ(list.MeanValue(), 2.0f * mean);
}

TEST(DzPulsListeEdit, DebugOutputPrintsHeadAndTail) {
    CDzPulsListe list;
    for (int i = 0; i < 9; ++i)
        list.AddEntry(10, 1000.0f);
    list.CompletePulsList(5);
    list[9].SetHiFlank(false);
    list.CalcAverPulsF(60000.0f);
    ReportCatcher reports;
    // Ten entries with a limit of 2 give three reports. The bracket holds the end position, 90 + 5
    // = 95 for the filler, and a null heading prints no line.
    list.DebugOutput(nullptr, 2);
    ASSERT_EQ(reports.reports().size(), 3u);
    EXPECT_EQ(reports.reports()[0].category, PrWin::CatDebugging);
    EXPECT_EQ(reports.reports()[0].text, L"  0 [  10]: 1000.00 = 3600.0 UpM, nrSmp:   10   \u2191  \n");
    EXPECT_EQ(reports.reports()[2].text, L"  9 [  95]: 1000.00 = 3600.0 UpM, nrSmp:    5   \u2193 f\n");

    ReportCatcher empty;
    CDzPulsListe().DebugOutput(L"Drehzahl", 2);
    ASSERT_EQ(empty.reports().size(), 2u);
    EXPECT_EQ(empty.reports()[0].text, L"Drehzahl\n");
    EXPECT_EQ(empty.reports()[1].text, L"(keine Pulse)\n");
}

namespace {

// Records what a pulse list draws into a polygon item.
struct PolygonRecorder {
    std::vector<std::pair<float, float>> points;
    std::vector<unsigned int> starts;
    std::vector<int> completions;

    unsigned int NPoints() const { return static_cast<unsigned int>(points.size()); }
    // Starting drops earlier points, so a curve over several blocks must be started once.
    void StartPolygon(unsigned int n) {
        starts.push_back(n);
        points.clear();
    }
    void AddPoint(float x, float y) { points.emplace_back(x, y); }
    void PolygonCompleted(int order) { completions.push_back(order); }
};

using P = std::vector<std::pair<float, float>>;

}  // namespace

TEST(DzPulsListeEdit, VisCurveDrawsPulseTrain) {
    CDzPulsListe list = Make({{100, 1.0f, false}, {50, 1.0f, false}}, 30);
    list[1].SetHiFlank(false);
    list.CalcAverPulsF(1000.0f);
    ASSERT_EQ(list.BlockLength(), 180u);

    PolygonRecorder spikes;
    list.GenerateVisCurve(&spikes, 0.0f, 1.0f, 0, false);
    // 13 is the announced capacity; nine points follow.
    EXPECT_EQ(spikes.starts, (std::vector<unsigned int>{13}));
    // A pulse is a stroke from base to peak and back at its last sample, whatever its flank; the
    // filler ends in half a stroke downwards.
    EXPECT_EQ(spikes.points,
              (P{{0, 0}, {99, 0}, {99, 1}, {99, 0}, {149, 0}, {149, 1}, {149, 0}, {179, 0}, {179, -0.5f}}));
    EXPECT_EQ(spikes.completions, (std::vector<int>{0}));

    PolygonRecorder levels;
    list.GenerateVisCurve(&levels, 0.0f, 1.0f, 0, true);
    // Here the flank decides: high raises the line at 99, low drops it at 149.
    EXPECT_EQ(levels.points, (P{{0, 0}, {99, 0}, {99, 1}, {149, 1}, {149, 0}, {179, 0}}));

    // A later block continues the polygon from its position.
    list.GenerateVisCurve(&levels, 0.0f, 1.0f, 1, true);
    EXPECT_EQ(levels.starts.size(), 1u);
    // Block number 1 moves x by one block length, 180.
    EXPECT_EQ(levels.points[6], (std::pair<float, float>{180, 0}));
    EXPECT_EQ(levels.points.back(), (std::pair<float, float>{359, 0}));

    PolygonRecorder empty;
    CDzPulsListe().GenerateVisCurve(&empty, 2.0f, 3.0f, 0, true);
    EXPECT_EQ(empty.points, (P{{0, 2}}));
    EXPECT_EQ(empty.completions, (std::vector<int>{1}));
    CDzPulsListe().GenerateVisCurve(static_cast<PolygonRecorder*>(nullptr), 0.0f, 1.0f, 0, true);
}

TEST(DzPulsListeEdit, VisCurveFillsPolygonItem) {
    CDzPulsListe list = Make({{100, 1.0f, false}, {50, 1.0f, false}}, 30);
    list[1].SetHiFlank(false);
    list.CalcAverPulsF(1000.0f);

    CVisDataPolygon polygon;
    list.GenerateVisCurve(&polygon, 0.0f, 1.0f, 0, true);
    // The list completes the polygon in drawing order; the ranges follow the points.
    ASSERT_EQ(polygon.NPoints(), 6u);
    EXPECT_EQ(polygon.Point(0), 0.0f);
    EXPECT_EQ(polygon.Point(5), 179.0f);
    EXPECT_EQ(polygon.Value(5), 0.0f);
    EXPECT_EQ(polygon.XRange(), (std::pair<float, float>{0.0f, 179.0f}));
    EXPECT_EQ(polygon.YRange(), (std::pair<float, float>{0.0f, 1.0f}));
    EXPECT_EQ(polygon.GetValue(120.0f), 1.0f);
}

TEST(DzPulsListArray, TakesListsBySignal) {
    CDzPulsListArray array(2);
    array.AllesAufAnfang();
    EXPECT_EQ(array.Liste(0).SignalId(), -1);
    CDzPulsListe seven = Make({{100, 1.0f, false}}, 0);
    seven.SetSignalId(7);
    array.ListeUebernehmen(&seven);
    EXPECT_EQ(array.Liste(0).SignalId(), 7);
    EXPECT_EQ(array.ListeZuAppSignal(7), &array.Liste(0));
    // -1 marks a free slot, so looking it up must not return the unused second list.
    EXPECT_EQ(array.ListeZuAppSignal(-1), nullptr);

    CDzPulsListe sevenAgain = Make({{200, 2.0f, false}, {10, 3.0f, false}}, 0);
    sevenAgain.SetSignalId(7);
    // A known signal replaces its own list and leaves the second slot free.
    array.ListeUebernehmen(&sevenAgain);
    EXPECT_EQ(array.Liste(0).size(), 2u);
    EXPECT_EQ(array.Liste(1).SignalId(), -1);

    CFueGroeHopListe hops;
    hops.SetSignalId(9);
    hops.AddEntry(50, 4.0f);
    array.ListeUebernehmen(&hops);
    EXPECT_EQ(array.Liste(1).SignalId(), 9);
    EXPECT_EQ(array.Liste(1)[0].Value(), 4.0f);
    CDzPulsListe full;
    full.SetSignalId(11);
    array.ListeUebernehmen(&full);  // no free slot: nothing happens
    EXPECT_EQ(array.ListeZuAppSignal(11), nullptr);

    CDzPulsListArray next(2);
    next.Liste(0) = Make({{40, 8.0f, false}}, 0);
    next.Liste(0).SetSignalId(7);
    array.Liste(0) = Make({{40, 1.0f, false}}, 60);
    array.Liste(0).SetSignalId(7);
    // Lists are paired by signal id; the 60-sample tail then takes the value of the following
    // block's first pulse.
    array.LetztePulseNachbessern(&next);
    EXPECT_EQ(array.Liste(0)[1].Value(), 8.0f);

    // Resizing discards the lists, so signal 7 is gone.
    array.GroesseAendern(3);
    EXPECT_EQ(array.Anzahl(), 3u);
    EXPECT_EQ(array.ListeZuAppSignal(7), nullptr);
}
