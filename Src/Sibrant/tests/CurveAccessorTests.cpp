// The small accessors of the older curve classes: type tests, values, numbers and index ranges.

#include "Sibrant/SigCurveArray.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveAccessors, TypeTestsFollowTheSignalId) {
    struct Case {
        long id;
        bool curve, ext, any, pairs;
    };
    // The "any" test covers the plain and the extended curve but not pairs; 101 answers no to all
    // four.
    Case const cases[] = {
        {102, true, false, true, false},
        {1021, false, true, true, false},
        {109, false, false, false, true},
        {101, false, false, false, false},
    };
    for (Case const& c : cases) {
        CSigRaw raw;
        raw.SetSigId(c.id);
        EXPECT_EQ(raw.SigId(), c.id);
        EXPECT_EQ(raw.IsSigCurve(), c.curve) << c.id;
        EXPECT_EQ(raw.IsSigCurveExt(), c.ext) << c.id;
        EXPECT_EQ(raw.IsSigCurveAny(), c.any) << c.id;
        EXPECT_EQ(raw.IsSigPairs(), c.pairs) << c.id;
    }
    EXPECT_TRUE(CSigCurve().IsSigCurve());
    EXPECT_TRUE(CSigCurveExt().IsSigCurveExt());
    EXPECT_TRUE(CSigCurveExt().IsSigCurveAny());
    EXPECT_FALSE(CSigPairs().IsSigCurveAny());
}

TEST(CurveAccessors, CurveValuesAndSteps) {
    CSigCurve c(4);
    c.SetXMinMax(0, 2);
    // The step is the range over the number of values, 2 / 4 = 0.5, not over the three gaps
    // between them.
    EXPECT_FLOAT_EQ(c.XDelta(), 0.5f);
    c.SetAt(2, 4.0f);
    EXPECT_EQ(c[2], 4.0f);
    // Division by zero must leave the values as they are.
    c /= 0;
    EXPECT_EQ(c[2], 4.0f);
    c /= 2;
    EXPECT_EQ(c[2], 2.0f);
    c -= 1;
    EXPECT_EQ(c[2], 1.0f);
    // A curve without values has step 0 instead of a division by its length.
    EXPECT_EQ(CSigCurve().XDelta(), 0.0f);
}

TEST(CurveAccessors, UpperHalfOfThePairNumber) {
    CSigPairs p;
    // The number packs two halves: 5 in the upper 16 bits, 7 in the lower. Changing the upper half
    // must keep the 7.
    p.Nummer() = 5 * 65536 + 7;
    EXPECT_EQ(p.NummerOH(), 5);
    p.SetzeNummerOH(3);
    EXPECT_EQ(p.NummerOH(), 3);
    EXPECT_EQ(p.Nummer() & 0xFFFF, 7);
    p.NummerOH_Neu();
    EXPECT_EQ(p.Nummer(), 7);
}

TEST(CurveAccessors, InvalidatedExtendedCurveHasNoLength) {
    CSigCurveExt c(8);
    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(c.ILen(), c.IMax() - c.IMin() + 1);
    c.Invalidate();
    // The invalid state is the range 1 to 0, for which IMax - IMin + 1 gives the length 0.
    EXPECT_EQ(c.IMin(), 1);
    EXPECT_EQ(c.IMax(), 0);
    EXPECT_EQ(c.ILen(), 0);
    EXPECT_FALSE(c.IsValid());
}

TEST(CurveAccessors, ArrayValuesAndPositions) {
    CSigCurveArray a;
    a.Expandieren(2);
    // The curves must exist and have their five values before index 3 of curve 1 can be written.
    a.AlleKurvenAusstatten(5);
    a.WertSetzen(1, 3, 1.5f);
    EXPECT_EQ(a.Wert(1, 3), 1.5f);
    EXPECT_EQ((*a.Kurve(1))[3], 1.5f);
    a.TPos(1, 42.0f);
    // The position is kept in the curve's own Date, so both ways of reading it agree.
    EXPECT_EQ(a.TPos(1), 42.0f);
    EXPECT_EQ(a.Kurve(1)->Date(), 42.0f);
    EXPECT_EQ(a[1u], a.Kurve(1));
    EXPECT_EQ(a.DieKurven()[1].get(), a.Kurve(1));
}

}  // namespace
