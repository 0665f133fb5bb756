// Lists of pair curves: the reuse pool, searches and reductions on a common grid.

#include "Sibrant/SigPairsList.h"

#include "CurveTestSupport.h"

#include <gtest/gtest.h>

namespace {

using curvetest::Pairs;

using curvetest::PairsOf;

// The curve comes from the list itself and is already its member when it is returned. The pairs
// are appended in the order given, so descending input stays descending.
CSigPairs* Add(CSigPairsList& list, Pairs const& pairs, float parameter = 0) {
    CSigPairs* p = list.NeuesObjekt(0);
    for (auto [x, y] : pairs)
        p->NeuesPaar(x, y);
    p->Parameter() = parameter;
    return p;
}

TEST(SigPairsList, PoolReusesCurves) {
    CSigPairsList list;
    CSigPairs* first = Add(list, {{0, 1}});
    CSigPairs* second = list.NeuesObjekt(4);
    // DLen counts floats, two for a pair: room for 4 pairs is 8.
    EXPECT_EQ(second->DLen(), 8u);
    list.AllesInDenVorrat();
    EXPECT_TRUE(list.IstLeer());
    CSigPairs* again = list.NeuesObjekt(0);
    // Comparing addresses proves the reuse: the pool hands back the very objects it took in, the
    // first one first.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->NPaare(), 0u) << "emptied";

    CSigPairs* other = list.NeuesObjekt(0);
    EXPECT_EQ(other, second);
    list.InDenVorrat(list.GetHeadPosition());
    EXPECT_EQ(list.Anzahl(), 1u);
    EXPECT_EQ(list.NeuesObjekt(0), first) << "the returned curve comes out next";

    for (int i = 0; i < 40; ++i)
        list.NeuesObjekt(1);
    // The two reused curves and the 40 new ones. The pool runs dry on the way, so the list has to
    // create further curves itself.
    EXPECT_EQ(list.Anzahl(), 42u);
    CSigPairs source;
    source.NeuesPaar(3, 4);
    EXPECT_EQ(PairsOf(*list.NeuesObjekt(&source)), (Pairs{{3, 4}}));
    // Moves an entry that is already in the list to the end; it does not add it a second time.
    list.AnsEndeSetzen(other);
    POSITION tail = list.GetTailPosition();
    EXPECT_EQ(list.GetAt(tail), other);
    list.AllesLoeschen();
    EXPECT_EQ(list.Anzahl(), 0u);
}

TEST(SigPairsList, Searches) {
    CSigPairsList list;
    CSigPairs* a = Add(list, {{0, 0}}, 1);
    CSigPairs* b = Add(list, {{0, 0}}, 2);
    CSigPairs* c = Add(list, {{0, 0}}, 3);
    b->SetName(L"zwei");
    int marker = 0;
    a->SetExtData(&marker);
    c->SetExtData(&marker);
    c->SetExtName(CString(L"drei"));
    EXPECT_EQ(list.FindeObjekt(L"zwei"), b);
    // The search by name distinguishes upper and lower case.
    EXPECT_EQ(list.FindeObjekt(L"Zwei"), nullptr);
    EXPECT_EQ(list.FindeObjektZu(3), c);
    EXPECT_EQ(list.FindeObjektZu(2.5f), nullptr);
    // FindeObjektZu wants the exact parameter, this one takes the nearest: 2.4 finds 2, and 99
    // finds the last entry with 3.
    EXPECT_EQ(list.FindeObjektUngefaehr(2.4f), b);
    EXPECT_EQ(list.FindeObjektUngefaehr(99), c);
    EXPECT_EQ(list.FindeObjektZuExtData(&marker), a);
    // With a second argument the search goes on behind that entry, so passing the last hit walks
    // through the entries that share a pointer until null comes back.
    EXPECT_EQ(list.FindeObjektZuExtData(&marker, a), c);
    EXPECT_EQ(list.FindeObjektZuExtData(&marker, c), nullptr);
    // Both a and c carry the marker; the extra name decides for c.
    EXPECT_EQ(list.FindeObjektZuExtData(&marker, CString(L"drei")), c);
    CSigPairsList empty;
    EXPECT_EQ(empty.FindeObjektUngefaehr(1), nullptr);
    EXPECT_EQ(empty.MaxNPaare(), 0u);
    EXPECT_TRUE(empty.AlleSortiert());
    EXPECT_EQ(empty.Mittelwert().NPaare(), 0u);
}

TEST(SigPairsList, RangesAndCommonGrid) {
    CSigPairsList list;
    Add(list, {{0, 2}, {1, 2}, {2, 2}});
    Add(list, {{0.5f, 4}, {1.5f, 4}});
    EXPECT_TRUE(list.AlleSortiert());
    EXPECT_EQ(list.MaxNPaare(), 3u);
    CSignal::Range r = list.XMinMaxBereich();
    // The first pair is the range common to the entries, 0.5 to 1.5, the second the range they
    // cover together, 0 to 2.
    EXPECT_EQ(r.first, std::make_pair(0.5f, 1.5f));
    EXPECT_EQ(r.second, std::make_pair(0.0f, 2.0f));

    CSigPairs grid = list.Intervalle();
    ASSERT_GE(grid.NPaare(), 2u);
    EXPECT_EQ(grid.Punkt(0), 0.5f);
    EXPECT_EQ(grid.Punkt(grid.NPaare() - 1), 1.5f);
    // The entries are constant at 2 and 4, so the reductions have one known value wherever the
    // grid puts its points: mean 3, maximum 4, minimum 2, sum of squares 4 + 16 = 20.
    for (auto [x, y] : PairsOf(list.Mittelwert()))
        EXPECT_EQ(y, 3.0f) << x;
    for (auto [x, y] : PairsOf(list.Maximum()))
        EXPECT_EQ(y, 4.0f) << x;
    for (auto [x, y] : PairsOf(list.Minimum()))
        EXPECT_EQ(y, 2.0f) << x;
    for (auto [x, y] : PairsOf(list.QuadratSumme()))
        EXPECT_EQ(y, 20.0f) << x;
    // Three and two points with no x in common, and not cut to the common range.
    EXPECT_EQ(list.VerbundAllerPunkte().NPaare(), 5u);

    // An entry without pairs has no range of its own: the common range stays the others'.
    list.NeuesObjekt(0);
    CSigPairs withEmpty = list.Intervalle();
    ASSERT_GE(withEmpty.NPaare(), 2u);
    EXPECT_EQ(withEmpty.Punkt(0), 0.5f);
    EXPECT_EQ(withEmpty.Punkt(withEmpty.NPaare() - 1), 1.5f);
}

TEST(SigPairsList, GridHasMidpointsAndTurnsDescendingEntries) {
    CSigPairsList list;
    Add(list, {{0, 0}, {2, 0}, {4, 0}, {6, 0}});
    Add(list, {{1, 0}, {3, 0}, {5, 0}, {7, 0}});
    // The entries span 0 to 6 and 1 to 7, so the grid has to begin at 1 and end at 6.
    Pairs grid = PairsOf(list.Intervalle());
    // Each step moves to the midpoint of the nearest following pair of points.
    EXPECT_EQ(grid, (Pairs{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {6, 0}}));

    CSigPairsList down;
    Add(down, {{4, 1}, {2, 1}, {0, 1}});
    Add(down, {{3, 5}, {1, 5}});
    // The head entry runs from 4 down to 0. Checked before Mittelwert, so that the check after it
    // shows that the reduction turned the entry, not Add.
    EXPECT_FALSE(down.AlleSortiert() && down.GetAt(down.GetHeadPosition())->IstSortiert());
    // A reduction can change the entries of its list: descending ones are reversed in place. The
    // mean covers the common range 1 to 3 with (1 + 5) / 2 = 3.
    CSigPairs mean = down.Mittelwert();
    EXPECT_EQ(mean.Punkt(0), 1.0f);
    EXPECT_EQ(mean.Punkt(mean.NPaare() - 1), 3.0f);
    EXPECT_TRUE(down.GetAt(down.GetHeadPosition())->IstSortiert()) << "the entries were turned";
    EXPECT_EQ(down.GetAt(down.GetHeadPosition())->Punkt(0), 0.0f);
    for (auto [x, y] : PairsOf(mean))
        EXPECT_EQ(y, 3.0f) << x;
}

}  // namespace
