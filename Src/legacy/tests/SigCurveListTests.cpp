/*
 * Checks a curve list that owns its members and keeps a reserve of returned ones, so a request for
 * a new curve may hand out an earlier object again. That is why many tests compare pointers as
 * well as samples. The mean and the envelopes read all members and write into a curve of the
 * caller, which stays untouched when the members cannot be combined. The last tests draw pair
 * objects into such a list, and there the target's earlier curves pass through the same reserve.
 */
#include "legacy/SigCurveList.h"

#include "ModelReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using antreltest::Curve;
using antreltest::CurveExt;
using antreltest::Field;
using antreltest::kNaN;
using antreltest::Values;

namespace {

// The default samples serve tests in which only the date matters.
CSigCurveExt Dated(float date, std::vector<float> const& v = {1, 2, 3}) {
    CSigCurveExt c = CurveExt(v, 0, static_cast<float>(v.size()));
    c.Date(date);
    return c;
}

// Gives the members in list order as borrowed pointers; GetNext moves the position on, and a null
// position ends the loop.
std::vector<CSigCurveExt*> Members(CSigCurveList const& list) {
    std::vector<CSigCurveExt*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

// Both vectors must be equally long, as y is read with the index of x.
CSigPairs Pairs(std::vector<float> const& x, std::vector<float> const& y) {
    CSigPairs p;
    for (size_t i = 0; i < x.size(); ++i)
        p.NeuesPaar(x[i], y[i]);
    return p;
}

}  // namespace

TEST(SigCurveList, ReserveHandsBackTheLastReturnedFirstAndResetsIt) {
    CSigCurveList list;
    CSigCurveExt* empty = list.NeueKurve(0);
    EXPECT_EQ(empty->DLen(), 0u);
    // A size above the limit gives null and adds nothing, so the count below is still 1.
    EXPECT_EQ(list.NeueKurve(kKurveMaxPunkte + 1), nullptr);
    EXPECT_EQ(list.Anzahl(), 1);
    list.AllesLoeschen();
    CSigCurveExt* a = list.NeueKurve(4);
    CSigCurveExt* b = list.NeueKurve(4);
    CSigCurveExt* c = list.NeueKurve(4);
    // The sample and the date are set so that the reset to 0 can be seen when this curve comes
    // back.
    c->SetAt(2, 7);
    c->Date(3);
    // The curves go into the reserve in list order, a, b, c, and come out in reverse, so c is the
    // first one handed out.
    list.AllesInDenVorrat();
    EXPECT_EQ(list.IstLeer(), 1);
    EXPECT_EQ(list.NeueKurve(4), c);
    EXPECT_EQ(list.NeueKurve(0), b);
    // The spare had four points and is enlarged to the eight asked for, while the object stays the
    // same.
    EXPECT_EQ(list.NeueKurve(8), a);
    EXPECT_EQ((*c)[2], 0.0f);
    EXPECT_EQ(c->Date(), 0.0f);
    EXPECT_EQ(b->DLen(), 4u) << "a spare keeps its storage when no size is asked";
    EXPECT_EQ(a->DLen(), 8u);
    EXPECT_EQ(list.Anzahl(), 3);
}

TEST(SigCurveList, CopyingFormsTakeSamplesAxisAndWindow) {
    CSigCurveList list;
    CSigCurve plain = Curve({1, 2, 3}, 10, 13);
    // Four points with a valid window of 1 to 2, so a copy that lost the window would show 0 to 3
    // instead.
    CSigCurveExt windowed = CurveExt({4, 5, 6, 7}, 0, 4);
    windowed.SetVIMinMax(1, 2);
    list += &plain;
    CSigCurveExt* w = list.NeueKurve(&windowed);
    CSigCurveExt* d = list.NeueKurve(&plain, 2.5f);
    // The cast picks the overload that takes a curve. Null gives null, and the size of 3 below
    // shows that nothing was added.
    EXPECT_EQ(list.NeueKurve(static_cast<CSigCurve const*>(nullptr)), nullptr);
    std::vector<CSigCurveExt*> m = Members(list);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(Values(*m[0]), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(m[0]->XMin(), 10.0f);
    EXPECT_EQ(m[0]->IMax(), 2);
    EXPECT_EQ(w->IMin(), 1);
    EXPECT_EQ(w->IMax(), 2);
    EXPECT_EQ(d->Date(), 2.5f);
    CSigCurveArray array(2);
    array.Expandieren(2);
    array.KurveSetzen(0, &windowed);
    array.KurveSetzen(1, &plain, 4);
    // Both array curves are added behind the three members; the one dated 4 is last, at index 4.
    list.Append(&array);
    EXPECT_EQ(list.Anzahl(), 5);
    EXPECT_EQ(Members(list)[4]->Date(), 4.0f);
}

TEST(SigCurveList, SearchesFindTheFirstMatch) {
    CSigCurveList list;
    // Only the addresses of these two variables matter, as keys for the search; their values are
    // not read.
    int data = 0, other = 0;
    // The date 3 occurs twice, and so does the id 30 made from it, which shows that the first
    // match wins.
    for (float date : {1.0f, 3.0f, 3.0f}) {
        CSigCurveExt c = Dated(date);
        CSigCurveExt* added = list.NeueKurve(&c);
        added->CurveId(static_cast<int>(date) * 10);
        added->SetExtData(&data);
    }
    std::vector<CSigCurveExt*> m = Members(list);
    m[1]->SetName(L"Gang 3");
    m[2]->SetExtName(CString(L"vorne"));
    // From here on the first member with &data is m[1], no longer m[0].
    m[0]->SetExtData(&other);
    EXPECT_EQ(list.FindeKurve(L"Gang 3"), m[1]);
    EXPECT_EQ(list.FindeKurve(L"gang 3"), nullptr) << "names compare with case";
    EXPECT_EQ(list.FindeKurve(30), m[1]);
    EXPECT_EQ(list.FindeKurveZu(3.0f), m[1]);
    EXPECT_EQ(list.FindeKurveZu(2.0f), nullptr);
    // 2.0 is 1 away from both dates 1 and 3. At 2.1 the distances are 1.1 and 0.9, and the later
    // curve wins.
    EXPECT_EQ(list.FindeKurveUngefaehr(2.0f), m[0]) << "a tie keeps the earlier";
    EXPECT_EQ(list.FindeKurveUngefaehr(2.1f), m[1]);
    EXPECT_EQ(list.FindeKurveZuExtData(&data), m[1]);
    EXPECT_EQ(list.FindeKurveZuExtData(&other, m[2]), nullptr) << "behind the last";
    EXPECT_EQ(list.FindeKurveZuExtData(&data, m[2]), nullptr) << "behind the last, an earlier match";
    // The search begins behind the given curve and does not look at that curve or at those before
    // it.
    EXPECT_EQ(list.FindeKurveZuExtData(&data, m[0]), m[1]);
    CSigCurveExt stranger;
    // A start curve that is not in the list gives null; the search does not fall back to the head.
    EXPECT_EQ(list.FindeKurveZuExtData(&data, &stranger), nullptr);
    // Data and extra name must both match: m[1] has the same data but not the name, so m[2] is
    // found.
    EXPECT_EQ(list.FindeKurveZuExtData(&data, CString(L"vorne")), m[2]);
    CSigCurveList none;
    EXPECT_EQ(none.FindeKurveUngefaehr(1.0f), nullptr);
}

TEST(SigCurveList, MovesCurvesToTheEndAndIntoTheReserve) {
    CSigCurveList list;
    CSigCurveExt* a = list.NeueKurve(2);
    CSigCurveExt* b = list.NeueKurve(2);
    CSigCurveExt* c = list.NeueKurve(2);
    list.AnsEndeSetzen(a);
    EXPECT_EQ(Members(list), (std::vector<CSigCurveExt*>{b, c, a}));
    CSigCurveExt stranger;
    // A curve that is no member is ignored and not added, so the count stays 3.
    list.AnsEndeSetzen(&stranger);
    EXPECT_EQ(list.Anzahl(), 3);
    // The call takes a list position, not a curve, hence the Find. The next request then hands out
    // the same object.
    list.InDenVorrat(list.Find(c));
    EXPECT_EQ(Members(list), (std::vector<CSigCurveExt*>{b, a}));
    EXPECT_EQ(list.NeueKurve(2), c);
}

TEST(SigCurveList, MeanAndEnvelopesAsTheModel) {
    CSigCurveList list;
    for (int k = 0; k < 5; ++k) {
        CSigCurveExt c = CurveExt(Field("listmean.c" + std::to_string(k)), 0, 50);
        list.NeueKurve(&c);
    }
    CSigCurveExt out;
    list.Mittelwert(&out);
    std::vector<float> expected = Field("listmean.mean");
    std::vector<float> mean = Values(out);
    ASSERT_EQ(mean.size(), expected.size());
    // The mean is compared with a tolerance because its sum is rounded. The envelopes below pick
    // existing samples and must match exactly.
    for (size_t i = 0; i < mean.size(); ++i)
        EXPECT_NEAR(mean[i], expected[i], 1e-6f) << i;
    // A second argument of 1 asks for the upper envelope and 0 for the lower one.
    list.Maximum(&out, 1);
    EXPECT_EQ(Values(out), Field("listmean.max"));
    list.Maximum(&out, 0);
    EXPECT_EQ(Values(out), Field("listmean.min"));
}

TEST(SigCurveList, MeanOfOneCurveIsAnExactCopy) {
    CSigCurveList list;
    CSigCurveExt c = CurveExt({1.1f, 2.2f, 3.3f}, 5, 8);
    list.NeueKurve(&c);
    CSigCurveExt out;
    list.Mittelwert(&out);
    // Compared without a tolerance: with a single member no rounding may creep in, even for values
    // such as 1.1 that a float cannot hold exactly.
    EXPECT_EQ(Values(out), Values(c));
    EXPECT_EQ(out.XMin(), 5.0f);
}

TEST(SigCurveList, MeanNarrowsAndEnvelopeExtendsTheValidRange) {
    CSigCurveList list;
    CSigCurveExt wide = CurveExt({1, 1, 1, 1, 1, 1}, 0, 6);
    wide.SetVIMinMax(0, 3);
    CSigCurveExt right = CurveExt({3, 3, 3, 3, 3, 3}, 0, 6);
    right.SetVIMinMax(2, 5);
    list.NeueKurve(&wide);
    list.NeueKurve(&right);
    CSigCurveExt mean;
    list.Mittelwert(&mean);
    // The windows 0 to 3 and 2 to 5 overlap in 2 to 3, where both curves contribute and give (1 +
    // 3) / 2 = 2.
    EXPECT_EQ(mean.IMin(), 2);
    EXPECT_EQ(mean.IMax(), 3);
    EXPECT_EQ(mean[2], 2.0f);
    EXPECT_EQ(mean[3], 2.0f);
    CSigCurveExt upper;
    list.Maximum(&upper, 1);
    EXPECT_EQ(upper.IMin(), 0);
    EXPECT_EQ(upper.IMax(), 5);
    // Points 0 and 1 are valid only in the first curve and give 1, points 4 and 5 only in the
    // second and give 3; in between the larger value 3 wins.
    EXPECT_EQ(Values(upper), (std::vector<float>{1, 1, 3, 3, 3, 3}));
}

// Curves of another length, empty curves and NaN samples: out stays as it was.
// Curves on one axis whose width overflows a float: the mean and both envelopes still take
// every point (the envelopes once took only the first, the mean summed only the first).
TEST(SigCurveList, MeanAndEnvelopesOnAnAxisNearTheFloatLimit) {
    float const big = std::numeric_limits<float>::max();
    // The first two widths exceed the largest float, about 3.4e38: the second would be 5e38. The
    // third just fits, and the last is an ordinary axis for comparison.
    float const axes[][2] = {{-big, big}, {-3e38f, 2e38f}, {0, big}, {0, 4}};
    for (auto const& axis : axes) {
        SCOPED_TRACE(axis[0]);
        CSigCurveList list;
        for (std::vector<float> const& v : {std::vector<float>{1, 5, 3, 8}, {4, 2, 6, 0}, {7, 8, 0, 1}}) {
            CSigCurveExt c = CurveExt(v, axis[0], axis[1]);
            list.NeueKurve(&c);
        }
        CSigCurveExt out;
        list.Mittelwert(&out);
        // Per point: (1 + 4 + 7) / 3 = 4, (5 + 2 + 8) / 3 = 5, (3 + 6 + 0) / 3 = 3 and (8 + 0 + 1)
        // / 3 = 3.
        EXPECT_EQ(Values(out), (std::vector<float>{4, 5, 3, 3}));
        list.Maximum(&out, 1);
        EXPECT_EQ(Values(out), (std::vector<float>{7, 8, 6, 8}));
        list.Maximum(&out, 0);
        EXPECT_EQ(Values(out), (std::vector<float>{1, 2, 0, 0}));
    }
}

TEST(SigCurveList, RefusesCurvesThatCannotBeCombined) {
    CSigCurveExt longer = CurveExt({1, 2, 3, 4}, 0, 4);
    // Has the same axis as the longer curve, so only the number of points differs.
    CSigCurveExt shorter = CurveExt({1, 2}, 0, 4);
    CSigCurveExt empty;
    CSigCurveExt withNaN = CurveExt({1, kNaN, 3, 4}, 0, 4);
    for (CSigCurveExt const* bad : {&shorter, &empty, &withNaN}) {
        CSigCurveList list;
        list.NeueKurve(&longer);
        list.NeueKurve(bad);
        // The single 9 is a marker: as long as it is there, the call has written nothing.
        CSigCurveExt out = CurveExt({9}, 0, 1);
        list.Mittelwert(&out);
        EXPECT_EQ(Values(out), std::vector<float>{9});
        list.Maximum(&out, 1);
        EXPECT_EQ(Values(out), std::vector<float>{9});
    }
    CSigCurveList none;
    CSigCurveExt out = CurveExt({9}, 0, 1);
    none.Mittelwert(&out);
    none.Maximum(&out, 0);
    EXPECT_EQ(Values(out), std::vector<float>{9});
}

// The envelope places the points along x: curves whose axis is empty, falls or is not finite
// give neither a mean nor an envelope, also when all share that axis.
TEST(SigCurveList, RefusesCurvesWithoutAFiniteRisingAxis) {
    struct Axis {
        float from, to;
    };
    for (Axis const axis : {Axis{2, 2}, Axis{4, 0}, Axis{kNaN, 4}, Axis{0, std::numeric_limits<float>::infinity()}}) {
        SCOPED_TRACE(testing::Message() << axis.from << " to " << axis.to);
        CSigCurveList list;
        // The two names describe the samples; the axis under test is the same for both curves.
        CSigCurveExt rising = CurveExt({1, 2, 3, 4}, axis.from, axis.to);
        CSigCurveExt falling = CurveExt({4, 3, 2, 1}, axis.from, axis.to);
        list.NeueKurve(&rising);
        list.NeueKurve(&falling);
        // Kind 0 is the mean; kinds 1 and 2 become the arguments 0 and 1, the lower and the upper
        // envelope.
        for (int kind : {0, 1, 2}) {
            CSigCurveExt out = CurveExt({9}, 0, 1);
            if (kind == 0)
                list.Mittelwert(&out);
            else
                list.Maximum(&out, kind - 1);
            EXPECT_EQ(Values(out), std::vector<float>{9}) << kind;
        }
    }
}

TEST(SigCurveList, NotMyDataLeavesTheCurvesToTheirOwner) {
    CSigCurveExt* kept = nullptr;
    {
        CSigCurveList list;
        kept = list.NeueKurve(3);
        // Tells the list that the curves are not its own, so its destructor at the end of this
        // block leaves them alive.
        list.NichtMeineDaten(1);
    }
    kept->SetAt(0, 1);
    EXPECT_EQ((*kept)[0], 1.0f);
    // With the list gone the test is the owner and has to free the curve itself.
    delete kept;
}

// Pair objects over 0-10 and 5-20 become curves over 0-20, zero outside their own range.
TEST(SigCurveList, CopyToCurveListDrawsEveryObjectOverTheOverallRange) {
    CSigPairsList pairs;
    int data = 0;
    CSigPairs a = Pairs(Field("copy.a.x"), Field("copy.a.y"));
    a.SetName(L"A");
    CSigPairs* first = pairs.NeuesObjekt(&a);
    // Set on the object in the list, not on the local one it was made from, because the list's
    // object is what gets drawn.
    first->SetExtData(&data);
    first->SetExtName(CString(L"erste"));
    CSigPairs b = Pairs(Field("copy.b.x"), Field("copy.b.y"));
    pairs.NeuesObjekt(&b);
    CSigCurveList target;
    // One earlier curve for two pair objects: the first result reuses it and the second needs
    // another.
    CSigCurveExt* old = target.NeueKurve(5);
    CopyToCurveList(pairs, &target, 240, true);
    std::vector<CSigCurveExt*> m = Members(target);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], old) << "the target's curves are reused";
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(m[size_t(k)]->XMin(), 0.0f);
        EXPECT_EQ(m[size_t(k)]->XMax(), 20.0f);
        std::vector<float> expected = Field("copy.curve" + std::to_string(k));
        std::vector<float> v = Values(*m[size_t(k)]);
        ASSERT_EQ(v.size(), expected.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i], expected[i], 1e-5f) << i;
    }
    EXPECT_STREQ(m[0]->Name(), L"A");
    EXPECT_EQ(m[0]->ExtData(), &data);
    EXPECT_EQ(m[0]->ExtName(), CString(L"erste"));
    // Index 121 of 240 lies just past the middle of 0 to 20, so behind the first object's last x
    // of 10.
    EXPECT_EQ((*m[0])[121], 0.0f) << "above 10";
}

TEST(SigCurveList, CopyToCurveListRefusesWhatItCannotDraw) {
    CSigPairsList pairs;
    CSigPairs a = Pairs({0, 1}, {1, 1});
    pairs.NeuesObjekt(&a);
    CSigCurveList target;
    CSigCurveExt* kept = target.NeueKurve(3);
    // A count of zero, a negative count, one above the limit and a missing target are each
    // refused.
    CopyToCurveList(pairs, &target, 0, false);
    CopyToCurveList(pairs, &target, -4, false);
    CopyToCurveList(pairs, &target, kKurveMaxPunkte + 1, false);
    CopyToCurveList(pairs, nullptr, 10, false);
    CSigPairsList nan;
    CSigPairs n = Pairs({kNaN, 1}, {1, 1});
    nan.NeuesObjekt(&n);
    CopyToCurveList(nan, &target, 10, false);
    // The refusal has to come before the target's curves go to the reserve, otherwise the earlier
    // curve would be missing here.
    EXPECT_EQ(Members(target), std::vector<CSigCurveExt*>{kept});
    EXPECT_EQ(kept->DLen(), 3u);
}

TEST(SigCurveList, CopyToCurveListOfAnEmptyListLeavesTheTargetEmpty) {
    CSigCurveList target;
    CSigCurveExt* earlier = target.NeueKurve(3);
    CSigPairsList none;
    CopyToCurveList(none, &target, 10, false);
    // An empty source is no refusal: the target is cleared although there is nothing to draw.
    EXPECT_TRUE(target.IstLeer());
    EXPECT_EQ(target.NeueKurve(0), earlier) << "the earlier curve went to the reserve";
}
