// The point-pair curve: order, insertion, interpolation, thinning, rendering and its section.

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "CurveTestSupport.h"
#include "SibrantTestSupport.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using curvetest::ReadBytes;
using curvetest::Values;
using curvetest::WriteBytes;
using sibranttest::Golden;

using curvetest::Pairs;

using curvetest::MakePairs;

using curvetest::PairsOf;

// Each appended pair updates what the curve knows about its order, and that decides whether values
// can be interpolated at all.
TEST(SigPairs, AppendingTracksTheOrder) {
    CSigPairs p;
    EXPECT_TRUE(p.IsSigPairs());
    // NeuesPaar returns the number of pairs after appending, not the index of the new one.
    EXPECT_EQ(p.NeuesPaar(1, 10), 1);
    EXPECT_EQ(p.NeuesPaar(2, 20), 2);
    EXPECT_TRUE(p.IstSortiert());
    EXPECT_FALSE(p.IstInversSortiert());
    EXPECT_EQ(p.NeuesPaar(3, 30), 3);
    EXPECT_EQ(p.XLen(), 3u);
    EXPECT_EQ(p.DLen(), 8u) << "the buffer doubles";
    EXPECT_EQ(p.WertBei(1.5f), 15.0f);
    // Left of the first pair the first y is held; there is no extrapolation to 0.
    EXPECT_EQ(p.WertBei(0), 10.0f);

    // A second pair at x = 3 ends the strict order. Neither direction holds from here until the
    // curve is sorted.
    p.NeuesPaar(3, 40);
    EXPECT_FALSE(p.IstSortiert());
    EXPECT_FALSE(p.IstInversSortiert());
    EXPECT_EQ(p.WertBei(1.5f), 0.0f) << "an unsorted curve has no values";
    p.DatenSortieren(false);
    EXPECT_EQ(p.WertBei(1.5f), 15.0f);

    CSigPairs d = MakePairs({{2, 1}, {1, 2}});
    EXPECT_TRUE(d.IstInversSortiert());
    EXPECT_TRUE(d.IsInRange(1.5f));
    // Descending curves interpolate as well: from (2, 1) to (1, 2), x = 1.25 gives 1 + 0.75 =
    // 1.75.
    EXPECT_EQ(d.WertBei(1.25f), 1.75f);
}

// The return value is the index at which the new pair ended up. A pair with an x already present
// goes behind the existing one, a descending curve stays descending, and an unsorted curve is
// sorted ascending before the insertion.
TEST(SigPairs, OrderedInsertion) {
    struct Case {
        Pairs start;
        float x;
        int index;
        Pairs expected;
    } const cases[] = {
        {{{1, 1}, {2, 2}, {3, 3}}, 0, 0, {{0, 9}, {1, 1}, {2, 2}, {3, 3}}},
        {{{1, 1}, {2, 2}, {3, 3}}, 2, 2, {{1, 1}, {2, 2}, {2, 9}, {3, 3}}},
        {{{1, 1}, {2, 2}, {3, 3}}, 7, 3, {{1, 1}, {2, 2}, {3, 3}, {7, 9}}},
        {{{3, 3}, {2, 2}, {1, 1}}, 2.5f, 1, {{3, 3}, {2.5f, 9}, {2, 2}, {1, 1}}},
        {{{3, 3}, {1, 1}, {2, 2}}, 1.5f, 1, {{1, 1}, {1.5f, 9}, {2, 2}, {3, 3}}},
        {{}, 4, 0, {{4, 9}}},
    };
    for (Case const& c : cases) {
        CSigPairs p = MakePairs(c.start);
        EXPECT_EQ(p.NeuesPaarEinsortieren(c.x, 9), c.index) << c.x;
        EXPECT_EQ(PairsOf(p), c.expected) << c.x;
        EXPECT_EQ(p.XLen(), c.expected.size());
    }
}

TEST(SigPairs, ChangingAndRemovingPoints) {
    CSigPairs p = MakePairs({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(p.Aendern(1, 1.5f, 5), 1u);
    // Moving x from 1.5 to 2.5 passes the neighbour at 2. The pair is put back in order and its
    // new index 2 is returned, so an index held from before no longer names it.
    EXPECT_EQ(p.Aendern(1, 2.5f, 6), 2u);
    EXPECT_EQ(PairsOf(p), (Pairs{{0, 0}, {2, 2}, {2.5f, 6}, {3, 3}}));
    // An index past the end changes nothing, as the next comparison confirms: the later removal
    // still leaves the first pair as it was.
    EXPECT_EQ(p.Aendern(9, 1, 1), 0u);
    // The count is limited to the pairs that exist, here from index 1 to the end; a start index
    // past the end removes nothing.
    p.PunkteEntfernen(1, 99);
    EXPECT_EQ(PairsOf(p), (Pairs{{0, 0}}));
    p.PunkteEntfernen(5, 1);
    EXPECT_EQ(p.NPaare(), 1u);

    CSigPairs a = MakePairs({{0, 0}, {1, 1}});
    // Unlike NeuesPaar, Append accepts an equal x at the seam: 1 followed by 1 still counts as
    // sorted. A step back to 0.5 does not.
    a.Append(MakePairs({{1, 5}, {2, 6}}));
    EXPECT_TRUE(a.IstSortiert());
    a.Append(MakePairs({{0.5f, 1}}));
    EXPECT_FALSE(a.IstSortiert());
    EXPECT_EQ(a.NPaare(), 5u);

    CSigPairs section;
    // The section takes in the pairs just outside its limits, at 0 and 3, so that 0.5 and 2.5 can
    // still be interpolated: four pairs instead of two.
    EXPECT_EQ(section.AbschnittKopieren(MakePairs({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), 0.5f, 2.5f), 4u);
    // Indices given in reverse are swapped, and both ends are included. The call replaces the
    // pairs copied before.
    EXPECT_EQ(section.AbschnittKopierenIdx(MakePairs({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), 2, 1), 2u);
    EXPECT_EQ(PairsOf(section), (Pairs{{1, 1}, {2, 2}}));
}

TEST(SigPairs, InterpolationAndIndexRules) {
    CSigPairs p = MakePairs({{0, 0}, {1, 5}});
    p.NeuesPaar(1, 7);
    p.NeuesPaar(2, 9);
    // Appending a second pair at x = 1 left the curve unsorted. After sorting, both pairs are
    // still there and form a step: at 1 the lower pair answers with 5, and at 1.5 the line from
    // (1, 7) to (2, 9) gives 8.
    p.DatenSortieren(true);
    EXPECT_EQ(p.WertBei(1), 5.0f) << "the first pair with that x";
    EXPECT_EQ(p.WertBei(1.5f), 8.0f) << "from the last pair with x = 1";

    CSigPairs q = MakePairs({{1, 0}, {2, 0}});
    struct Case {
        float x;
        int mode, index;
    } const cases[] = {{1.4f, 2, 0}, {1.5f, 2, 1}, {1.4f, 0, 0}, {1.4f, 1, 1}, {-3, 1, 0}, {9, 0, 1}};
    for (Case const& c : cases)
        EXPECT_EQ(q.IndexZu(c.x, c.mode), c.index) << c.x << " mode " << c.mode;
    CSigPairs inverse = MakePairs({{3, 0}, {2, 0}, {1, 0}});
    // Below and above refer to x, not to the index: for 1.4, mode 0 finds x = 1 at index 2 and
    // mode 1 finds x = 2 at index 1.
    EXPECT_EQ(inverse.IndexZu(1.4f, 0), 2);
    EXPECT_EQ(inverse.IndexZu(1.4f, 1), 1);
    EXPECT_EQ(inverse.IndexZu(1.4f, 2), 2);
    CSigPairs unsorted = MakePairs({{3, 0}, {1, 0}, {2, 0}});
    // Without an order the nearest pair is returned even in mode 0: x = 2 at index 2, although 1
    // would be the pair below 1.8.
    EXPECT_EQ(unsorted.IndexZu(1.8f, 0), 2);
    EXPECT_TRUE(unsorted.HatWertBei(1.95f, 0.1f));
    EXPECT_FALSE(unsorted.IsInRange(3));
    EXPECT_TRUE(unsorted.IsInRange(2.5f));
}

// A position that is no number has no neighbours: no value, the first index, and no cut.
TEST(SigPairs, APositionThatIsNoNumber) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    CSigPairs const ascending = MakePairs({{1, 10}, {2, 20}, {3, 30}});
    CSigPairs const descending = MakePairs({{3, 30}, {2, 20}, {1, 10}});
    for (CSigPairs const* p : {&ascending, &descending}) {
        // Ordinary comparisons with NaN are false, so a search by x meets no stopping condition;
        // the value has to be NaN again and the index one that exists. Both directions are run
        // because they compare the other way round.
        EXPECT_TRUE(std::isnan(p->WertBei(nan)));
        for (int mode : {0, 1, 2})
            EXPECT_EQ(p->IndexZu(nan, mode), 0) << "mode " << mode;
        EXPECT_FALSE(p->HatWertBei(nan, 1.0f));
    }
    CSigPairs cut = ascending;
    cut.CutLeft(nan);
    cut.CutRight(nan);
    cut.CutLR(nan, nan);
    EXPECT_EQ(PairsOf(cut), PairsOf(ascending));
}

TEST(SigPairs, ValueChangesAndStatistics) {
    CSigPairs p = MakePairs({{0, 1}, {1, -4}, {2, 9}});
    // Dividing by zero sets every y to 0 instead of producing infinities.
    p /= 0;
    EXPECT_EQ(PairsOf(p), (Pairs{{0, 0}, {1, 0}, {2, 0}}));
    p = MakePairs({{0, 1}, {1, -4}, {2, 9}});
    // With true the limit acts from above: 9 becomes 2, while -4 stays.
    p.Clip(2, true);
    EXPECT_EQ(PairsOf(p), (Pairs{{0, 1}, {1, -4}, {2, 2}}));
    // The root of a negative y is set to 0 rather than NaN.
    p.WurzelZiehen();
    EXPECT_EQ(PairsOf(p), (Pairs{{0, 1}, {1, 0}, {2, std::sqrt(2.0f)}}));
    // Shifts x to the left by 1 and leaves the y values alone.
    p << 1;
    EXPECT_EQ(p.Punkt(0), -1.0f);

    CSigPairs s = MakePairs({{0, 2}, {1, 4}, {2, 4}, {3, 4}, {4, 5}, {5, 5}, {6, 7}, {7, 9}});
    float sd = 0;
    // The sum is 40 over 8 pairs, hence 5. The squared deviations add up to 32, and 32 / 8 = 4
    // gives 2: the division is by n, not by n - 1. The squares themselves sum to 232, so the RMS
    // value is the root of 29.
    EXPECT_FLOAT_EQ(s.Mittelwert(&sd), 5.0f);
    EXPECT_FLOAT_EQ(sd, 2.0f);
    EXPECT_FLOAT_EQ(s.RmsWert(), std::sqrt(29.0f));
    float x = 0;
    unsigned index = 0;
    EXPECT_EQ(s.FindeYMax(x, &index), 9.0f);
    EXPECT_EQ(index, 7u);
    EXPECT_EQ(s.FindeYMin(x, nullptr), 2.0f);
    // An empty curve gives a mean of 0 instead of dividing by its count.
    EXPECT_EQ(CSigPairs().Mittelwert(&sd), 0.0f);
}

// A small spread about a large mean keeps its digits (single-precision sums of squares lost them).
TEST(SigPairs, TheStandardDeviationOfASmallSpreadAboutALargeMean) {
    struct Case {
        float mean, spread;
        unsigned n;
    } const cases[] = {{1000.0f, 0.01f, 1000}, {100.0f, 0.05f, 100}, {1.0e6f, 0.5f, 2000}, {-3.0f, 1.0f, 10}};
    for (Case const& c : cases) {
        CSigPairs s;
        double sum = 0;
        std::vector<double> values;
        for (unsigned i = 0; i < c.n; ++i) {
            // Alternates between mean + spread and mean - spread, so the deviation is close to the
            // spread. Near 1000 a float cannot hold 0.01 exactly, which is why the reference below
            // is computed in double from the rounded values.
            float const v = c.mean + (i % 2 == 0 ? c.spread : -c.spread);
            s.NeuesPaar(float(i), v);
            values.push_back(v);
            sum += v;
        }
        double const mean = sum / c.n;
        double squares = 0;
        for (double v : values)
            squares += (v - mean) * (v - mean);
        float sd = -1;
        EXPECT_NEAR(s.Mittelwert(&sd), mean, std::fabs(mean) * 1e-7) << c.mean;
        // The tolerance scales with the spread, not with the mean: for 1000 and 0.01 it is 1e-6,
        // far below the float spacing near 1000.
        EXPECT_NEAR(sd, std::sqrt(squares / c.n), c.spread * 1e-4) << c.mean;
    }
}

// Levels are turned into energies, averaged and turned back. 60, 70 and 80 dB give about 75.7,
// where the plain mean would be 70. Without pairs the result is 0.
TEST(SigPairs, DecibelMeanIsTheEnergeticMean) {
    struct Case {
        Pairs pairs;
        double expected;
    } const cases[] = {
        {{{0, 80}, {1, 80}}, 80.0},
        {{{0, 60}, {1, 70}, {2, 80}}, 10 * std::log10((1e6 + 1e7 + 1e8) / 3)},
        {{{0, 55}}, 55.0},
        {{}, 0.0},
    };
    for (Case const& c : cases)
        EXPECT_NEAR(MakePairs(c.pairs).MittelwertDb(), c.expected, 1e-3) << c.pairs.size();
}

TEST(SigPairs, SmoothingSubsamplingAndThinning) {
    CSigPairs u = MakePairs({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // Keeps the first pair and then each second one. With true, y becomes the mean of the group
    // that ends there: (1 + 2) / 2 = 1.5 at x = 2 and (3 + 4) / 2 = 3.5 at x = 4.
    u.Unterabtasten(2, true);
    EXPECT_EQ(PairsOf(u), (Pairs{{0, 0}, {2, 1.5f}, {4, 3.5f}}));
    CSigPairs last = MakePairs({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // With false the y values are taken unchanged. The last pair stays although 4 is not on the
    // step of three, so the curve keeps its range.
    last.Unterabtasten(3, false);
    EXPECT_EQ(PairsOf(last), (Pairs{{0, 0}, {3, 3}, {4, 4}}));

    CSigPairs line = MakePairs({{0, 1}, {1, 3}, {2, 5}, {3, 7}, {4, 9}});
    // Removes pairs that lie on the straight line between their neighbours. The end pairs stay,
    // and so does the knee at x = 2 in the next curve.
    line.Linearisieren(100);
    EXPECT_EQ(PairsOf(line), (Pairs{{0, 1}, {4, 9}}));
    CSigPairs knee = MakePairs({{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, -2}});
    knee.Linearisieren(100);
    EXPECT_EQ(PairsOf(knee), (Pairs{{0, 0}, {2, 2}, {4, -2}}));

    CSigPairs g = MakePairs({{0, 0}, {1, 3}, {2, 6}, {10, 1}});
    // Averages the pairs up to 1.5 away on either side: at 0 (0 + 3) / 2, at 1 (0 + 3 + 6) / 3, at
    // 2 (3 + 6) / 2. The pair at 10 has no neighbour in reach and keeps its y.
    g.Glaetten(1.5f);
    EXPECT_EQ(PairsOf(g), (Pairs{{0, 1.5f}, {1, 3}, {2, 4.5f}, {10, 1}}));
}

TEST(SigPairs, Cuts) {
    CSigPairs a = MakePairs({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // The pair just left of the cut stays, so the curve still has a value at 2.5. CutRight does
    // not do the same on its side: it drops the pair at 3 and ends at 2.
    a.CutLeft(2.5f);
    EXPECT_EQ(PairsOf(a), (Pairs{{2, 2}, {3, 3}, {4, 4}}));
    CSigPairs b = MakePairs({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    b.CutRight(2.5f);
    EXPECT_EQ(PairsOf(b), (Pairs{{0, 0}, {1, 1}, {2, 2}}));
    // A left cut beyond the last pair empties the curve.
    b.CutLeft(9);
    EXPECT_EQ(b.NPaare(), 0u);
    CSigPairs c = MakePairs({{4, 4}, {0, 0}, {2, 2}});
    c.CutLR(-1, 3);
    EXPECT_EQ(PairsOf(c), (Pairs{{0, 0}, {2, 2}})) << "sorted first, the last pair at or below 3 stays";
}

TEST(SigPairs, RenderingOntoCurves) {
    CSigCurve c(10);
    c.SetXMinMax(0, 10);
    // A scale factor left over from earlier values; rendering has to reset it to 1, or the new
    // samples would be scaled by 7.
    c.SetScaleFactor(7);
    MakePairs({{0, 0}, {10, 10}}).KurveBilden(&c, false);
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(c[i], static_cast<float>(i));
    EXPECT_EQ(c.ScaleFactor(), 1.0f);

    CSigCurveExt e(10);
    e.SetXMinMax(0, 10);
    e = 99.0f;
    CSigPairs descending = MakePairs({{8, 8}, {2, 2}});
    // With true the curve takes over the x range of the pairs, 2 to 8. Ten samples then lie 0.6
    // apart, the last at 2 + 9 * 0.6 = 7.4, while VMax is the 8 of the pairs. The preset 99 would
    // show a sample that was not written.
    descending.KurveBilden(&e, true);
    EXPECT_EQ(e.ScaleFactor(), -1.0f);
    EXPECT_EQ(e.XMin(), 2.0f);
    EXPECT_EQ(e.VMax(), 8.0f);
    EXPECT_FLOAT_EQ(e[0], 2.0f);
    EXPECT_FLOAT_EQ(e[9], 7.4f);

    CSigCurveExt w(10);
    w.SetXMinMax(0, 10);
    w = 99.0f;
    w.SetVIMinMax(2, 5);
    MakePairs({{0, 0}, {10, 10}}).KurveBilden(&w, false);
    EXPECT_EQ(Values(w), (std::vector<float>{99, 99, 2, 3, 4, 5, 99, 99, 99, 99})) << "only the window";

    CSigPairs fromCurve(e);
    EXPECT_EQ(fromCurve.NPaare(), static_cast<unsigned>(e.ILen()));
    EXPECT_TRUE(fromCurve.IstSortiert());

    // A window that reaches past the data (the data shrunk under it) is read as far as the data go.
    CSigCurveExt wide(10);
    wide.SetXMinMax(0, 10);
    CSigCurve three(3);
    three.SetXMinMax(0, 3);
    // Called through the base type: the data shrink to three samples while the window keeps its
    // upper index 9. The two assertions make sure this state really exists before it is used.
    static_cast<CSigCurve&>(wide).MakeSameSize(three);
    ASSERT_EQ(wide.DLen(), 3u);
    ASSERT_EQ(wide.IMax(), 9);
    CSigPairs fromWide(wide);
    EXPECT_EQ(fromWide.NPaare(), 3u);
    MakePairs({{0, 0}, {3, 3}}).KurveBilden(&wide, false);
    EXPECT_EQ(Values(wide), (std::vector<float>{0, 1, 2}));
}

TEST(SigPairsFile, SectionMatchesGoldenBytes) {
    CSigPairs p(4);
    p.NeuesPaar(0.5f, 10);
    p.NeuesPaar(1.5f, -2);
    p.NeuesPaar(4, 7.25f);
    p.Parameter() = 1.5f;
    p.Nummer() = 1;
    // The second number lives in the upper 16 bits of the first, so 1 and 2 read back together as
    // 0x00020001. Nummer is set first here because it assigns the whole value.
    p.SetzeNummerOH(2);
    EXPECT_EQ(p.NummerOH(), 2);
    p.SetName(L"Grenze");
    p.SetXUnit(CMeasuringUnit(8, 0, 1, 1.0f, 0));
    p.SetYUnit(CMeasuringUnit(13, 0, 1, 2e-5f, CMeasuringUnit::flagLog));
    std::vector<uint8_t> bytes = WriteBytes(p, 2);
    std::vector<uint8_t> golden = Golden("pairs.bin");
    EXPECT_EQ(bytes, golden);
    // With 0 the section stands alone: a head of 80 bytes and 32 bytes of data. That is the whole
    // buffer of 8 floats, not just the 24 bytes of the three pairs.
    EXPECT_EQ(WriteBytes(p, 0).size(), 80u + 32u);

    CSigPairs back;
    ASSERT_TRUE(ReadBytes(back, golden, 2));
    EXPECT_EQ(PairsOf(back), PairsOf(p));
    EXPECT_EQ(back.Parameter(), 1.5f);
    EXPECT_EQ(back.Nummer(), 0x00020001);
    EXPECT_STREQ(back.Name(), L"Grenze");
    EXPECT_TRUE(back.IstSortiert());
    EXPECT_EQ(back.DLen(), 8u);
}

// A section read with an odd buffer length writes back all the bytes its length asks for.
TEST(SigPairsFile, OddBufferLengthWritesWholeBlocks) {
    std::vector<uint8_t> golden = Golden("pairs.bin");
    ASSERT_FALSE(golden.empty());
    // The section is the last part of the image, so its start is found by counting back from the
    // end.
    size_t const section = golden.size() - 80 - 32;
    // Length 7 instead of 8: its blocks are the 28 bytes that follow the head.
    std::vector<uint8_t> odd(golden.begin(), golden.end() - 4);
    uint32_t const seven = 7;
    // The first four bytes of the head hold the buffer length in floats.
    std::memcpy(odd.data() + section, &seven, 4);
    CSigPairs p;
    ASSERT_TRUE(ReadBytes(p, odd, 2));
    EXPECT_EQ(p.DLen(), 7u);
    // Seven floats still hold three whole pairs; the odd one left over belongs to no pair.
    EXPECT_EQ(p.NPaare(), 3u);
    std::vector<uint8_t> const written = WriteBytes(p, 2);
    EXPECT_EQ(written.size(), odd.size());
    CSigPairs back;
    ASSERT_TRUE(ReadBytes(back, written, 2));
    EXPECT_EQ(PairsOf(back), PairsOf(p));
    // Writing what was read back gives the same bytes, so the odd length survives repeated saving.
    EXPECT_EQ(WriteBytes(back, 2), written);
}

TEST(SigPairsFile, CutOrInconsistentSectionsFailAndLeaveTheCurve) {
    std::vector<uint8_t> golden = Golden("pairs.bin");
    ASSERT_FALSE(golden.empty());
    size_t section = golden.size() - 80 - 32;
    // Makes a copy of the good image with one 32-bit field of the section head replaced, so each
    // bad image differs in a single field.
    auto bad = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> b = golden;
        std::memcpy(b.data() + section + offset, &value, 4);
        return b;
    };
    // At offset 0, 10 floats would need 40 bytes where 32 follow. 0x40000000 floats times 4 bytes
    // is 2 to the power of 32, which becomes 0 in 32-bit arithmetic and could pass a simple size
    // check.
    std::vector<std::vector<uint8_t>> images = {bad(8, 5), bad(0, 0x40000000), bad(0, 10)};
    // Adds every shorter prefix, from the empty file to one byte missing, so the end of the data
    // falls once inside each field.
    for (size_t length = 0; length < golden.size(); ++length)
        images.emplace_back(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(length));
    for (auto const& image : images) {
        // A filled and named curve per image: a read that fails late must not have replaced pairs
        // or name on the way.
        CSigPairs p = MakePairs({{1, 2}, {3, 4}});
        p.SetName(L"vorher");
        EXPECT_FALSE(ReadBytes(p, image, 2)) << image.size();
        EXPECT_EQ(PairsOf(p), (Pairs{{1, 2}, {3, 4}}));
        EXPECT_STREQ(p.Name(), L"vorher");
    }

    CSigPairs alone = MakePairs({{1, 2}});
    std::vector<uint8_t> cut(golden.begin() + static_cast<std::ptrdiff_t>(section), golden.end() - 1);
    CFile file(CString(curvetest::FileOf(cut).c_str()), CFile::modeRead);
    // Imports the bare section without what precedes it in the file; one missing byte makes it
    // return 0.
    EXPECT_EQ(alone.DateiImport(file), 0);
    EXPECT_EQ(alone.NPaare(), 1u);
}

}  // namespace
