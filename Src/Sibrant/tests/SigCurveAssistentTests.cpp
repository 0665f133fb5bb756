// The curve assistant: smoothing, limiting, editing, accumulating, shifting and joining.

#include "Sibrant/SigCurveAssistent.h"

#include "CurveTestSupport.h"

#include <gtest/gtest.h>

namespace {

using curvetest::Values;
using V = std::vector<float>;

template <class Curve = CSigCurve>
Curve Make(V const& values, float xMin = 0, float xMax = -1) {
    Curve c(static_cast<unsigned>(values.size()));
    for (unsigned i = 0; i < values.size(); ++i)
        c.SetAt(i, values[i]);
    c.SetXMinMax(xMin, xMax < xMin ? xMin + static_cast<float>(values.size()) : xMax);
    if constexpr (std::is_same_v<Curve, CSigCurveExt>)
        c.ResetVMinMax();
    return c;
}

TEST(SigCurveAssistent, Smoothing) {
    CSigCurveAssistent a;
    struct Case {
        V values;
        int halfWidth, mode;
        V expected;
    } const cases[] = {
        {{1, 2, 3, 10}, 1, 1, {1.5f, 2, 5, 6.5f}},
        {{0, 5, 0, 0, 0}, 2, 0, {5, 5, 5, 5, 0}},
        {{4, 1, 3, 7}, 1, 2, {1, 1, 1, 3}},
        {{4, 1, 3}, 0, 1, {4, 1, 3}},
    };
    for (Case const& k : cases) {
        CSigCurve c = Make(k.values);
        a.Glaetten(&c, k.halfWidth, k.mode);
        EXPECT_EQ(Values(c), k.expected) << k.halfWidth << " " << k.mode;
    }

    CSigCurve valley = Make({4, 1, 4, 5, 6});
    a.GlaettenIP(&valley, 2);
    EXPECT_EQ(Values(valley), (V{4, 4, 4, 5, 6}));
    CSigCurve wide = Make({8, 2, 1, 2, 4, 9});
    a.GlaettenIP(&wide, 4);
    EXPECT_FLOAT_EQ(wide[2], 8.4f) << "the line from 8 (two to the left) to 9 (three to the right)";
}

TEST(SigCurveAssistent, LimitingOnOneGrid) {
    struct Case {
        int mode;
        V expected;
    } const cases[] = {{0, {1, 2}}, {2, {2, 3}}, {3, {2, 2}}, {4, {1, 3}}, {7, {1, 2}}};
    for (Case const& k : cases) {
        CSigCurve c = Make({1, 3});
        CSigCurve limit = Make({2, 2, 2});
        CSigCurveAssistent::Begrenzen(&c, &limit, k.mode);
        EXPECT_EQ(Values(c), k.expected) << k.mode;
    }
}

TEST(SigCurveAssistent, LimitingAcrossGrids) {
    CSigCurve c = Make({5, 5, 5, 5, 5, 5, 5, 5}, 0, 8);
    CSigCurve limit = Make({1, 2, 3, 4}, 0, 8);
    CSigCurveAssistent::BesserBegrenzen(&c, &limit, 0);
    EXPECT_EQ(Values(c), (V{1, 2, 2, 3, 3, 4, 4, 5})) << "the limit follows the finer grid to its last point";

    CSigCurve away = Make({5, 5}, 0, 2);
    CSigCurve right = Make({1, 1}, 5, 7);
    CSigCurveAssistent::BesserBegrenzen(&away, &right, 0);
    EXPECT_EQ(Values(away), (V{5, 5}));

    CSigCurve shrink = Make({5, 5, 5, 5}, 0, 4);
    CSigCurve far = Make({1, 1, 1}, 10, 13);
    CSigCurveAssistent::BegrenzenUndSchrumpfen(&shrink, &far, 0);
    EXPECT_EQ(shrink.DLen(), 0u);

    CSigCurve part = Make({5, 5, 5, 5, 5, 5}, 0, 6);
    CSigCurve limit2 = Make({1, 9, 1, 9}, 2, 6);
    CSigCurveAssistent::BegrenzenUndSchrumpfen(&part, &limit2, 0);
    EXPECT_EQ(part.XMin(), 2.0f);
    EXPECT_EQ(Values(part), (V{1, 5, 1, 5}));

    CSigCurve grow = Make({5, 5}, 2, 4);
    CSigCurve limit3 = Make({1, 2, 3, 4, 5, 6}, 0, 6);
    CSigCurveAssistent::BegrenzenUndWachsen(&grow, &limit3, 0);
    // The new start snaps to the grid by truncation toward zero: index -1.5 becomes -1, at 1.
    EXPECT_EQ(grow.XMin(), 1.0f);
    EXPECT_EQ(grow.XMax(), 6.0f);
    EXPECT_EQ(Values(grow), (V{2, 3, 4, 5, 6}));
}

TEST(SigCurveAssistent, LimitingByAPolyline) {
    CSigCurve c = Make({9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 0, 10);
    CSigPairs line;
    line.NeuesPaar(0, 0);
    line.NeuesPaar(10, 10);
    CSigCurveAssistent::Begrenzen(&c, &line, 0);
    EXPECT_EQ(Values(c), (V{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    CSigPairs far;
    far.NeuesPaar(20, 0);
    far.NeuesPaar(30, 0);
    CSigCurveAssistent::Begrenzen(&c, &far, 3);
    EXPECT_EQ(c[9], 9.0f);
}

TEST(SigCurveAssistent, Editing) {
    CSigCurve c = Make({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    CSigCurveAssistent::SetzenAuf(&c, 7u, 3u, 0);
    EXPECT_EQ(Values(c), (V{1, 1, 1, 0, 0, 0, 0, 0, 1, 1}));
    CSigCurveAssistent::SetzenAuf(&c, 8.0f, 99.0f, 5);
    EXPECT_EQ(c[8], 5.0f);
    EXPECT_EQ(c[9], 5.0f);
    CSigCurveAssistent::SchiebenAuf(&c, 0u, 9u, 2, 0);
    EXPECT_EQ(Values(c), (V{2, 2, 2, 2, 2, 2, 2, 2, 5, 5}));
    CSigCurveAssistent::SchiebenAuf(&c, 8u, 9u, 3, 2);
    CSigCurveAssistent::SchiebenAuf(&c, 0u, 0u, 4, 1);
    EXPECT_EQ(c[0], 3.0f);
    EXPECT_EQ(c[9], 3.0f);

    CSigCurve line = Make({7, 7, 7, 7, 7});
    CSigCurveAssistent::Linienstueck(&line, 0u, 3u, 0, 4, 1);
    EXPECT_EQ(Values(line), (V{0, 1, 2, 3, 7}));
    CSigCurveAssistent::Linienstueck(&line, 4u, 4u, 1, 1, 0.5f);
    EXPECT_EQ(line[4], 4.0f);
    CSigCurveExt window = Make<CSigCurveExt>({7, 7, 7, 7, 7});
    window.SetVIMinMax(2, 3);
    CSigCurveAssistent::Linienstueck(&window, 0u, 4u, 0, 5, 1);
    EXPECT_EQ(Values(window), (V{7, 7, 0, 1, 7}));
}

TEST(SigCurveAssistent, AWindowBeyondTheDataCountsOnlyTheData) {
    // Malloc keeps the window of ten values over four new ones: the window's part in the data.
    CSigCurveExt c = Make<CSigCurveExt>({9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    c.Malloc(4);
    for (unsigned i = 0; i < 4; ++i)
        c.SetAt(i, static_cast<float>(i + 1));
    ASSERT_EQ(c.IMax(), 9);
    EXPECT_EQ(CSigCurveAssistent::MittelwertBerechnen(&c, 1, 0), 2.5f);
    float value = 0;
    CSigCurveAssistent::FindePosition(&c, value, 0, 1, 0);
    EXPECT_EQ(value, 4.0f);
    CSigCurveAssistent::SetzenAuf(&c, 1.0f, 0.0f, 7);
    CSigCurveAssistent::Linienstueck(&c, 0u, 9u, 0, 10, 1);
    EXPECT_EQ(Values(c), (V{0, 1, 2, 3}));
}

TEST(SigCurveAssistent, Accumulating) {
    CSigCurveExt sum = Make<CSigCurveExt>({0, 0, 0, 0, 0, 0}, 0, 6);
    CSigCurve part = Make({1, 2, 3, 4}, 0, 4);
    CSigCurveAssistent::Addieren(&sum, &part, 0);
    EXPECT_EQ(sum.IMax(), 4);
    EXPECT_EQ(Values(sum), (V{1, 2, 3, 4, 0, 0}));
    CSigCurve coarsePart = Make({2, 4}, 0, 4);
    CSigCurveAssistent::Addieren(&sum, &coarsePart, 2);
    EXPECT_EQ(Values(sum), (V{5, 8, 11, 12, 8, 0})) << "sampled at the sum's own grid positions";

    CSigCurveExt s2 = Make<CSigCurveExt>({0, 0, 0, 0}, 0, 4);
    CSigCurveExt sq = Make<CSigCurveExt>({0, 0, 0, 0}, 0, 4);
    CSigCurve coarse = Make({2, 4}, 0, 4);
    CSigCurveAssistent::AddierenMitQuadrat(&s2, &sq, &coarse, 1);
    EXPECT_EQ(Values(s2), (V{2, 3, 4, 4}));
    EXPECT_EQ(Values(sq), (V{4, 9, 16, 16}));
}

TEST(SigCurveAssistent, ShiftingRollingAndJoining) {
    CSigCurveAssistent a;
    CSigCurve r = Make({1, 2, 3});
    a.Rollen(&r, 1, 1);
    EXPECT_EQ(Values(r), (V{3, 1, 2}));
    a.Rollen(&r, 2, 1);
    EXPECT_EQ(Values(r), (V{1, 2, 3}));
    CSigCurve s = Make({1, 2, 3});
    EXPECT_TRUE(a.Verschieben(&s, 1, 0));
    EXPECT_EQ(Values(s), (V{2, 3, 0}));
    EXPECT_FALSE(a.Verschieben(&s, 0, 0));
    CSigCurveExt e = Make<CSigCurveExt>({1, 2, 3});
    EXPECT_FALSE(a.Verschieben(&e, 5, 1));
    EXPECT_EQ(Values(e), (V{0, 0, 0}));
    EXPECT_FALSE(e.IsValid());

    CSigCurve j = Make({1, 2, 3, 4}, 10, 14);
    CSigRaw raw(2);
    CSigCurveAssistent::Verbinden(&j, &raw);
    EXPECT_EQ(j.DLen(), 6u);
    EXPECT_EQ(j.XMax(), 16.0f);
    CSigCurveExt je = Make<CSigCurveExt>({1, 2}, 0, 2);
    CSigCurveAssistent::Verbinden(&je, &raw);
    EXPECT_EQ(je.VMax(), 4.0f);
    EXPECT_EQ(je.IMax(), 3);
}

// A borrowed buffer cannot grow: nothing is joined or appended, and the X grid stays.
TEST(SigCurveAssistent, JoiningOntoABorrowedBufferKeepsTheGrid) {
    float outside[2] = {1, 2};
    CSigCurve c;
    c.SetBuffer(reinterpret_cast<uint32_t*>(outside), 2);
    c.SetXMinMax(0, 2);
    CSigRaw raw(2);
    CSigCurveAssistent::Verbinden(&c, &raw);
    c.Append(Make({3, 4, 5}, 2, 5));
    EXPECT_EQ(c.DLen(), 2u);
    EXPECT_EQ(c.XMin(), 0.0f);
    EXPECT_EQ(c.XMax(), 2.0f);
    EXPECT_EQ(c.XDelta(), 1.0f);
}

}  // namespace
