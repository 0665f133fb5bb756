// Value pairs over calendar time: positions on the normalised axis, widening and look-up by time.

#include "Sibrant/SigPairsTm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// A float cannot tell seconds apart at this size, since its steps near 1.7e9 are 128. Times are
// therefore kept as whole seconds and x as a position in the range.
constexpr LONGLONG t0 = 1700000000;

TEST(SigPairsTm, PairsSitAtTheirPositionInTheRange) {
    CSigPairsTm p;
    p.Neustart(t0, t0 + 100);
    // Half a second on the normalised axis: 1 / (2 * 100).
    EXPECT_FLOAT_EQ(p.Punktgleichheit(), 0.005f);
    EXPECT_EQ(p.NeuesPaar(t0 + 50, 3.0f), 0);  // index of the inserted pair
    EXPECT_FLOAT_EQ(p.Punkt(0), 0.5f);
    // Pairs are inserted by time, not appended: the earlier second 10 goes to index 0 and pushes
    // the pair of second 50 back. The return value is an index, unlike the count that CSigPairs
    // returns.
    EXPECT_EQ(p.NeuesPaar(t0 + 10, 1.0f), 0);
    EXPECT_EQ(p.NeuesPaar(t0 + 30, 2.0f), 1);
    EXPECT_FLOAT_EQ(p.Punkt(2), 0.5f);
    EXPECT_EQ(p.Zeitpunkt(2).GetTime(), t0 + 50);
    EXPECT_EQ(p.Zeitpunkt(0).GetTime(), t0 + 10);
    EXPECT_FLOAT_EQ(p.WertBei(CTime(t0 + 50)), 3.0f);
}

// Every whole second of a range comes back from its position, also where the float position lies
// just below it (0.7 of 10 seconds).
TEST(SigPairsTm, EveryWholeSecondComesBackFromItsPosition) {
    for (LONGLONG span : {3LL, 10LL, 100LL, 3600LL, 86400LL}) {
        CSigPairsTm p;
        p.Neustart(t0, t0 + span);
        unsigned wrong = 0;
        // Includes the end of the range, position 1. Even for a day the float steps just below 1
        // amount to about 0.005 s, so the position still identifies its second.
        for (LONGLONG t = 0; t <= span; ++t) {
            float const x = p.Time2Float(t0 + t);
            wrong += p.Float2Time(x) != t0 + t;
            // The static conversion must follow the same rule as the member, so both count into
            // wrong.
            wrong += CSigPairsTm::Float2Time(x, CTime(t0), CTime(t0 + span)).GetTime() != t0 + t;
        }
        EXPECT_EQ(wrong, 0u) << span;
    }
    CSigPairsTm p;
    p.Neustart(t0, t0 + 10);
    p.NeuesPaar(t0 + 7, 1.0f);
    EXPECT_EQ(p.Zeitpunkt(0).GetTime(), t0 + 7);
    // Positions before the start work the same way and yield earlier times.
    EXPECT_EQ(p.Float2Time(-0.7f), t0 - 7);
}

TEST(SigPairsTm, AddingOutsideWidensTheRange) {
    struct Case {
        LONGLONG added;
        LONGLONG start, end;
        float first, second;  // positions of the pair at t0 + 50 and the added one
    };
    // The old pair keeps its time, so its position changes with the range: second 50 lies at 50 /
    // 200 = 0.25 after widening at the end, and at 150 / 200 = 0.75 after widening at the start.
    Case const cases[] = {
        {t0 + 200, t0, t0 + 200, 0.25f, 1.0f},
        {t0 - 100, t0 - 100, t0 + 100, 0.75f, 0.0f},
    };
    for (Case const& c : cases) {
        CSigPairsTm p;
        p.Neustart(t0, t0 + 100);
        p.NeuesPaar(t0 + 50, 3.0f);
        p.NeuesPaar(c.added, 1.0f);
        ASSERT_EQ(p.NPaare(), 2u);
        EXPECT_EQ(p.StartZeit().GetTime(), c.start);
        EXPECT_EQ(p.EndZeit().GetTime(), c.end);
        // A time added before the start sorts in front of the old pair, which then has index 1.
        unsigned old = c.added < t0 ? 1u : 0u;
        EXPECT_FLOAT_EQ(p.Punkt(old), c.first);
        EXPECT_FLOAT_EQ(p.Wert(old), 3.0f);
        EXPECT_FLOAT_EQ(p.Punkt(1 - old), c.second);
        EXPECT_EQ(p.Zeitpunkt(1 - old).GetTime(), c.added);
        EXPECT_FLOAT_EQ(p.Punktgleichheit(), float(1.0 / (2.0 * double(c.end - c.start))));
    }
}

// Widening keeps a position between whole seconds instead of cutting it to second 3.
TEST(SigPairsTm, RenormalisingKeepsFractionsOfSeconds) {
    CSigPairsTm p;
    p.Neustart(t0, t0 + 10);
    // Enters a position directly, 3.33 seconds after the start, which no whole-second time could
    // produce.
    p.NeuesPaarEinsortieren(0.333f, 7.0f);
    p.ZeitraumAendern(t0, t0 + 20);
    // 3.33 / 20 = 0.1665; going through whole seconds would give 3 / 20 = 0.15. Reading the time
    // still cuts to second 3, but the stored position keeps its fraction through the next change
    // too.
    EXPECT_NEAR(p.Punkt(0), 0.1665f, 1e-6);
    EXPECT_EQ(p.Zeitpunkt(0).GetTime(), t0 + 3);
    p.ZeitraumAendern(t0 - 10, t0 + 20);
    EXPECT_NEAR(p.Punkt(0), (10.0 + 3.33) / 30.0, 1e-6);
    EXPECT_FLOAT_EQ(p.Wert(0), 7.0f);
}

TEST(SigPairsTm, AnEmptyRangePutsEveryTimeAtZero) {
    CSigPairsTm p;
    // Start and end are equal, so a position would be a division by zero. The conversions and the
    // tolerance give 0 instead, and going back gives the start for any position.
    p.Neustart(t0, t0);
    for (LONGLONG t : {t0 - 5, t0, t0 + 5})
        EXPECT_EQ(p.Time2Float(t), 0.0f);
    EXPECT_EQ(p.Punktgleichheit(), 0.0f);
    EXPECT_FALSE(std::isinf(p.Punktgleichheit()));
    EXPECT_EQ(p.Float2Time(0.7f), t0);
    EXPECT_EQ(CSigPairsTm::Time2Float(CTime(t0 + 3), CTime(t0), CTime(t0)), 0.0f);

    CSigPairsTm q;
    q.Neustart(t0, t0 + 10);
    q.NeuesPaar(t0 + 4, 1.0f);
    // Shrinking the range to nothing moves the stored pair to 0, and its time can no longer be
    // looked up, not even with a second of tolerance.
    q.ZeitraumAendern(t0, t0);
    EXPECT_EQ(q.Punkt(0), 0.0f);
    EXPECT_EQ(q.Punktgleichheit(), 0.0f);
    EXPECT_FALSE(q.HatWertBei(CTime(t0 + 4), CTimeSpan(1)));
}

TEST(SigPairsTm, StaticConversionsUseTheGivenRange) {
    struct Case {
        LONGLONG t;
        float x;
    };
    // The range is a scale, not a limit: times outside it map below 0 or above 1 and come back
    // unchanged.
    Case const cases[] = {{t0, 0.0f}, {t0 + 25, 0.25f}, {t0 + 100, 1.0f}, {t0 + 150, 1.5f}, {t0 - 50, -0.5f}};
    for (Case const& c : cases) {
        EXPECT_FLOAT_EQ(CSigPairsTm::Time2Float(CTime(c.t), CTime(t0), CTime(t0 + 100)), c.x) << c.t - t0;
        EXPECT_EQ(CSigPairsTm::Float2Time(c.x, CTime(t0), CTime(t0 + 100)).GetTime(), c.t) << c.t - t0;
    }
    // 25.9 seconds are cut to 25, not rounded. Just a position lying a float error below a whole
    // second is raised to it.
    EXPECT_EQ(CSigPairsTm::Float2Time(0.259f, CTime(t0), CTime(t0 + 100)).GetTime(), t0 + 25);
}

TEST(SigPairsTm, FirstAndLastTimesFallBackToTheRange) {
    CSigPairsTm p;
    p.Neustart(t0, t0 + 100);
    EXPECT_EQ(p.ErsteZeit().GetTime(), t0);
    EXPECT_EQ(p.LetzteZeit().GetTime(), t0 + 100);
    // The check is against the pairs, not the range set by Neustart: without pairs no time is
    // inside, and later the limits are the seconds 20 and 60 themselves.
    EXPECT_FALSE(p.ZeitImBereich(CTime(t0 + 50)));
    p.NeuesPaar(t0 + 60, 2.0f);
    p.NeuesPaar(t0 + 20, 1.0f);
    EXPECT_EQ(p.ErsteZeit().GetTime(), t0 + 20);
    EXPECT_EQ(p.LetzteZeit().GetTime(), t0 + 60);

    struct Case {
        LONGLONG t;
        bool inside;
    };
    Case const cases[] = {{t0 + 19, false}, {t0 + 20, true}, {t0 + 40, true}, {t0 + 60, true}, {t0 + 61, false}};
    for (Case const& c : cases)
        EXPECT_EQ(p.ZeitImBereich(CTime(c.t)), c.inside) << c.t - t0;
    EXPECT_FLOAT_EQ(p.WertBei(CTime(t0 + 40)), 1.5f);
    // Mode 2 takes the nearest pair, so second 59 finds the one at 60.
    EXPECT_EQ(p.IndexZu(CTime(t0 + 59), 2), 1);
}

TEST(SigPairsTm, ToleranceInSecondsIsScaledToTheAxis) {
    CSigPairsTm p;
    p.Neustart(t0, t0 + 1000);
    p.NeuesPaar(t0 + 500, 1.0f);
    struct Case {
        LONGLONG t;
        LONGLONG tolerance;
        bool found;
    };
    // The tolerance is divided by the range like the times: 10 s of 1000 are 0.01 and cover the
    // distance 0.005 to second 505, 4 s are 0.004 and do not.
    Case const cases[] = {{t0 + 500, 1, true}, {t0 + 505, 10, true}, {t0 + 505, 4, false}, {t0 + 480, 30, true}};
    for (Case const& c : cases)
        EXPECT_EQ(p.HatWertBei(CTime(c.t), CTimeSpan(c.tolerance)), c.found) << c.t - t0 << " " << c.tolerance;
}

TEST(SigPairsTm, CopiesAndAssignmentsCarryTheTimesOrResetThem) {
    CSigPairsTm p;
    p.Neustart(t0, t0 + 100);
    p.NeuesPaar(t0 + 50, 3.0f);

    CSigPairsTm copy(p, true);
    CSigPairsTm assigned;
    assigned = p;
    for (CSigPairsTm const* q : {&copy, &assigned}) {
        EXPECT_EQ(q->StartZeit().GetTime(), t0);
        EXPECT_EQ(q->EndZeit().GetTime(), t0 + 100);
        EXPECT_EQ(q->Zeitpunkt(0).GetTime(), t0 + 50);
        EXPECT_FLOAT_EQ(q->Punktgleichheit(), 0.005f);
    }

    CSigPairsTm plain;
    plain.Neustart(t0, t0 + 10);
    // The cast selects the assignment from the base class. It has no times to pass on, so the
    // range is reset rather than left at its old 10 seconds, which would give the copied positions
    // false times.
    plain = static_cast<CSigPairs const&>(p);
    EXPECT_EQ(plain.NPaare(), 1u);
    EXPECT_EQ(plain.StartZeit().GetTime(), 0);
    EXPECT_EQ(plain.EndZeit().GetTime(), 0);
    // Start and end are both 0 after the reset, which is an empty range, so the position is 0.
    EXPECT_EQ(plain.Time2Float(t0), 0.0f);

    CSigPairsTm fromPairs{static_cast<CSigPairs const&>(p)};
    EXPECT_EQ(fromPairs.NPaare(), 1u);
    EXPECT_EQ(fromPairs.StartZeit().GetTime(), 0);
}

TEST(SigPairsTm, IsCreatedByClassName) {
    // Looks the class up by its name at run time, as needed to create objects from stored data.
    CRuntimeClass const* rc = CRuntimeClass::FromName("CSigPairsTm");
    ASSERT_EQ(rc, RUNTIME_CLASS(CSigPairsTm));
    EXPECT_TRUE(rc->IsDerivedFrom(RUNTIME_CLASS(CSigPairs)));
    // CreateObject hands over a new object that the caller has to delete.
    std::unique_ptr<CObject> made(rc->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CSigPairsTm)));
}

}  // namespace
