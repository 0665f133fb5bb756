// Curve arrays: filling, T-axis search, cross-sections, reductions and the archive section.

#include "Sibrant/SigCurveArray.h"

#include "CurveTestSupport.h"
#include "SibrantTestSupport.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

namespace {

using curvetest::Values;
using V = std::vector<float>;

CSigCurveExt* ArrayCurve(V const& values, float date, float xMax = 300) {
    auto* c = new CSigCurveExt(static_cast<unsigned>(values.size()));
    for (unsigned i = 0; i < values.size(); ++i)
        c->SetAt(i, values[i]);
    c->SetXMinMax(0, xMax);
    c->ResetVMinMax();
    c->Date(date);
    return c;
}

// An array of curves attached in order.
void Fill(CSigCurveArray& a, std::vector<std::pair<V, float>> const& curves) {
    a.Expandieren(static_cast<unsigned>(curves.size()));
    for (auto const& [values, date] : curves)
        ASSERT_TRUE(a.AttachNext(ArrayCurve(values, date), false));
    a.AttachOperationComplete();
}

TEST(SigCurveArray, RangesAndSearch) {
    CSigCurveArray a(5);
    a.TBereich(0, 10, 0);
    EXPECT_EQ(a.TDelta(), 2.0f);
    CSigCurveArray none;
    none.TBereich(0, 10, 0);
    EXPECT_EQ(none.TDelta(), 1.0f);

    CSigCurveArray d;
    Fill(d, {{{1}, 0}, {{2}, 1}, {{3}, 2}});
    EXPECT_EQ(d.TMax(), 2.0f);
    struct Case {
        float t;
        int zu, hinter;
    } const cases[] = {{0.5f, 0, 1}, {1, 1, 1}, {7, 2, 3}, {-3, 0, 0}};
    for (Case const& k : cases) {
        EXPECT_EQ(d.FindeKurveZu(k.t, 0), k.zu) << k.t;
        EXPECT_EQ(d.FindeKurveHinter(k.t, 0), k.hinter) << k.t;
    }
    EXPECT_EQ(CSigCurveArray().FindeKurveZu(1, 0), -1);

    std::unique_ptr<CSigCurveExt> taken = d.Detach(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(d.Kurve(1), nullptr);
    float lo = 0, hi = 0;
    d.GlobalesMinMax(lo, hi);
    EXPECT_EQ(hi, 1.0f) << "stops at the empty slot";
}

// A curve whose end is counted (a curve deletes the outside data it owns).
struct CountedCurveEnd : CObject {
    explicit CountedCurveEnd(int& ended) : m_ended(ended) {}
    ~CountedCurveEnd() override { ++m_ended; }
    int& m_ended;
};

CSigCurveExt* CountedCurve(V const& values, float date, int& ended) {
    CSigCurveExt* c = ArrayCurve(values, date);
    c->AttachExtData(new CountedCurveEnd(ended));
    return c;
}

TEST(SigCurveArray, OwnsItsCurvesAndHandsThemBackOnDetach) {
    int ended = 0;
    {
        CSigCurveArray a(3);
        CSigCurveExt* first = CountedCurve({1}, 0, ended);
        ASSERT_TRUE(a.Attach(0, first, false));
        EXPECT_TRUE(a.Attach(0, first, true)) << "the same curve again";
        EXPECT_EQ(ended, 0) << "is kept";
        std::unique_ptr<CSigCurveExt> refused(CountedCurve({2}, 1, ended));
        EXPECT_FALSE(a.Attach(0, refused.get(), false));
        EXPECT_EQ(a.Kurve(0), first);
        ASSERT_TRUE(a.Attach(0, CountedCurve({3}, 2, ended), true));
        EXPECT_EQ(ended, 1) << "the replaced curve ended";
        ASSERT_TRUE(a.Attach(1, CountedCurve({4}, 3, ended), false));
        std::unique_ptr<CSigCurveExt> back = a.Detach(1);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ((*back)[0], 4.0f);
        EXPECT_EQ(a.Detach(1), nullptr) << "the slot is empty";
        EXPECT_EQ(a.Detach(7), nullptr);
        back.reset();
        EXPECT_EQ(ended, 2);
        ASSERT_TRUE(a.Attach(1, nullptr, true));
        EXPECT_EQ(a.DieKurven().size(), 3u);
        EXPECT_EQ(a.DieKurven()[0].get(), a.Kurve(0));
        EXPECT_EQ(a.DieKurven()[1], nullptr);
        refused.reset();
        EXPECT_EQ(ended, 3);
    }
    EXPECT_EQ(ended, 4) << "the array ended its last curve";

    std::unique_ptr<CSigCurveExt> kept(CountedCurve({5}, 0, ended));
    {
        CSigCurveArray a(1);
        ASSERT_TRUE(a.AttachNext(kept.get(), false));
        a.DetachAll();
        EXPECT_EQ(a.Kurve(0), nullptr);
    }
    EXPECT_EQ(ended, 4) << "detached curves stay their owner's";
}

TEST(SigCurveArray, CopiesOwnCurvesOfTheirOwn) {
    CSigCurveArray a;
    Fill(a, {{{1, 2}, 0}, {{3, 4}, 1}, {{5, 6}, 2}});
    a.Detach(1);
    for (bool deep : {false, true}) {
        SCOPED_TRACE(deep);
        CSigCurveArray copy(a, deep);
        ASSERT_EQ(copy.ALen(), 3u);
        EXPECT_EQ(copy.Kurve(1), nullptr) << "an empty slot stays empty";
        for (unsigned i : {0u, 2u}) {
            ASSERT_NE(copy.Kurve(i), nullptr);
            EXPECT_NE(copy.Kurve(i), a.Kurve(i));
            EXPECT_EQ(Values(*copy.Kurve(i)), Values(*a.Kurve(i)));
        }
        a.WertSetzen(0, 0, 99);
        EXPECT_EQ(copy.Wert(0, 0), 1.0f) << "the copy keeps its values";
        a.WertSetzen(0, 0, 1);
        std::unique_ptr<CObject> clone(a.Clone(deep));
        auto const* cloned = dynamic_cast<CSigCurveArray const*>(clone.get());
        ASSERT_NE(cloned, nullptr);
        EXPECT_NE(cloned->Kurve(2), a.Kurve(2));
        EXPECT_EQ(Values(*cloned->Kurve(2)), (V{5, 6}));
    }
    CSigCurveArray assigned;
    assigned = a;
    a.Detach(0);
    a.Detach(2);
    ASSERT_NE(assigned.Kurve(0), nullptr) << "the assigned copy outlives the source's curves";
    EXPECT_EQ(Values(*assigned.Kurve(2)), (V{5, 6}));
}

TEST(SigCurveArray, FillingWrapsAndPositions) {
    CSigCurveArray a(3);
    std::unique_ptr<CSigCurve> c(new CSigCurve(2));
    c->SetXMinMax(0, 2);
    for (int k = 0; k < 4; ++k) {
        *c = static_cast<float>(k);
        if (k == 0)
            a.ErsteKurve(c.get());
        else
            a.WeitereKurve(c.get(), 0);
    }
    EXPECT_EQ((*a.Kurve(0))[0], 3.0f) << "the fourth curve overwrote slot 0";
    EXPECT_EQ((*a.Kurve(2))[0], 2.0f);
    a.KurvenKomplettUndPositionieren(100, 10);
    EXPECT_EQ(a.ALen(), 1u) << "the fill index stands at slot 0";
    a.KurvenKomplett(3);
    a.KurvenKomplettUndPositionieren(100, 10);
    EXPECT_EQ(a.TPos(0), 100.0f);
    EXPECT_EQ(a.TPos(2), 120.0f);
    EXPECT_EQ(a.TMax(), 120.0f);

    a.TPos(0, 130);
    a.KurvenKomplettUndSortieren();
    EXPECT_EQ(a.TPos(0), 110.0f);
    EXPECT_EQ(a.TMax(), 130.0f);
}

// Completing reads only slots that exist: a fill index past them, or no slots at all.
TEST(SigCurveArray, CompletingStaysWithinTheSlots) {
    CSigCurveArray a(2);
    std::unique_ptr<CSigCurve> c(new CSigCurve(2));
    c->SetXMinMax(0, 2);
    a.ErsteKurve(c.get());
    a.WeitereKurve(c.get(), 20.0f, 0);
    a.TPos(0, 10.0f);
    a.KurvenKomplett(5);
    EXPECT_EQ(a.ALen(), 2u);
    EXPECT_EQ(a.TMin(), 10.0f);
    EXPECT_EQ(a.TMax(), 20.0f) << "the date of the last slot";

    CSigCurveArray none;
    none.KurvenKomplettUndPositionieren(100, 10);
    EXPECT_EQ(none.ALen(), 0u);
    EXPECT_EQ(none.TMin(), 100.0f);
    EXPECT_EQ(none.TMax(), 100.0f);
}

// A curve whose date is no number sorts behind all others.
TEST(SigCurveArray, CurvesWhoseDateIsNoNumberSortLast) {
    CSigCurveArray a(4);
    std::unique_ptr<CSigCurve> c(new CSigCurve(2));
    c->SetXMinMax(0, 2);
    float const dates[] = {3.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 2.0f};
    a.ErsteKurve(c.get());
    for (int k = 1; k < 4; ++k)
        a.WeitereKurve(c.get(), 0);
    for (unsigned k = 0; k < 4; ++k)
        a.TPos(k, dates[k]);
    a.KurvenSortieren();
    EXPECT_EQ(a.TPos(0), 1.0f);
    EXPECT_EQ(a.TPos(1), 2.0f);
    EXPECT_EQ(a.TPos(2), 3.0f);
    EXPECT_TRUE(std::isnan(a.TPos(3)));
}

TEST(SigCurveArray, CrossSectionsAndReductions) {
    CSigCurveArray a;
    Fill(a, {{{1, 2, 3}, 10}, {{3, 4, 5}, 20}, {{5, 0, 1}, 30}});
    CSigPairs section;
    ASSERT_TRUE(a.Querschnitt(1u, &section));
    EXPECT_EQ(section.NPaare(), 3u);
    EXPECT_EQ(section.Punkt(2), 30.0f);
    EXPECT_EQ(section.Wert(1), 4.0f);
    EXPECT_FALSE(a.Querschnitt(3u, &section));
    CSigCurveExt across;
    ASSERT_TRUE(a.Querschnitt(250.0f, &across));
    EXPECT_EQ(across.DLen(), 3u);
    EXPECT_EQ(across.Date(), 200.0f);

    CSigCurveExt out;
    a.Mittelwert(&out);
    EXPECT_EQ(Values(out), (V{3, 2, 3}));
    a.Maximum(&out, 1);
    EXPECT_EQ(Values(out), (V{5, 4, 5}));
    a.Summe(&out);
    EXPECT_EQ(Values(out), (V{9, 6, 9}));
    a.RMS(&out);
    EXPECT_FLOAT_EQ(out[0], std::sqrt(35.0f / 3));
    CSigPairs w;
    w.NeuesPaar(10, 1);
    w.NeuesPaar(30, 3);
    a.Mittelwert(&out, &w);
    EXPECT_FLOAT_EQ(out[0], (1 * 1 + 3 * 2 + 5 * 3) / 6.0f);

    a += 1;
    a *= 2;
    EXPECT_EQ(a.Wert(0, 0), 4.0f);
}

TEST(SigCurveArray, CopiesAndAppending) {
    CSigCurveArray a;
    Fill(a, {{{1, 2}, 0}, {{3, 4}, 1}});
    a.Name() = L"Lauf";
    std::unique_ptr<CSigCurveArray> clone(static_cast<CSigCurveArray*>(a.Clone(true)));
    EXPECT_EQ(clone->ALen(), 2u);
    EXPECT_NE(clone->Kurve(1), a.Kurve(1)) << "deep curves";
    EXPECT_EQ(Values(*clone->Kurve(1)), (V{3, 4}));
    CSigCurveArray assigned;
    assigned = a;
    EXPECT_EQ(Values(*assigned.Kurve(0)), (V{1, 2}));
    EXPECT_EQ(assigned.Name(), CString(L"Lauf"));
    EXPECT_TRUE(assigned.FitTogether(&a));
    EXPECT_FALSE(assigned.Copy(assigned, true));
    assigned.Append(a);
    EXPECT_EQ(assigned.ALen(), 4u);
    EXPECT_EQ(Values(*assigned.Kurve(3)), (V{3, 4}));
    EXPECT_FALSE(assigned.FitTogether(&a));
    std::unique_ptr<CSigCurveExt> refused(ArrayCurve({9}, 0));
    EXPECT_FALSE(a.Attach(0, refused.get(), false)) << "occupied";
    EXPECT_FALSE(a.Attach(5, nullptr, true));
}

TEST(SigCurveArray, BandCurveAlongTheTAxis) {
    CSigCurveArray a;
    V const ramp = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    a.Expandieren(3);
    for (int k = 0; k < 3; ++k) {
        CSigCurveExt* c = ArrayCurve(ramp, static_cast<float>(k), 10);
        *c += static_cast<float>(k);
        ASSERT_TRUE(a.AttachNext(c, false));
    }
    a.AttachOperationComplete();
    CSigPairs centre = curvetest::MakePairs({{0, 4}, {2, 6}});
    CSigPairs half = curvetest::MakePairs({{0, 1}, {2, 1}});
    CSigPairs out;
    float total = 0;
    EXPECT_EQ(a.FlaechenKurveBilden(&out, centre, half, false, 0, total), 3u);
    // Curve k at date k: band 3+k .. 5+k, values (3+k .. 5+k) + k.
    EXPECT_EQ(curvetest::PairsOf(out), (curvetest::Pairs{{0, 12}, {1, 18}, {2, 24}}));
    EXPECT_EQ(total, 54.0f);
    EXPECT_EQ(a.FlaechenKurveBilden(&out, centre, half, false, 1, total), 3u);
    EXPECT_EQ(curvetest::PairsOf(out), (curvetest::Pairs{{0, 5}, {1, 7}, {2, 9}}));
    EXPECT_EQ(total, 0.0f);
    CSigPairs later = curvetest::MakePairs({{5, 4}, {6, 4}});
    EXPECT_EQ(a.FlaechenKurveBilden(&out, later, half, false, 0, total), 0u);
}

TEST(SigCurveArrayFile, SectionMatchesGoldenBytes) {
    CSigCurveArray a;
    Fill(a, {{{1, 2, 3}, 1000}, {{4, 5, 6}, 2000}});
    a.Name() = L"Hochlauf";
    a.SetTUnit(CMeasuringUnit(8, 0, 1, 1.0f, 0));
    for (unsigned i = 0; i < 2; ++i) {
        CSigCurveExt* c = a.Kurve(i);
        c->SetName(i == 0 ? L"K1" : L"K2");
        c->SetXUnit(CMeasuringUnit(8, 0, 1, 1.0f, 0));
        c->SetYUnit(CMeasuringUnit(13, 0, 1, 2e-5f, CMeasuringUnit::flagLog));
        c->SetFileCompression(0);
    }
    std::string path = sibranttest::TempPath("array.bin");
    {
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        a.DateiExport(file);
    }
    std::vector<uint8_t> golden = sibranttest::Golden("curve_array.bin");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), golden);

    CSigCurveArray back;
    int error = -1;
    CFile file(CString(curvetest::FileOf(golden).c_str()), CFile::modeRead);
    ASSERT_EQ(back.DateiImport(file, error), 1);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(back.ALen(), 2u);
    EXPECT_EQ(back.Name(), CString(L"Hochlauf"));
    EXPECT_EQ(Values(*back.Kurve(1)), (V{4, 5, 6}));
    EXPECT_EQ(back.TPos(1), 2000.0f);
    EXPECT_EQ(back.VBereich().xMax, 300.0f);
}

TEST(SigCurveArrayFile, BadSectionsFailAndLeaveTheArray) {
    std::vector<uint8_t> golden = sibranttest::Golden("curve_array.bin");
    ASSERT_FALSE(golden.empty());
    auto patched = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> b = golden;
        std::memcpy(b.data() + offset, &value, 4);
        return b;
    };
    size_t countOffset = 12 + 200 + 20;
    struct Case {
        std::vector<uint8_t> image;
        int error;
    };
    std::vector<Case> cases = {{patched(0, 0xCDEE), 2},
                               {patched(4, 3), 1},
                               {patched(8, 200), 0},
                               {patched(countOffset, 600), 0},
                               {patched(countOffset, 0xFFFFFFFF), 0}};
    for (size_t length = 0; length < golden.size(); ++length)
        cases.push_back(
            {std::vector<uint8_t>(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(length)), 0});
    for (Case const& k : cases) {
        CSigCurveArray a;
        Fill(a, {{{7, 8}, 1}});
        a.Name() = L"vorher";
        int error = -1;
        CFile file(CString(curvetest::FileOf(k.image).c_str()), CFile::modeRead);
        EXPECT_EQ(a.DateiImport(file, error), 0) << k.image.size();
        EXPECT_EQ(error, k.error) << k.image.size();
        EXPECT_EQ(a.ALen(), 1u);
        EXPECT_EQ(a.Name(), CString(L"vorher"));
        EXPECT_EQ(Values(*a.Kurve(0)), (V{7, 8}));
    }

    CSigCurveArray empty;
    empty.Name() = L"leer";
    std::string path = sibranttest::TempPath("empty.bin");
    {
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        empty.DateiExport(file);
    }
    CSigCurveArray back;
    Fill(back, {{{1}, 0}});
    int error = -1;
    CFile file(CString(path.c_str()), CFile::modeRead);
    EXPECT_EQ(back.DateiImport(file, error), 1);
    EXPECT_EQ(back.ALen(), 0u);
}

}  // namespace
